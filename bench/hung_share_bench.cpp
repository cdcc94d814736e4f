// The station on a share that hangs: every file-system call on hung/ held 10 s (the hold shim), the GUI
// thread's worst step and the silence on each operator road, and the time an opener with a held worker
// takes to go (the exit). Channel 1 and the CUE player on device 0 in real time, the folders window and
// the DDE handler on the offscreen platform. A timed tool, run by hand: build/bench/hung_share_bench. A
// road is one line of the table in main: its queue, its set-up before the share hangs, the operator's
// step, and what ends it.
#include "FsHold.h"
#include "WavWriter.h"
#include "audioinfo/FileDataLater.h"
#include "audiolib/AudioLib.h"
#include "foundation/General.h"
#include "foundation/Options.h"
#include "library/Folders.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "playout/AudioLayer.h"
#include "playout/CUEPlayback.h"
#include "playout/ChannelPlayback.h"
#include "playout/ChannelQueue.h"
#include "playout/DeviceTables.h"
#include "shell/DDEHandler.h"
#include "shell/ShellNames.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int HoldMs = 10000;
// A road not over by then is cut short: its held calls go on, and its threads finish.
constexpr int RoadLimitMs = 4 * HoldMs;

QTemporaryDir* folder = nullptr;

QString Path(const QString& name)
{
    return folder->filePath(name);
}

void SetHung(bool hung)
{
    const QString hang = Path("hang");
    if (hung) {
        QFile file(hang);
        file.open(QIODevice::WriteOnly);
    } else {
        QFile::remove(hang);
    }
}

// Channel 1 with its queue, the CUE player, the folders window (its first page: hung/) and the DDE
// handler handing its macros to the channel as the settings window does. `reader` reads a file's record
// for an information window.
struct Station {
    explicit Station(const QStringList& names)
    {
        for (const QString& name : names)
            queue.AddItem(Path(name), 1);
        playback.SetVolume(80);
        folders.Channel = {
            [this](const TOFileData& file, uint8_t keep) { return queue.AddFileData(file, keep); },
            [this](QList<TAddRequest> requests, TAddBatchOptions options) {
                queue.AddItemsLater(std::move(requests), std::move(options));
            },
            [this](int index) { playback.PlayItemAt(index); }};
        folders.LoadFolders();
        while (folders.Loading())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        dde.SetHandler([this](TDDEHandler*, const QStringList& macros) {
            queue.AddItemsLater(EnqueueRequests(macros));
        });
    }
    ~Station() { playback.StopAll(); }

    bool Plays(int index) const { return queue.ItemIndex() == index && ChannelIsPlaying(1); }

    TChannelQueue queue{1};
    TChannelPlayback playback{queue};
    TCUEPlayback cue;
    TFFolders folders;
    TDDEHandler dde{QStringLiteral("HungShareBench")};
    QObject receiver;
    platform::FileWorker reader{&receiver};
    bool answered = false;
};

struct Measure {
    double worstMs = 0; // the GUI thread's longest step
    double endMs = -1;  // from the operator's step to the road's end (-1: it never ended)
};

// Runs the GUI thread's events until `done` or `limitMs`, the step itself first; each step is timed.
Measure Drive(const std::function<void()>& step, const std::function<bool()>& done, int limitMs)
{
    Measure measure;
    QElapsedTimer road;
    road.start();
    QElapsedTimer timer;
    timer.start();
    step();
    measure.worstMs = timer.nsecsElapsed() / 1e6;
    while (road.elapsed() < limitMs) {
        if (done()) {
            measure.endMs = road.nsecsElapsed() / 1e6;
            break;
        }
        timer.restart();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        measure.worstMs = std::max(measure.worstMs, timer.nsecsElapsed() / 1e6);
        QThread::msleep(1);
    }
    return measure;
}

struct Road {
    const char* name;
    QStringList queue;
    std::function<void(Station&)> setUp; // before the share hangs
    std::function<void(Station&)> step;  // the operator's, once it hangs
    std::function<bool(Station&)> done;  // the air is back, or the road's work is in
    bool silence;                        // whether the time to `done` is silence on air
    bool held = false;                   // the step waits until a call is held (a decoder's read)
};

// Starts entry `index` and lets its successor open ahead.
void PlayFirst(Station& station, int index)
{
    Drive([&] { station.playback.PlayItemAt(index); }, [&] { return station.Plays(index); }, 5000);
    station.playback.NextEntry().WaitIdle();
}

void RunRoad(const Road& road)
{
    SetHung(false);
    FsHoldSet("/hung/", Path("hang").toUtf8().constData(), HoldMs, 0);
    Measure measure;
    {
        Station station(road.queue);
        road.setUp(station);
        SetHung(true);
        if (road.held)
            Drive([] {}, [] { return FsHoldHeldNow() > 0; }, HoldMs);
        measure = Drive([&] { road.step(station); }, [&] { return road.done(station); }, RoadLimitMs);
        FsHoldSet(nullptr, nullptr, 0, 0); // every held call goes on: the road's threads finish
        station.playback.NextEntry().WaitIdle();
    }
    std::printf("%-52s worst GUI step %8.1f ms   %-7s ", road.name, measure.worstMs,
                road.silence ? "silence" : "done in");
    if (measure.endMs < 0)
        std::printf("over %d ms\n", RoadLimitMs);
    else
        std::printf("%8.1f ms\n", measure.endMs);
}

