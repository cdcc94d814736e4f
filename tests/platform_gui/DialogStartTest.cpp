// Where the file and folder dialogs open: their start looked at on a worker, the station folder when it
// does not answer, and the toolkit's dialog built without reading a folder it remembered on a share.
#include "platform_gui/DialogStart.h"
#include "HungShare.h"
#include "PollUntil.h"
#include "TempFolder.h"
#include "platform/AnswerWait.h"
#include "platform/Paths.h"
#include "platform_gui/FileDialog.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <cerrno>

using namespace platform;

namespace {

constexpr int ShortWaitMs = 200;

// A station folder and a share that hangs in a temporary folder; a call the GUI thread makes on the share
// fails at once.
class DialogStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid());
        ASSERT_TRUE(QDir().mkpath(folder.File("station")) && QDir().mkpath(folder.File("music")));
        QFile(folder.File("music/a.mp3")).open(QIODevice::WriteOnly);
        qputenv(AppDirVariable, QFile::encodeName(folder.File("station")));
        SetDialogStartWait(ShortWaitMs);
        share.Hang();
        FsHoldFailWatched(EIO);
    }
    void TearDown() override
    {
        SetDialogStartWait(AnswerWaitMs);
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
        FsHoldWatchThisThread();
        EXPECT_EQ(CheckedDialogStart(c.start), c.opens);
        EXPECT_EQ(HungShare::GuiCalls(), 0) << "the GUI thread looked at the share";
        EXPECT_EQ(HungShare::AllCalls() > 0, c.asksTheShare);
    }
}

TEST_F(DialogStartTest, AStartStillHeldIsNotLookedAtAgain)
{
    const QString start = share.File("logo.bmp");
    EXPECT_EQ(CheckedDialogStart(start), ProgramFolder());
    ASSERT_GE(HungShare::HeldNow(), 1);
    const long calls = HungShare::AllCalls();
    EXPECT_EQ(CheckedDialogStart(start), ProgramFolder());
    EXPECT_EQ(HungShare::AllCalls(), calls) << "a second look at a start whose first look hangs";
    share.Release();
    ASSERT_TRUE(PollUntil([] { return HungShare::HeldNow() == 0; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return CheckedDialogStart(start) == start; }))
        << "a start whose look has returned is looked at again";
}

// The toolkit keeps a dialog's last folder, history and shortcuts in its own settings and restores them
// as a dialog is built: none of them is read, and nothing is written back.
TEST_F(DialogStartTest, TheToolkitsDialogReadsNoRememberedFolder)
{
    const QString config = folder.File("config");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
    const QString remembered = QUrl::fromLocalFile(share.File("inner")).toString();
    {
        QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
        settings.beginGroup(QStringLiteral("FileDialog"));
        settings.setValue(QStringLiteral("lastVisited"), remembered);
        settings.setValue(QStringLiteral("history"), QStringList{share.File("inner")});
        settings.setValue(QStringLiteral("shortcuts"), QStringList{remembered});
    }
    const QString file = config + "/QtProject.conf";
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray before = saved.readAll();
    for (const DialogKind kind : {DialogKind::OpenFile, DialogKind::SaveFile, DialogKind::Folder}) {
        SCOPED_TRACE(int(kind));
        FsHoldWatchThisThread();
        FileDialogOptions options;
        options.start = folder.File("music");
        auto dialog = MakeFileDialog(kind, options);
        EXPECT_EQ(QDir(dialog->directory()).absolutePath(), QDir(options.start).absolutePath());
        dialog.reset();
        EXPECT_EQ(HungShare::GuiCalls(), 0) << "the GUI thread read a remembered folder on the share";
    }
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

} // namespace
