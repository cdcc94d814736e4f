// Where the file and folder dialogs open: their start looked at on a worker, the station folder when it
// does not answer.
#include "platform_gui/DialogStart.h"
#include "HungShare.h"
#include "PollUntil.h"
#include "TempFolder.h"
#include "platform/AnswerWait.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>

using namespace platform;

namespace {

// The bound SetDialogWait gets here, so a start on the hung share gives up quickly; TearDown puts
// back AnswerWaitMs.
constexpr int ShortWaitMs = 200;

// A station folder and a share that hangs in a temporary folder; a call the GUI thread makes on the share
// fails at once.
class DialogStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid());
        ASSERT_TRUE(QDir().mkpath(folder.File("station")) && QDir().mkpath(folder.File("music")));
        // An existing file, so the FileInAFolder case has a start that answers.
        QFile(folder.File("music/a.mp3")).open(QIODevice::WriteOnly);
        // Names the station subfolder through AppDirVariable; the cases expect ProgramFolder()
        // wherever a start does not answer.
        qputenv(AppDirVariable, QFile::encodeName(folder.File("station")));
        SetDialogWait(ShortWaitMs);
        share.Hang();
        // Calls on the share from a watched thread fail with EIO at once instead of hanging, so a
        // GUI-thread look shows up as a failure rather than a stall.
        FsHoldFailWatched(EIO);
    }
    void TearDown() override
    {
        SetDialogWait(AnswerWaitMs);
        qunsetenv(AppDirVariable);
    }

    TempFolder folder;
    HungShare share{folder.Path()};
};

TEST_F(DialogStartTest, AStartThatAnswersIsKeptAnyOtherOpensInTheStationFolder)
{
    const QString station = ProgramFolder();
    struct Case {
        const char* name;
        QString start;
        QString opens;
        bool asksTheShare;
    };
    const Case cases[] = {
        {"Folder", folder.File("music"), folder.File("music"), false},
        {"FileInAFolder", folder.File("music/a.mp3"), folder.File("music/a.mp3"), false},
        {"NewFileInAFolder", folder.File("music/new.dat"), folder.File("music/new.dat"), false},
        {"MissingFolder", folder.File("gone/a.mp3"), station, false},
        {"None", QString(), station, false},
        {"HeldFolder", share.Path() + "/", station, true},
        {"FileInAHeldFolder", share.File("logo.bmp"), station, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Marks this thread as the watched one for each case, so GuiCalls counts only what it does
        // on the share.
        FsHoldWatchThisThread();
        EXPECT_EQ(CheckedDialogStart(c.start), c.opens);
        EXPECT_EQ(HungShare::GuiCalls(), 0) << "the GUI thread looked at the share";
        // AllCalls counts calls on the share from any thread, so only the held cases, looked at on
        // a worker, may reach it.
        EXPECT_EQ(HungShare::AllCalls() > 0, c.asksTheShare);
    }
}

TEST_F(DialogStartTest, AStartStillHeldIsNotLookedAtAgain)
{
    const QString start = share.File("logo.bmp");
    EXPECT_EQ(CheckedDialogStart(start), ProgramFolder());
    // The first look is still stuck on the hung share when CheckedDialogStart has already given up
    // on it.
    ASSERT_GE(HungShare::HeldNow(), 1);
    const long calls = HungShare::AllCalls();
    EXPECT_EQ(CheckedDialogStart(start), ProgramFolder());
    EXPECT_EQ(HungShare::AllCalls(), calls) << "a second look at a start whose first look hangs";
    // Once the share lets go, the stuck look returns, and a later call looks at the start again
    // and keeps it.
    share.Release();
    ASSERT_TRUE(PollUntil([] { return HungShare::HeldNow() == 0; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return CheckedDialogStart(start) == start; }))
        << "a start whose look has returned is looked at again";
}

} // namespace