// The opener going while its worker is held in an open, as at the program's exit.
void Exit()
{
    SetHung(true);
    FsHoldSet("/hung/", Path("hang").toUtf8().constData(), HoldMs, 0);
    auto opener = std::make_unique<TNextEntryOpener>();
    opener->Want(0, Path("hung/h.wav"));
    while (FsHoldHeldNow() == 0)
        QThread::msleep(1);
    QElapsedTimer timer;
    timer.start();
    opener.reset();
    std::printf("%-52s %8.1f ms\n", "exit: the opener goes, its worker held", timer.nsecsElapsed() / 1e6);
    FsHoldSet(nullptr, nullptr, 0, 0);
}

} // namespace

// The macros of an enqueue of `count` files, the middle one on hung/.
QStringList EnqueueLines(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += OpenMacro(Path(i == count / 2 ? "hung/h.wav" : i % 2 ? "s2.wav" : "s3.wav"));
    return {text};
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir temporary;
    folder = &temporary;
    QDir(temporary.path()).mkdir("hung");
    AppDir = temporary.path() + '/';
    SettingsPath = Path("Sonvelazodu.ini");
    {
        QFile settings(SettingsPath);
        settings.open(QIODevice::WriteOnly);
        settings.write(("[Folder0]\nname=JINGLES\n[FolderDirs0]\n" + Path("hung") + "=\n").toUtf8());
    }
    SettingsIni = std::make_unique<platform::IniFile>(SettingsPath);
    const auto tone = testing_support::Sine(440, 0.25, 44100);
    for (const auto& [name, seconds] :
         {std::pair{"s1.wav", 2}, {"hung/h.wav", 20}, {"s2.wav", 3}, {"s3.wav", 3}}) {
        if (!testing_support::WriteWav(Path(name), {}, seconds * 44100, tone)) {
            std::fprintf(stderr, "cannot write %s\n", name);
            return 1;
        }
    }

    audiolib::Init(0, 44100, 0);
    OutputDevices[0] = TDevice{"No sound", "No sound", 0, CapsFloat, {}};
    Channels[1].Device = QStringLiteral("No sound");
    Channels[CueSlot].Device = QStringLiteral("No sound");
    StationOptions.CrossfadeEnabled[1] = false;

    const QStringList queue{"s1.wav", "hung/h.wav", "s2.wav", "s3.wav"};
    const auto nothing = [](Station&) {};
    const Road roads[] = {
        {"advance: h.wav's open held", queue, [](Station& s) { PlayFirst(s, 0); },
         [](Station& s) { platform::PostMessage(&s.playback, platform::WM_PLAYNEXT); },
         [](Station& s) { return s.Plays(2); }, true},
        {"advance: h.wav opened ahead, then the hang", queue, [](Station& s) { PlayFirst(s, 0); },
         [](Station& s) { platform::PostMessage(&s.playback, platform::WM_PLAYNEXT); },
         [](Station& s) { return s.Plays(1); }, true},
        {"jump to h.wav, not opened ahead",
         {"s1.wav", "s2.wav", "hung/h.wav", "s3.wav"},
         [](Station& s) { PlayFirst(s, 0); },
         [](Station& s) { s.playback.PlayItemAt(2); },
         [](Station& s) { return s.Plays(3); },
         true},
        {"first play: h.wav first",
         {"hung/h.wav", "s2.wav"},
         nothing,
         [](Station& s) { s.playback.PlayPauseClick(true); },
         [](Station& s) { return s.Plays(1); },
         true},
        {"Stop: h.wav on air, its reads held",
         {"hung/h.wav", "s2.wav"},
         [](Station& s) { PlayFirst(s, 0); },
         [](Station& s) { s.playback.StopClick(); },
         [](Station&) { return true; },
         false,
         true},
        {"CUE: h.wav", queue, nothing, [](Station& s) { s.cue.PlayFile(Path("hung/h.wav")); },
         [](Station&) { return true; }, false},
        {"emergency key: h.wav added and started",
         {"s1.wav", "s2.wav"},
         [](Station& s) { PlayFirst(s, 0); },
         [](Station& s) { s.folders.PlaySOS(s.folders.Channel); },
         [](Station& s) { return !s.queue.OnAir(); },
         false},
        {"enqueue: 300 files, the 150th on hung/, answered",
         {"s1.wav"},
         [](Station& s) { PlayFirst(s, 0); },
         [](Station& s) {
             s.dde.ExecuteMacro(EnqueueLines(300), [&s](const QString&) { s.answered = true; });
         },
         [](Station& s) { return s.answered; },
         false},
        {"drop: s2, h.wav, s3 from the desktop, s2 in",
         {"s1.wav"},
         [](Station& s) { PlayFirst(s, 0); },
         [](Station& s) {
             s.queue.DropFiles({QUrl::fromLocalFile(Path("s2.wav")), QUrl::fromLocalFile(Path("hung/h.wav")),
                                QUrl::fromLocalFile(Path("s3.wav"))});
         },
         [](Station& s) { return s.queue.Count() == 2 && s.Plays(0); },
         false},
        {"file information: h.wav",
         {"s1.wav"},
         [](Station& s) { PlayFirst(s, 0); },
         [](Station& s) {
             ReadFileDataLater(s.reader, Path("hung/h.wav"), [&s](const TOFileData&) { s.answered = true; });
         },
         [](Station& s) { return s.answered; },
         false},
        {"folder reload: the page of hung/",
         {"s1.wav"},
         [](Station& s) { PlayFirst(s, 0); },
         [](Station& s) { s.folders.ReloadFolder(0); },
         [](Station& s) { return !s.folders.Loading(); },
         false},
    };
    for (const Road& road : roads)
        RunRoad(road);
    Exit();
    audiolib::Free();
    return 0;
}
