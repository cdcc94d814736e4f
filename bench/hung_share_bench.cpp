// The station on a share that hangs: every file-system call on hung/ held 10 s (the hold shim). For each
// operator road: the file-system calls the GUI thread made on the share (the hold shim's count: any is a
// hold on air), the GUI thread's worst step in thread CPU time (what its own work costs, which the
// machine's load does not inflate) and in wall-clock time, and the wall-clock time to the road's end: the
// silence on air (from the step, or from the last frame channel 1 was heard playing since, as a held entry
// that started may play what it decoded before the hang), or the road's work in (from the step). Then a
// dead share with Repeat on: the process's threads and memory over many passes; and the time an opener
// with a held worker takes to go (the exit). Channel 1 and the CUE player on device 0 in real time, the
// folders window and the DDE handler on the offscreen platform. A timed tool, run by hand:
// build/bench/hung_share_bench [passes [road]], `road` a part of the names of the roads to run alone. A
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
#include <cstdlib>
#include <ctime>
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
    TFileDataLater reader{&receiver};
    bool answered = false;
};

struct Measure {
    double worstCpuMs = 0;  // the GUI thread's longest step, in its own CPU time
    double worstWallMs = 0; // the GUI thread's longest step, in wall-clock time
    double endMs = -1;      // from the operator's step to the road's end (-1: it never ended)
    double heardMs = 0;     // from the step to the last time channel 1's heard position moved on
};

// Where channel 1's current stream is heard up to, to tell when it last sounded.
struct Heard {
    audiolib::Handle stream = 0;
    int64_t position = 0;

    // Whether the channel was heard playing since the last look.
    bool MovedOn()
    {
        const audiolib::Handle now = ChannelStream(1);
        const int64_t at = now != 0 ? audiolib::ChannelGetPosition(now) : 0;
        const bool moved = now == stream && at > position;
        stream = now;
        position = at;
        return moved;
    }
};

double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Runs `call` on the GUI thread and keeps its cost if it is the worst so far.
void TimeStep(Measure& measure, const std::function<void()>& call)
{
    QElapsedTimer wall;
    wall.start();
    const double cpu = ThreadCpuMs();
    call();
    measure.worstCpuMs = std::max(measure.worstCpuMs, ThreadCpuMs() - cpu);
    measure.worstWallMs = std::max(measure.worstWallMs, wall.nsecsElapsed() / 1e6);
}

