// How far the plan armed in the audio library reaches and what it costs, on channel 1 with a queue of
// 40 MP3 entries of one length (4 s, 10 s, 3 min), crossfade on (5 s, minimum 10 s). Device 0 on its
// real-time clock, so every stream opened ahead has its decoder thread and its filled decode-ahead
// ring, as on air. Run by hand: build/bench/plan_reach_bench. Counters, once the first entry plays and
// the plan has stopped growing:
// - armed: entries armed to follow the one on air; armed_s: their air time in seconds
// - streams_ahead: streams open beside the one on air (armed, and opened further for the plan)
// - threads, rss_mb: what the process gained over the queue standing idle
// The time measured is one re-arm on the GUI thread (a knob move takes the plan back and arms it anew).
#include "ChannelOneBench.h"
#include "audiolib/AudioLib.h"
#include "foundation/Options.h"
#include "playout/AudioLayer.h"
#include "playout/ChannelPlayback.h"
#include "playout/ChannelQueue.h"
#include "playout/DeviceTables.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

namespace {

QTemporaryDir* folder = nullptr;

// A field of /proc/self/status in its own unit (kB for memory).
long Status(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

// The entries of `seconds` each, made once.
QStringList Entries(int seconds, int count)
{
    const QString first = folder->filePath(QStringLiteral("e%1_0.mp3").arg(seconds));
    if (!QFile::exists(first) &&
        !MakeSine(first, QString::number(seconds), {"-c:a", "libmp3lame", "-b:a", "128k"}))
        return {};
    QStringList paths{first};
    for (int i = 1; i < count; ++i) {
        paths.append(folder->filePath(QStringLiteral("e%1_%2.mp3").arg(seconds).arg(i)));
        QFile::copy(first, paths.back());
    }
    return paths;
}

void PlanReach(benchmark::State& state)
{
    const auto seconds = static_cast<int>(state.range(0));
    const QStringList paths = Entries(seconds, 40);
    if (paths.isEmpty()) {
        state.SkipWithError("ffmpeg could not make the entries");
        return;
    }
    TChannelQueue queue(1);
    TChannelPlayback playback(queue);
    playback.SetVolume(80);
    for (const QString& path : paths)
        queue.AddItem(path, 1);
    const long threadsIdle = Status("Threads");
    const long rssIdle = Status("VmRSS");

    playback.PlayItemAt(0);
    // Until the plan stops growing: the opens ahead answer, and each answer arms one more.
    for (int quiet = 0; quiet < 20;) {
        playback.NextEntry().WaitIdle();
        const int before = playback.ArmedCount();
        QCoreApplication::sendPostedEvents(&playback, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        quiet = playback.ArmedCount() == before ? quiet + 1 : 0;
    }
    const int armed = playback.ArmedCount();
    state.counters["armed"] = armed;
    state.counters["armed_s"] = armed * seconds;
    state.counters["streams_ahead"] = audiolib::LiveStreamCount() - 1;
    state.counters["threads"] = static_cast<double>(Status("Threads") - threadsIdle);
    state.counters["rss_mb"] = static_cast<double>(Status("VmRSS") - rssIdle) / 1024.0;
    int volume = 80;
    for (auto _ : state)
        playback.SetVolume(volume ^= 1);
    playback.StopAll();
    playback.DropAhead();
    playback.NextEntry().WaitIdle();
}

BENCHMARK(PlanReach)->Arg(4)->Arg(10)->Arg(180)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    SetUpChannelOne(0);
    return RunChannelOneBenchmarks(argc, argv);
}
