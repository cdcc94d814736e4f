// A stream whose decoder is held in a read, as on a hung share: the stall sync says so once the stream
// has had nothing to play for its time, and letting the stream go never waits for the decoder.
#include "EngineFixture.h"
#include "HeldDecoder.h"

#include "audiolib/StreamFactory.h"
#include "platform/ReapedThread.h"

#include <unistd.h>

#include <cstdlib>

namespace engine_test {
namespace {

using namespace audiolib;

constexpr int64_t S = 44100;
constexpr int64_t StallMs = 500;
constexpr int64_t T = S * StallMs / 1000;
constexpr int64_t H = 43 * 1024; // a whole number of the ring's chunks: what plays before the hold

enum class Act { Release, Pause, Resume };

struct StallCase {
    const char* name;
    int64_t length;
    int64_t holdFrom;
    std::vector<std::pair<int64_t, Act>> acts; // at device frames, in order
    std::vector<int64_t> calls;                // device frames of the stall sync's calls
};

class StallTest : public ManualClockTest, public ::testing::WithParamInterface<StallCase> {};

TEST_P(StallTest, FiresOnceTheStreamHasHadNothingToPlayForItsTime)
{
    const StallCase& c = GetParam();
    const auto gate = std::make_shared<HeldGate>();
    const Handle stream = StreamCreateFromDecoder(
        std::make_unique<HeldDecoder>(gate, c.length, c.holdFrom, HeldDecoder::Hold::NothingYet), 0);
    ASSERT_NE(stream, 0u);
    SyncRecorder recorder;
    ASSERT_NE(ChannelSetSync(stream, SyncStall, StallMs, SyncRecorder::Proc, &recorder), 0u);
    ASSERT_TRUE(ChannelPlay(stream, false));
    int64_t rendered = 0;
    for (const auto& [frame, act] : c.acts) {
        Render(frame - rendered);
        rendered = frame;
        switch (act) {
        case Act::Release:
            gate->Release();
            break;
        case Act::Pause:
            ASSERT_TRUE(ChannelPause(stream));
            break;
        case Act::Resume:
            ASSERT_TRUE(ChannelPlay(stream, false));
            break;
        }
    }
    Render(H + 6 * T - rendered);
    std::vector<int64_t> frames;
    for (const SyncCall& call : recorder.Calls()) {
        frames.push_back(call.frame);
        EXPECT_EQ(call.data, 0u);
    }
    EXPECT_EQ(frames, c.calls);
    StreamFree(stream);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, StallTest,
    ::testing::Values(
        StallCase{"HeldForGood", 10 * S, H, {}, {H + T}},
        StallCase{"ReleasedWithinTheTime", 10 * S, H, {{H + T - 441, Act::Release}}, {}},
        StallCase{"HeldFromTheFirstFrame", 10 * S, 0, {}, {T}},
        // Paused, the stream is off the air: its stall starts again when it plays on.
        StallCase{
            "PausedWhileHeld", 10 * S, H, {{H + T / 2, Act::Pause}, {H + 2 * T, Act::Resume}}, {H + 3 * T}},
        StallCase{"AtItsEndNoStall", S, 20 * S, {}, {}}),
    [](const ::testing::TestParamInfo<StallCase>& info) { return std::string(info.param.name); });

// Letting a stream go while its decoder thread is held in a read returns at once: the gate's limit
// would run out first if it waited. The decoder goes once its read returns.
struct LetGoCase {
    const char* name;
    uint32_t flags;
    bool (*letGo)(Handle stream);
};

class HeldDecoderTest : public RealtimeClockTest, public ::testing::WithParamInterface<LetGoCase> {};

TEST_P(HeldDecoderTest, LettingTheStreamGoNeverWaitsForTheRead)
{
    const LetGoCase& c = GetParam();
    const auto gate = std::make_shared<HeldGate>();
    const auto gone = std::make_shared<std::atomic<bool>>(false);
    const Handle stream = StreamCreateFromDecoder(
        std::make_unique<HeldDecoder>(gate, 10 * S, 4096, HeldDecoder::Hold::Blocking, gone), c.flags);
    ASSERT_NE(stream, 0u);
    SyncRecorder recorder;
    ASSERT_NE(ChannelSetSync(stream, SyncStall, 100, SyncRecorder::Proc, &recorder), 0u);
    ASSERT_TRUE(ChannelPlay(stream, false));
    ASSERT_TRUE(gate->WaitReached());
    ASSERT_TRUE(WaitFor([&] { return !recorder.Calls().empty(); })) << "the ring ran dry: a stall";
    EXPECT_TRUE(c.letGo(stream));
    EXPECT_FALSE(gate->TimedOut());
    EXPECT_FALSE(*gone) << "still held in its read";
    EXPECT_EQ(ChannelIsActive(stream), ActiveStopped);
    gate->Release();
    EXPECT_TRUE(WaitFor([&] { return gone->load(); }));
    EXPECT_TRUE(WaitFor([] { return platform::ReapedThread::PendingReaps() == 0; }));
    // Freed with its device: TearDown frees it again.
    if (!SetDevice(0)) {
        ASSERT_TRUE(Init(0, 44100, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(
    LetGo, HeldDecoderTest,
    ::testing::Values(LetGoCase{"StreamFree", 0, [](Handle stream) { return StreamFree(stream); }},
                      LetGoCase{"StopOfAnAutoFreeingStream", StreamAutoFree,
                                [](Handle stream) { return ChannelStop(stream); }},
                      LetGoCase{"FreeOfItsDevice", 0, [](Handle) { return Free(); }}),
    [](const ::testing::TestParamInfo<LetGoCase>& info) { return std::string(info.param.name); });

// The process ends while a decoder thread sits in a read that never returns: the engine's own end at
// exit lets it go. Should the exit wait for it, the alarm ends the child instead.
TEST(StallExitTest, TheProcessEndsWhileADecoderIsHeldInARead)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(20);
            SetConfig(ConfigNullManual, 0);
            Init(0, 44100, 0);
            PlayHeldForGood();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace engine_test
