#pragma once
// What the benchmarks of channel 1 share: sine fixtures made by ffmpeg, channel 1 on device 0 "No sound"
// with the crossfade a station uses, and the run of the benchmarks with the library freed after it.
#include "audiolib/AudioLib.h"
#include "foundation/Options.h"
#include "playout/AudioLayer.h"
#include "playout/DeviceTables.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>

// A 440-Hz stereo sine of `seconds` at `path`, encoded with `codec` (ffmpeg's own arguments).
inline bool MakeSine(const QString& path, const QString& seconds, const QStringList& codec)
{
    QStringList arguments{"-nostdin", "-v",    "error", "-y",
                          "-f",       "lavfi", "-i",    "sine=frequency=440:sample_rate=44100",
                          "-t",       seconds, "-ac",   "2"};
    arguments << codec << path;
    return QProcess::execute(QStringLiteral("ffmpeg"), arguments) == 0;
}

// Device 0 on the manual clock (`realTime` 1: in real time), channel 1 on it, crossfades of 5 s.
inline void SetUpChannelOne(int realTime)
{
    audiolib::SetConfig(audiolib::ConfigNullManual, realTime);
    audiolib::Init(0, 44100, 0);
    OutputDevices[0] = TDevice{"No sound", "No sound", 0, CapsFloat, {}};
    Channels[1].Device = QStringLiteral("No sound");
    StationOptions.CrossfadeEnabled[1] = true;
    StationOptions.CrossfadeInterval[1] = 5;
    StationOptions.CrossfadeMin[1] = 10;
    StationOptions.FadeInterval[1] = 5;
}

inline int RunChannelOneBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    audiolib::Free();
    return 0;
}
