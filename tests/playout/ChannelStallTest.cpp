// An entry whose reads hang mid-play, as on a hung share: the channel does not stay silent with entries
// left. Once the entry has had nothing to play for five seconds it is passed over as a bad one, with a
// log line, and the next entry starts; a read that comes back within that time plays on.
#include "HeldGate.h"
#include "PlaybackFixture.h"
#include "audiolib/AudioLib.h"
#include "playout/AudioLayer.h"

#include <map>

namespace {

constexpr int64_t S = PlaybackFixture::Second;
constexpr int64_t StallFrames = 5 * S;
constexpr int64_t HeldFrom = 99 * 1024; // 2.3 s in, a whole number of the decoder's chunks

struct StallCase {
    const char* name;
    bool crossfade;
    int64_t releasedAfter; // frames of silence before the read comes back; -1: it never does
    int stallLines;
};

class ChannelStallTest : public PlaybackFixture, public ::testing::WithParamInterface<StallCase> {};

TEST_P(ChannelStallTest, AnEntryHeldInAReadIsPassedOverAfterTheStallTime)
{
    const StallCase& c = GetParam();
    StationOptions.CrossfadeEnabled[1] = c.crossfade;
    queue.AddItem(ConstantWav("s1.wav", 3, 0, 0.25), 1);
    const QString hung = ConstantWav("h.wav", 20, 1, 0.25);
    queue.AddItem(hung, 1);
    queue.AddItem(ConstantWav("s2.wav", 3, 0, 0.5), 1);
    queue.AddItem(ConstantWav("s3.wav", 3, 1, 0.5), 1);
    // h's reads are held from 2.3 s in; the other files open as ever.
    const auto gate = std::make_shared<HeldGate>();
    HoldReads(hung, gate, 20 * S, HeldFrom);
    std::map<int, int64_t> started; // entry index -> the output frame it started at
    QObject::connect(&queue, &TChannelQueue::ItemIndexChanged,
                     [&](int index) { started.emplace(index, static_cast<int64_t>(output.size() / 2)); });

    RunUntil(4 * S, {{0, [&] { playback.PlayItemAt(0); }}});
    ASSERT_TRUE(started.contains(1));
    const int64_t heldAt = started[1] + HeldFrom;
    std::map<int64_t, std::function<void()>> actions;
    if (c.releasedAfter >= 0)
        actions[(heldAt + c.releasedAfter) / Block * Block] = [&] { gate->Release(); };
    RunUntil(heldAt + 30 * S, actions);

    const QString stallLine =
        "Playing theme. Nothing to play for 5 s from \"" + hung + "\". Go to next theme.";
    EXPECT_EQ(LogCount(stallLine), c.stallLines) << logLines.join('\n').toStdString();
    EXPECT_EQ(indexes, (QList<int>{-1, 0, 1, 2, 3, -1})) << "every entry after it plays, then the queue ends";
    EXPECT_EQ(playButtonRaised, 1);
    ASSERT_TRUE(started.contains(2));
    if (c.stallLines > 0) {
        EXPECT_GE(started[2] - heldAt, StallFrames);
        EXPECT_LT(started[2] - heldAt, StallFrames + Block) << "s2 starts as soon as h counts as stalled";
    } else {
        EXPECT_GT(started[2] - heldAt, c.releasedAfter) << "h plays on after its read comes back";
    }
    EXPECT_EQ(LogCount(File("s2.wav") + " (3)"), 1);
    EXPECT_EQ(audiolib::LiveStreamCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Reads, ChannelStallTest,
                         ::testing::Values(StallCase{"HeldForGood", true, -1, 1},
                                           StallCase{"HeldForGoodWithoutCrossfade", false, -1, 1},
                                           StallCase{"BackWithinTheStallTime", true, 4 * S, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
