// Hand-over plans on the manual clock: the mixer starts the next stream at its frame, with its gains,
// in the plan's order, and nothing once the plan is disarmed.
#include "EngineFixture.h"

#include <algorithm>

namespace engine_test {
namespace {

using namespace audiolib;

using HandoverTest = ManualClockTest;

// A constant level on one side only, so two streams mixed together stay apart in the output.
Signal OnSide(int side, float level)
{
    return [=](int64_t, int channel) { return channel == side ? level : 0.0f; };
}

TEST_F(HandoverTest, TheNextStreamStartsAtTheFrameOfTheHandOverWithItsGains)
{
    struct Case {
        const char* name;
        int64_t beforeEnd; // frames; 0: at the end
        uint32_t fadeOutMs;
        int volume;
        uint32_t fadeInMs;
    };
    const Case cases[] = {
        {"at the end, full volume", 0, 0, 100, 0},
        {"at the end, own volume", 0, 0, 60, 0},
        {"before the end, crossfaded", 882, 20, 80, 10},
        {"before the end, cut in at once", 441, 0, 100, 0},
    };
    constexpr int64_t Length = 4410;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Handle first = Create(Length, StreamAutoFree, OnSide(0, 0.5f));
        const Handle next = Create(Length, StreamAutoFree, OnSide(1, 0.25f));
        // The end's procedure already finds the next stream playing: whoever it tells may rely on it.
        SyncRecorder end;
        uint32_t nextAtEnd = ActiveStopped;
        end.onCall = [&](const SyncCall&) { nextAtEnd = ChannelIsActive(next); };
        ChannelSetSync(first, SyncEnd, 0, SyncRecorder::Proc, &end);
        const HandoverStep step{first, next, c.beforeEnd * 4, c.fadeOutMs, c.volume, c.fadeInMs};
        const Handle plan = PlanArm(&step, 1);
        ASSERT_NE(plan, 0u);
        ASSERT_TRUE(ChannelPlay(first, false));

        const std::vector<float> out = Render(2 * Length);

        const int64_t at = Length - c.beforeEnd;
        const auto fadeOut = static_cast<int64_t>(c.fadeOutMs) * 441 / 10;
        const auto fadeIn = static_cast<int64_t>(c.fadeInMs) * 441 / 10;
        for (int64_t k = 0; k < 2 * Length; ++k) {
            double firstGain = k < at ? 1.0 : 0.0;
            if (k >= at && k < Length && c.beforeEnd > 0)
                firstGain =
                    fadeOut == 0 ? 0.0 : 1.0 - static_cast<double>(std::min(k - at, fadeOut)) / fadeOut;
            double nextGain = 0.0;
            if (k >= at && k < at + Length) {
                nextGain = c.volume / 100.0;
                if (fadeIn > 0)
                    nextGain *= static_cast<double>(std::min(k - at, fadeIn)) / fadeIn;
            }
            ASSERT_NEAR(out[2 * k], 0.5 * firstGain, 1e-6) << "frame " << k;
            ASSERT_NEAR(out[2 * k + 1], 0.25 * nextGain, 1e-6) << "frame " << k;
        }
        EXPECT_EQ(nextAtEnd, ActivePlaying);
        EXPECT_EQ(PlanDisarm(plan), 1);
        EXPECT_EQ(LiveStreamCount(), 0);
    }
}

// A chain goes on without anyone calling in; disarmed, the rest of it never starts, and a step never
// acts before the steps ahead of it.
TEST_F(HandoverTest, APlanActsInItsOrderAndNotAtAllOnceDisarmed)
{
    const Handle a = Create(1000, StreamAutoFree, Constant(0.5f));
    const Handle b = Create(1000, StreamAutoFree, Constant(0.5f));
    const Handle c = Create(1000, StreamAutoFree, Constant(0.5f));
    const Handle d = Create(1000, StreamAutoFree, Constant(0.5f));
    const HandoverStep steps[] = {{a, b, 0, 0, 100, 0}, {b, c, 0, 0, 100, 0}, {c, d, 0, 0, 100, 0}};
    const Handle plan = PlanArm(steps, 3);
    ASSERT_NE(plan, 0u);
    ASSERT_TRUE(ChannelPlay(a, false));

    const std::vector<float> out = Render(2500);
    for (int64_t k = 0; k < 2500; ++k)
        ASSERT_FLOAT_EQ(out[2 * k], 0.5f) << "frame " << k; // no gap between a, b and c

    EXPECT_EQ(PlanDisarm(plan), 2);
    EXPECT_EQ(PlanDisarm(plan), -1);
    EXPECT_EQ(ErrorGetCode(), ErrorHandle);
    const std::vector<float> rest = Render(2000);
    EXPECT_FLOAT_EQ(rest[2 * 499], 0.5f);
    EXPECT_FLOAT_EQ(rest[2 * 500], 0.0f); // c ends and d stays stopped
    EXPECT_EQ(ChannelIsActive(d), ActiveStopped);

    // Step 1 (d -> e) waits for step 0 (f -> d): d played by itself hands over to nothing.
    const Handle e = Create(1000, StreamAutoFree, Constant(0.5f));
    const Handle f = Create(1000, StreamAutoFree, Constant(0.5f));
    const HandoverStep later[] = {{f, d, 0, 0, 100, 0}, {d, e, 0, 0, 100, 0}};
    const Handle second = PlanArm(later, 2);
    ASSERT_TRUE(ChannelPlay(d, false));
    Render(2000);
    EXPECT_EQ(ChannelIsActive(e), ActiveStopped);
    EXPECT_EQ(PlanDisarm(second), 0);
    StreamFree(e);
    StreamFree(f);
}

// A point passed by a seek still hands over, at the end; a plan naming a stream that is not there
// arms nothing.
TEST_F(HandoverTest, APointPassedBySeekHandsOverAtTheEndAndAWrongPlanArmsNothing)
{
    const Handle first = Create(4000, StreamAutoFree, OnSide(0, 0.5f));
    const Handle next = Create(4000, StreamAutoFree, OnSide(1, 0.5f));
    const HandoverStep step{first, next, 1000 * 4, 10, 100, 0};
    const Handle plan = PlanArm(&step, 1);
    ASSERT_TRUE(ChannelPlay(first, false));
    ASSERT_TRUE(ChannelSetPosition(first, 3500 * 4));

    const std::vector<float> out = Render(1000);
    EXPECT_FLOAT_EQ(out[2 * 499], 0.5f);
    EXPECT_FLOAT_EQ(out[2 * 499 + 1], 0.0f);
    EXPECT_FLOAT_EQ(out[2 * 500], 0.0f);
    EXPECT_FLOAT_EQ(out[2 * 500 + 1], 0.5f);
    EXPECT_EQ(PlanDisarm(plan), 1);

    const HandoverStep wrong{next, 0x7fffffu, 0, 0, 100, 0};
    EXPECT_EQ(PlanArm(&wrong, 1), 0u);
    EXPECT_EQ(ErrorGetCode(), ErrorHandle);
    EXPECT_EQ(PlanArm(nullptr, 0), 0u);
    EXPECT_EQ(ErrorGetCode(), ErrorIllParam);
    StreamFree(next);
}

} // namespace
} // namespace engine_test
