// A channel whose next entry lies on a share that hangs: s1 (3 s), hung/h.wav, s2 and s3 queued, every
// file-system call on hung/ held. The GUI thread never makes such a call, and an entry whose open does
// not answer in time, or fails, is passed over while the entries after it play.
#include "FsHold.h"
#include "PlaybackFixture.h"
#include "PollUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>

namespace {

constexpr int64_t S = PlaybackFixture::Second;

struct HungCase {
    const char* name;
    int holdMs;         // each call held this long, then
    int failErrno;      // it fails with this errno (0: it goes on)
    int openWaitMs;     // the longest an entry's turn waits for its open
    bool hangsLater;    // the share hangs only after h.wav was opened ahead
    bool jump;          // the operator jumps to h.wav from s3, which did not open it ahead
    const char* passed; // what the log line that passes h.wav over says before "BAD theme?" (none: it plays)
    int onAir;          // the entry playing in the end
};

const HungCase kCases[] = {
    {"OpenHeldIsPassedOver", 20000, 0, 300, false, false, "Opening theme. No answer in 0.3 s. ", 2},
    {"OpenHeldThenEIOIsNotOpenedAgain", 300, EIO, 5000, false, false, "Opening theme. ", 2},
    {"PreparedThenTheShareHangs", 20000, 0, 300, true, false, nullptr, 1},
    {"JumpToAnUnpreparedEntry", 20000, 0, 300, false, true, "Opening theme. No answer in 0.3 s. ", 2},
};

void PrintTo(const HungCase& hung, std::ostream* out)
{
    *out << hung.name;
}

class HungShareTest : public PlaybackFixture, public ::testing::WithParamInterface<HungCase> {
protected:
    void TearDown() override
    {
        // Every held call goes on, so the workers let go finish and free what they opened.
        FsHoldSet(nullptr, nullptr, 0, 0);
        PlaybackFixture::TearDown();
    }
    int OpensHeldNow() override { return static_cast<int>(FsHoldHeldNow()); }

    void Hang()
    {
        QFile hang(File("hang"));
        ASSERT_TRUE(hang.open(QIODevice::WriteOnly));
    }
};

TEST_P(HungShareTest, TheGuiThreadNeverTouchesTheShareAndTheAirGoesOn)
{
    const HungCase& hung = GetParam();
    StationOptions.CrossfadeEnabled[1] = false;
    playback.SetOpenWait(hung.openWaitMs);
    ASSERT_TRUE(QDir(folder.Path()).mkdir("hung"));
    queue.AddItem(ConstantWav("s1.wav", 3, 0, 0.25), 1);
    queue.AddItem(ConstantWav("hung/h.wav", 20, 1, 0.25), 1);
    queue.AddItem(ConstantWav("s2.wav", 2, 0, 0.5), 1);
    queue.AddItem(ConstantWav("s3.wav", 2, 1, 0.5), 1);
    FsHoldSet("/hung/", File("hang").toUtf8().constData(), hung.holdMs, hung.failErrno);
    if (!hung.hangsLater)
        Hang();
    FsHoldWatchThisThread();

    if (hung.jump) {
        RunUntil(PlaybackFixture::Block, {{0, [&] { playback.PlayItemAt(3); }}});
        RunUntil(S, {{S / 2, [&] { playback.PlayItemAt(1); }}});
    } else {
        RunUntil(PlaybackFixture::Block, {{0, [&] { playback.PlayItemAt(0); }}});
        if (hung.hangsLater)
            Hang(); // h.wav is open ahead by now: the deliveries wait for it
        RunUntil(3 * S + PlaybackFixture::Block);
    }
    const QString badLine = "BAD theme? \"" + File("hung/h.wav") + '"';
    if (hung.passed) {
        ASSERT_TRUE(PollUntil([&] {
            QCoreApplication::processEvents();
            return LogCount(QString::fromUtf8(hung.passed) + badLine) > 0;
        }));
        Deliver();
        RunUntil(static_cast<int64_t>(output.size() / 2) + PlaybackFixture::Block);
    }

    EXPECT_EQ(FsHoldWatchedCalls(), 0) << "a file-system call on the share from the GUI thread";
    EXPECT_GT(FsHoldAllCalls(), 0) << "the share was never asked";
    EXPECT_EQ(queue.ItemIndex(), hung.onAir);
    EXPECT_TRUE(ChannelIsPlaying(1));
    EXPECT_EQ(LogCount(queue.Entry(hung.onAir).FileName + " (2)"), 1) << logLines.join('\n').toStdString();
    EXPECT_EQ(LogCount(badLine), hung.passed ? 1 : 0) << "passed over once, never opened again";
}

INSTANTIATE_TEST_SUITE_P(Cases, HungShareTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
