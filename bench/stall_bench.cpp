// What a read held on a hung share costs the station's GUI thread, its air and its exit. A timed tool,
// run by hand, never by ctest:
//   cmake --build build --target stall_bench && build/bench/stall_bench
//
// FreePlaying, StopPlaying: device 0 on its real-time clock plays a 10 s WAV file from disk; the calling
// thread, standing in for the GUI, frees it (StreamFree) or stops it (ChannelStop, which frees the
// channel's auto-freeing streams). Measured: that call alone. The decoder thread is let go, not
// joined. ...AndDecoderEnd waits after the call until the reaper has joined the decoder thread: the
// time a join on the GUI thread used to cost.
// HeldReadSilence: a stream whose decoder thread is held in a read 1 s in, with the channel's stall
// sync (5 s): the time from the last frame mixed (a DSP procedure notes it) to the sync's call, the
// silence before the channel passes the entry over (its own reaction is one posted message).
// ExitWithHeldDecoder: a child process plays such a stream, held for good, and calls exit(0): the time
// from there to its end, as the parent sees it.
#include "HeldDecoder.h"
#include "WavWriter.h"
#include "audiolib/AudioLib.h"
#include "audiolib/StreamFactory.h"
#include "platform/ReapedThread.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using namespace audiolib;
using Clock = std::chrono::steady_clock;

constexpr int64_t Second = 44100;
constexpr int StallMs = 5000;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void WaitUntil(const std::function<bool()>& done)
{
    while (!done())
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

bool InitRealtime()
{
    SetConfig(ConfigNullManual, 0);
    return Init(0, 44100, 0) || ErrorGetCode() == ErrorAlready;
}

// Frees or stops a playing file stream, timing that call alone.
void LetGoPlaying(benchmark::State& state, bool stop, bool waitForDecoderEnd)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("music.wav");
    if (!InitRealtime() ||
        !testing_support::WriteWav(path, {}, 10 * Second, testing_support::Sine(440, 0.5, 44100))) {
        state.SkipWithError("no device or no file");
        return;
    }
    const QByteArray file = path.toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        const Handle stream = StreamCreateFile(false, file.constData(), 0, 0, stop ? StreamAutoFree : 0);
        ChannelPlay(stream, false);
        WaitUntil([&] { return ChannelGetPosition(stream) > 0; });
        state.ResumeTiming();
        const auto start = Clock::now();
        if (stop)
            ChannelStop(stream);
        else
            StreamFree(stream);
        if (waitForDecoderEnd)
            WaitUntil([] { return platform::ReapedThread::PendingReaps() == 0; });
        state.SetIterationTime(SecondsSince(start));
        state.PauseTiming();
        WaitUntil([] { return platform::ReapedThread::PendingReaps() == 0; });
        state.ResumeTiming();
    }
}

std::atomic<Clock::rep> lastMixed{0};
std::atomic<Clock::rep> stalled{0};

void NoteMixed(Handle, Handle, void*, uint32_t, void*)
{
    lastMixed = Clock::now().time_since_epoch().count();
}

void NoteStalled(Handle, Handle, uint32_t, void*)
{
    stalled = Clock::now().time_since_epoch().count();
}

void HeldReadSilence(benchmark::State& state)
{
    if (!InitRealtime()) {
        state.SkipWithError("no device");
        return;
    }
    for (auto _ : state) {
        const auto gate = std::make_shared<HeldGate>(std::chrono::seconds(60));
        stalled = 0;
        const Handle stream = StreamCreateFromDecoder(
            std::make_unique<HeldDecoder>(gate, 20 * Second, Second, HeldDecoder::Hold::Blocking), 0);
        ChannelSetDSP(stream, NoteMixed, nullptr, 0);
        ChannelSetSync(stream, SyncStall | SyncOneTime, StallMs, NoteStalled, nullptr);
        ChannelPlay(stream, false);
        WaitUntil([] { return stalled.load() != 0; });
        state.SetIterationTime(std::chrono::duration<double>(Clock::duration(stalled - lastMixed)).count());
        StreamFree(stream);
        gate->Release();
        WaitUntil([] { return platform::ReapedThread::PendingReaps() == 0; });
    }
}

void ExitWithHeldDecoder(benchmark::State& state)
{
    for (auto _ : state) {
        int ready[2];
        if (pipe(ready) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(ready[0]);
            InitRealtime();
            PlayHeldForGood();
            const char byte = 1;
            (void)!write(ready[1], &byte, 1);
            std::exit(0);
        }
        close(ready[1]);
        char byte = 0;
        (void)!read(ready[0], &byte, 1);
        const auto start = Clock::now();
        int status = 0;
        waitpid(child, &status, 0);
        state.SetIterationTime(SecondsSince(start));
        close(ready[0]);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("the child did not exit normally");
    }
}

} // namespace

// First, while this process has no thread of its own yet: the child starts from a copy of it.
BENCHMARK(ExitWithHeldDecoder)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LetGoPlaying, FreePlaying, false, false)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LetGoPlaying, StopPlaying, true, false)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LetGoPlaying, FreePlayingAndDecoderEnd, false, true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LetGoPlaying, StopPlayingAndDecoderEnd, true, true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(HeldReadSilence)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
