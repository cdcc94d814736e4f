// The station plays on without a gap while the largest skin package within the engine's bounds is read
// and put on every window: with "Load skin" while channel 1 plays a queue, and at start-up as the saved
// skin, its read held until the queue plays. Device 0 runs on the manual clock, a mixing period at each
// turn of the GUI thread's loop; what the skin costs the air is the GUI thread's own CPU time in each
// turn (a turn that long would delay an entry's start by as much), which a busy machine does not change.
#include "ChannelDelivery.h"
#include "FsHold.h"
#include "StationFixture.h"
#include "WavWriter.h"

#include "audiolib/AudioLib.h"
#include "controls/LXListBox.h"
#include "controls/LXSpeedButton.h"
#include "playout/AudioLayer.h"
#include "playout/Channel1.h"
#include "shell/Main.h"
#include "skin/SkinData.h"
#include "skin/SkinManager.h"
#include "skin/core/SkinBounds.h"
#include "skinbuilder/HostileSkins.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <mutex>
#include <optional>

#include <time.h>

namespace {

constexpr int Entries = 6;
constexpr int EntryFrames = 44100 * 2 / 5;
// One mixing period of device 0, rendered at each turn of the GUI thread's loop.
constexpr int64_t PeriodFrames = 441;
// The entries follow each other within the period their end falls in.
constexpr int64_t MostSilentFrames = PeriodFrames;
// The most CPU time the GUI thread may spend in one turn of its loop while the skin goes on: a tenth of a
// second, a silence heard between two entries (putting the skin on every window takes about 35 ms). A
// read of the package on the GUI thread, which waits without using the CPU, is caught whatever its time
// by the path watch at start-up and by the held-read tests of Load skin.
constexpr int64_t MostStepNs = 100 * 1000000LL;

int64_t ThreadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return int64_t(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// What device 0 mixed: the longest run of silent frames between the first sound and the last.
class Air {
public:
    Air()
    {
        audiolib::NullSetSink([this](const float* stereo, int64_t frames) {
            const std::lock_guard guard(lock_);
            for (int64_t frame = 0; frame < frames; ++frame) {
                if (stereo[2 * frame] == 0.0f && stereo[2 * frame + 1] == 0.0f) {
                    ++silentRun_;
                    continue;
                }
                if (heard_)
                    longestGap_ = std::max(longestGap_, silentRun_);
                heard_ = true;
                silentRun_ = 0;
            }
        });
    }
    ~Air() { audiolib::NullSetSink(nullptr); }
    bool Heard() const
    {
        const std::lock_guard guard(lock_);
        return heard_;
    }
    int64_t LongestGap() const
    {
        const std::lock_guard guard(lock_);
        return longestGap_;
    }

private:
    mutable std::mutex lock_;
    bool heard_ = false;
    int64_t silentRun_ = 0;
    int64_t longestGap_ = 0;
};

class SkinOnAirTest : public StationFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        WriteProgramFile("nologin.txt", "");
        ASSERT_TRUE(QDir().mkpath(folder.File("skins/held")));
        const QByteArray package = skinbuilder::LargeBordersPackage({MaxSkinImageSide, 960});
        WriteProgramFile("skins/Large.skn", package);
        WriteProgramFile("skins/held/Large.skn", package);
        for (int i = 0; i < Entries; ++i)
            ASSERT_TRUE(
                testing_support::WriteWav(Entry(i), {}, EntryFrames, testing_support::Sine(440, 0.5, 44100)));
        hold = folder.File("hold");
    }
    void TearDown() override
    {
        FsHoldSet(nullptr, nullptr, 0, 0);
        StationFixture::TearDown();
    }

    QString Entry(int i) const { return folder.File(QString("entry%1.wav").arg(i)); }

    QString hold;
};

TEST_P(SkinOnAirTest, TheLargestSkinLoadsWhileTheQueuePlaysOnWithoutAGap)
{
    const bool atStartUp = GetParam();
    if (atStartUp) {
        // Its read waits on the worker until the queue plays.
        WriteProgramFile("Sonvelazodu.ini", "[main]\r\nskin=held/Large.skn\r\n");
        WriteProgramFile("hold", "");
        FsHoldSet("/held/", hold.toUtf8().constData(), 8000, 0);
        FsHoldWatchThisThread();
    }
    // Set once the station has set its device up.
    std::optional<Air> air;
    int64_t countBefore = 0;
    bool loadAsked = false;
    bool playedOut = false;
    QString skinFile;
    int64_t longestStepNs = 0;
    int64_t stepStart = 0;
    QTimer watch;
    RunStation({{"S11", [&] {
                     air.emplace();
                     countBefore = PlayCounter;
                     for (int i = 0; i < Entries; ++i)
                         ASSERT_EQ(FChannel1->AddItem(Entry(i), 1), i);
                     // The queue plays on until the skin is on every window, however long that takes.
                     FChannel1->Playback().SetRepeat(true);
                     FChannel1->PlayItemAt(0);
                     stepStart = ThreadCpuNs();
                     QObject::connect(&watch, &QTimer::timeout, [&] {
                         // What the GUI thread did since the last turn, the test's own driving left out.
                         longestStepNs = std::max(longestStepNs, ThreadCpuNs() - stepStart);
                         DeliverToChannel(FChannel1->Playback());
                         audiolib::NullAdvance(PeriodFrames);
                         stepStart = ThreadCpuNs();
                         if (air->Heard() && !loadAsked) {
                             loadAsked = true;
                             if (atStartUp) {
                                 QFile::remove(hold);
                             } else {
                                 FMain->LBSkin->SetItemIndex(
                                     static_cast<int>(FMain->LBSkin->Items().indexOf("Large.skn")));
                                 FMain->BSkinLoad->Click();
                             }
                         }
                         if (PlayCounter - countBefore < Entries || FMain->SkD->Loading() ||
                             SkinManager->PendingAction() != saNone || SkinManager->Skinners().empty())
                             return;
                         watch.stop();
                         playedOut = true;
                         skinFile = FMain->SkD->SkinFile();
                         dialogs.ExpectButton(QMessageBox::Yes);
                         CloseSettingsWindow();
                     });
                     watch.start(0);
                 }}});
    ASSERT_TRUE(air.has_value());
    EXPECT_TRUE(playedOut) << "the queue played and the skin went on every window";
    EXPECT_TRUE(skinFile.endsWith("Large.skn")) << skinFile.toStdString();
    EXPECT_EQ(FsHoldWatchedCalls(), 0) << "the GUI thread touched the package's path";
    EXPECT_LE(air->LongestGap(), MostSilentFrames) << "frames of silence between two entries";
    EXPECT_LE(longestStepNs, MostStepNs) << "ns of the GUI thread's CPU in one turn";
}

INSTANTIATE_TEST_SUITE_P(Loads, SkinOnAirTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "AtStartUp" : "WithLoadSkin";
                         });

} // namespace