// Runs the GUI thread's events until `done` or `limitMs`, the step itself first; each step is timed.
Measure Drive(const std::function<void()>& step, const std::function<bool()>& done, int limitMs)
{
    Measure measure;
    QElapsedTimer road;
    road.start();
    TimeStep(measure, step);
    Heard heard;
    heard.MovedOn();
    while (road.elapsed() < limitMs) {
        if (heard.MovedOn())
            measure.heardMs = road.nsecsElapsed() / 1e6;
        if (done()) {
            measure.endMs = road.nsecsElapsed() / 1e6;
            break;
        }
        TimeStep(measure, [] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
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

// Starts entry 0 on a share already hung: its successor's open, ahead, is held.
void PlayFirstHung(Station& station)
{
    SetHung(true);
    Drive([&] { station.playback.PlayItemAt(0); }, [&] { return station.Plays(0); }, 5000);
}

// Starts entry `index` and lets its successor open ahead.
void PlayFirst(Station& station, int index)
{
    Drive([&] { station.playback.PlayItemAt(index); }, [&] { return station.Plays(index); }, 5000);
    station.playback.NextEntry().WaitIdle();
}

// s1, `held` entries on the share in a row, then s2; from s1 on air, the advance to the run. The share
// hangs before s1 starts (the opens are held), or once h1 has been opened ahead (its reads are held).
Road HeldRun(const char* name, int held, bool readsHeld)
{
    QStringList names{"s1.wav"};
    for (int i = 1; i <= held; ++i)
        names << QString("hung/h%1.wav").arg(i);
    names << "s2.wav";
    const auto opened = [](Station& s) { PlayFirst(s, 0); };
    return {name,
            names,
            readsHeld ? std::function<void(Station&)>(opened) : PlayFirstHung,
            [](Station& s) { platform::PostMessage(&s.playback, platform::WM_PLAYNEXT); },
            [held](Station& s) { return s.Plays(held + 1); },
            true};
}

void RunRoad(const Road& road)
{
    SetHung(false);
    FsHoldSet("/hung/", Path("hang").toUtf8().constData(), HoldMs, 0);
    Measure measure;
    long guiCalls = 0;
    {
        Station station(road.queue);
        road.setUp(station);
        SetHung(true);
        FsHoldWatchThisThread();
        if (road.held)
            Drive([] {}, [] { return FsHoldHeldNow() > 0; }, HoldMs);
        measure = Drive([&] { road.step(station); }, [&] { return road.done(station); }, RoadLimitMs);
        guiCalls = FsHoldWatchedCalls();
        FsHoldSet(nullptr, nullptr, 0, 0); // every held call goes on: the road's threads finish
        station.playback.NextEntry().WaitIdle();
    }
    std::printf("%-52s GUI calls on the share %ld   worst GUI step %7.1f ms CPU %8.1f ms wall   %-7s ",
                road.name, guiCalls, measure.worstCpuMs, measure.worstWallMs,
                road.silence ? "silence" : "done in");
    if (measure.endMs < 0)
        std::printf("over %d ms\n", RoadLimitMs);
    else
        std::printf("%8.1f ms\n", measure.endMs - (road.silence ? measure.heardMs : 0));
}

int Threads()
{
    return static_cast<int>(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

long ResidentKb()
{
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// A share that never answers under a repeating queue: short.wav (a quarter of a second) and three entries
// of the dead share, played round `passes` times, faster than on air (a real pass lasts a song's
// minutes). A pass ends when the queue comes back to short.wav, counted on the index's signal, since
// passing over held entries at once can take the index round within one turn of the events. The
// process's threads and resident memory after each milestone.
void DeadShareRepeat(int passes)
{
    SetHung(false);
    FsHoldSet("/hung/", Path("hang").toUtf8().constData(), 0, 0); // held until the switch goes
    {
        // Set up before the share dies: the folders window's page of hung/ is read at its start.
        Station station({"short.wav", "hung/h1.wav", "hung/h2.wav", "hung/h3.wav"});
        station.playback.SetRepeat(true);
        SetHung(true);
        std::printf("dead share, Repeat on: threads %d, resident %ld KB before the first pass\n", Threads(),
                    ResidentKb());
        QElapsedTimer elapsed;
        elapsed.start();
        // Counted from short.wav on air: the start's own index changes end no pass.
        Drive([&] { station.playback.PlayItemAt(0); }, [&] { return station.Plays(0); }, RoadLimitMs);
        int pass = 0;
        int lastIndex = 0;
        QObject::connect(&station.queue, &TChannelQueue::ItemIndexChanged, &station.receiver, [&](int index) {
            if (index == 0 && lastIndex != 0)
                ++pass;
            lastIndex = index;
        });
        bool stuck = false;
        for (const int milestone : {1, 10, 50, 100, 200, 500, 1000, passes}) {
            const int until = std::min(milestone, passes);
            if (stuck || until <= pass)
                continue;
            while (!stuck && pass < until) {
                const int before = pass;
                stuck = Drive([] {}, [&] { return pass > before; }, RoadLimitMs).endMs < 0;
            }
            if (stuck)
                std::printf("dead share, Repeat on: pass %d not over in %d ms\n", pass + 1, RoadLimitMs);
            std::printf("dead share, Repeat on: threads %d, resident %ld KB after %d passes (%.0f s)\n",
                        Threads(), ResidentKb(), pass, elapsed.elapsed() / 1000.0);
        }
        station.playback.StopAll();
        SetHung(false);
        FsHoldSet(nullptr, nullptr, 0, 0); // every held call goes on: the threads finish
        station.playback.NextEntry().WaitIdle();
    }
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
    const std::pair<const char*, double> wavs[] = {
        {"s1.wav", 2},      {"hung/h.wav", 20}, {"s2.wav", 3},      {"s3.wav", 3},      {"short.wav", 0.25},
        {"hung/h1.wav", 2}, {"hung/h2.wav", 2}, {"hung/h3.wav", 2}, {"hung/h4.wav", 2}, {"hung/h5.wav", 2},
        {"hung/h6.wav", 2}, {"hung/h7.wav", 2}, {"hung/h8.wav", 2}, {"hung/h9.wav", 2}, {"hung/h10.wav", 2}};
    for (const auto& [name, seconds] : wavs) {
        if (!testing_support::WriteWav(Path(name), {}, static_cast<int64_t>(seconds * 44100), tone)) {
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
        HeldRun("advance, opens held: h1, then s2", 1, false),
        HeldRun("advance, opens held: h1 to h3, then s2", 3, false),
        HeldRun("advance, opens held: h1 to h10, then s2", 10, false),
        HeldRun("advance, reads held: h1 ahead, then s2", 1, true),
        HeldRun("advance, reads held: h1 ahead, h2 to h3, then s2", 3, true),
        HeldRun("advance, reads held: h1 ahead, h2 to h10, then s2", 10, true),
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
        {"enqueue: 300 files, the 150th on hung/, 299 queued",
         {},
         nothing,
         [](Station& s) { s.dde.ExecuteMacro(EnqueueLines(300), [](const QString&) {}); },
         [](Station& s) { return s.queue.Count() == 299; },
         false},
        {"enqueue: h.wav, then s2 and s3: answered",
         {},
         nothing,
         [](Station& s) {
             s.dde.ExecuteMacro({OpenMacro(Path("hung/h.wav"))}, [](const QString&) {});
             s.dde.ExecuteMacro({OpenMacro(Path("s2.wav")) + OpenMacro(Path("s3.wav"))},
                                [&s](const QString&) { s.answered = true; });
         },
         [](Station& s) { return s.answered; },
         false},
        {"enqueue: h.wav, then the empty request: answered",
         {},
         nothing,
         [](Station& s) {
             s.dde.ExecuteMacro({OpenMacro(Path("hung/h.wav"))}, [](const QString&) {});
             s.dde.ExecuteMacro({}, [&s](const QString&) { s.answered = true; });
         },
         [](Station& s) { return s.answered; },
         false},
        {"emit: h.wav, then s2 and s3: s2, s3 queued",
         {},
         nothing,
         [](Station& s) {
             s.queue.AddItemsLater({{Path("hung/h.wav"), 1}});
             s.queue.AddItemsLater({{Path("s2.wav"), 1}, {Path("s3.wav"), 1}});
         },
         [](Station& s) { return s.queue.Count() == 2; },
         false},
        {"emit: s2, h.wav, s3: all in, h.wav refused at its bound",
         {},
         nothing,
         [](Station& s) {
             s.queue.AddItemsLater({{Path("s2.wav"), 1}, {Path("hung/h.wav"), 1}, {Path("s3.wav"), 1}});
         },
         [](Station& s) { return !s.queue.ReadingFiles(); },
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
         [](Station& s) { s.reader.Read(Path("hung/h.wav"), [](const TOFileData&) {}); },
         // Answered with the record, or given up at its bound with a log line.
         [](Station& s) { return !s.reader.Busy(); },
         false},
        {"folder reload: the page of hung/",
         {"s1.wav"},
         [](Station& s) { PlayFirst(s, 0); },
         [](Station& s) { s.folders.ReloadFolder(0); },
         [](Station& s) { return !s.folders.Loading(); },
         false},
    };
    // A second argument runs only the roads whose names hold it.
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    for (const Road& road : roads)
        if (QString::fromUtf8(road.name).contains(only))
            RunRoad(road);
    if (only.isEmpty()) {
        DeadShareRepeat(argc > 1 ? std::atoi(argv[1]) : 400);
        Exit();
    }
    audiolib::Free();
    return 0;
}
