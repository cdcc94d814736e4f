// The folders window's roads on a share that hangs: every file-system call on hung/ held while the
// operator acts. The GUI thread makes no such call on any road; what goes on air at once (the emergency
// item, the start-up page, the station identifications) comes from the pages' records, and what is read
// reaches channel 1 once the share answers, in the order given, a file that cannot be read refused with
// its line in the log.
#include "DeviceZero.h"
#include "DialogAnswerer.h"
#include "FoldersFixture.h"
#include "HungShare.h"
#include "foundation/Log.h"
#include "library/TabFolder.h"
#include "platform/Messages.h"
#include "playout/Channel1.h"
#include "playout/ChannelPlayback.h"
#include "playout/StationIds.h"

#include <QCoreApplication>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <functional>

namespace {

class HungShareFoldersTest : public FoldersTest {
protected:
    void SetUp() override
    {
        FoldersTest::SetUp();
        testing_support::OpenDeviceZero();
        savedLogDir = LogDir;
        LogDir = station.Path() + "logs/";
        Log.Level = -1;
        Log.FileName = Log.DailyLogFileName();
        Log.OpenLogFile();
        Log.Memo = [this](const QString& line) { logged.append(line); };
        channel = std::make_unique<TFChannel1>();
        folders->Channel = ChannelCallsOf(*channel);
        MakeFiles(music.File("a"), {"1.wav", "2.wav"});
        MakeFiles(share.Path(), {"h.wav", "i.wav"});
    }
    void TearDown() override
    {
        share.Release();
        folders.reset();
        channel->Playback().StopAll();
        channel->Playback().NextEntry().WaitIdle();
        channel.reset();
        testing_support::CloseDeviceZero();
        Log.Memo = nullptr;
        Log.CloseLogFile();
        Log.Closed = true;
        LogDir = savedLogDir;
        FoldersTest::TearDown();
    }

    QStringList Queued() const
    {
        QStringList names;
        for (int i = 0; i < channel->Queue().Count(); ++i)
            names.append(platform::FileNamePart(channel->Queue().Entry(i).FileName));
        return names;
    }
    bool Settled() const
    {
        return !folders->Loading() && !folders->Listing() && !channel->Queue().ReadingFiles();
    }

    HungShare share{music.Path()}; // music/hung/
    std::unique_ptr<TFChannel1> channel;
    QStringList logged;
    QString savedLogDir;
    ScriptedDialogAnswerer dialogs;
};

struct Road {
    const char* name;
    QStringList pages;
    int failErrno; // the share fails each call after holding it (0: it answers)
    bool reads;    // the road's work reads the share (the others go on from the pages' records)
    std::function<void()> step;
    QStringList atOnce;    // channel 1's queue right after the step, the share still hung
    QStringList queued;    // once the share answers
    QStringList pageItems; // the active page's in the end (empty: not looked at)
    const char* refused;   // a file named in the log's error line (none: nothing refused)
};

TEST_F(HungShareFoldersTest, TheGuiThreadNeverTouchesTheShareAndWhatIsReadComesInOrder)
{
    const QStringList all{"1.wav", "2.wav", "h.wav", "i.wav"};
    const auto selectAll = [&] { folders->PMFolderSelectAllClick(); };
    const Road roads[] = {
        {"InsertDirectory",
         {"MUSIC|a"},
         0,
         true,
         [&] {
             dialogs.ExpectPaths({share.Path()});
             folders->PMFolderInsertDirectoryClick();
         },
         {},
         {},
         all,
         nullptr},
        {"EmitSelectedFiles",
         {"MUSIC|a,hung"},
         0,
         true,
         [&] {
             selectAll();
             folders->EmitSelectedFiles(folders->Channel);
         },
         {},
         all,
         {},
         nullptr},
        {"EmitSelectedFilesOnAShareThatGivesUp",
         {"MUSIC|hung,a"},
         EIO,
         true,
         [&] {
             selectAll();
             folders->EmitSelectedFiles(folders->Channel);
         },
         {},
         {},
         {},
         "h.wav"},
        {"EmitSelectedFilesPastTheBound",
         {"MUSIC|hung,a"},
         0,
         true,
         [&] {
             channel->Queue().SetReadBound(300);
             selectAll();
             folders->EmitSelectedFiles(folders->Channel);
             // The held files' bound passes while the share still hangs.
             ASSERT_TRUE(QTest::qWaitFor([&] { return !channel->Queue().ReadingFiles(); }));
         },
         {"1.wav", "2.wav"},
         {"1.wav", "2.wav"},
         {},
         "h.wav"},
        {"EmitDirectory",
         {"MUSIC|a"},
         0,
         true,
         [&] {
             dialogs.ExpectPaths({share.Path()});
             folders->EmitDirectory(folders->Channel);
         },
         {},
         {"h.wav", "i.wav"},
         {},
         nullptr},
        {"EmergencyKey",
         {"JINGLES|hung", "MUSIC|a"},
         0,
         true,
         [&] {
             platform::PostMessage(folders.get(), platform::WM_SOSKEYPRESSED);
             QCoreApplication::sendPostedEvents();
         },
         {"h.wav"},
         {"h.wav"},
         {},
         nullptr},
        {"StartupPage",
         {"STARTUP|a,hung"},
         0,
         false,
         [&] { folders->PlayStartupFolder(folders->Channel); },
         all,
         all,
         {},
         nullptr},
        {"StationIdentifications",
         {"JINGLES|hung"},
         0,
         false,
         [&] {
             for (const char* name : {"1.wav", "2.wav"})
                 channel->Queue().AddItem(music.File(QStringLiteral("a/") + name), 1);
             InsertEveryEntries(
                 channel->Queue(), 1,
                 [this](int& index, bool random, bool selected) {
                     return folders->GetIndicativo(index, random, selected);
                 },
                 false, false);
         },
         {"1.wav", "i.wav", "2.wav", "h.wav"},
         {"1.wav", "i.wav", "2.wav", "h.wav"},
         {},
         nullptr},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        folders = std::make_unique<TFFolders>();
        folders->Channel = ChannelCallsOf(*channel);
        channel->Playback().StopAll();
        channel->Queue().ResetChannel();
        channel->Queue().SetReadBound(platform::AnswerWaitMs);
        share.FailWith(road.failErrno);
        Load(road.pages);
        logged.clear();

        share.Hang();
        road.step();
        EXPECT_EQ(Queued(), road.atOnce);
        if (road.reads) {
            // The files are looked at side by side: one whose look begins after the release finds the
            // share answering again, so the file to be refused is released only once it is held itself.
            const auto asked = [&] {
                return road.refused ? share.HeldNowOn(road.refused) > 0 : HungShare::HeldNow() > 0;
            };
            EXPECT_TRUE(QTest::qWaitFor(asked)) << "the share was never asked";
        } else
            QTest::qWait(50);
        EXPECT_EQ(HungShare::GuiCalls(), 0) << "a file-system call on the share from the GUI thread";
        share.Release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Settled(); }));
        EXPECT_EQ(HungShare::GuiCalls(), 0);
        EXPECT_EQ(Queued(), road.queued);
        if (!road.pageItems.isEmpty()) {
            EXPECT_EQ(ItemNames(*folders->Page(0)), road.pageItems);
        }
        const QString refusedPath = road.refused ? share.File(road.refused) : QString();
        // Status 1, module 10, event 100 on channel 1: as the channel's other entries that cannot play.
        const auto refusal = [&](const QString& line) {
            return line.section(' ', 2).startsWith("1 10 100 1 ") && line.contains(refusedPath);
        };
        EXPECT_EQ(std::count_if(logged.begin(), logged.end(), refusal), road.refused ? 1 : 0)
            << logged.join('\n').toStdString();
    }
}

// A load meets a folder on the share that does not answer: the folder alone is passed over at its bound
// with a log line, and no other folder, page, reload or insertion waits for it longer.
struct LoadCase {
    const char* name;
    QStringList pages;
    int boundMs;
    bool playAtStartup;
    std::function<void()> step; // with the share hung
    std::function<bool()> until;
    QList<QStringList> pageItems;      // each page's, in page order, the share still hung
    QList<QStringList> pageItemsAfter; // once it answers: a folder passed over stays empty
    QStringList queued;                // channel 1's, the share still hung
    QStringList logged;                // the folder lines of the log, the share still hung
};

TEST_F(HungShareFoldersTest, AFolderThatGivesNoAnswerHoldsNoOtherFolder)
{
    MakeFiles(music.File("b"), {"3.wav"});
    const QString hung = '"' + share.Path() + '"';
    const auto loaded = [&] { return !folders->Loading(); };
    // Long enough that a local folder read on a loaded machine never meets it.
    constexpr int FolderBoundMs = 2000;
    const LoadCase cases[] = {
        {"ALoadPassesTheFolderOverAndInsertDirectoryFollows",
         {"JINGLES|hung", "MUSIC|a"},
         FolderBoundMs,
         false,
         [&] {
             folders->LoadFolders();
             dialogs.ExpectPaths({music.File("b")});
             folders->PMFolderInsertDirectoryClick();
         },
         [&] { return loaded() && folders->Page(0)->ItemCount() == 1; },
         {{"3.wav"}, {"1.wav", "2.wav"}},
         {{"3.wav"}, {"1.wav", "2.wav"}},
         {},
         {"Reading folder. No answer in 2 s. Passed over: " + hung}},
        {"AReloadPassesAFolderStillHeldOverAtOnce",
         {"MUSIC|hung,a"},
         FolderBoundMs,
         false,
         [&] {
             folders->LoadFolders();
             folders->ReloadFolder(0);
         },
         loaded,
         {{"1.wav", "2.wav"}},
         {{"1.wav", "2.wav"}},
         {},
         {"Reading folder. No answer in 2 s. Passed over: " + hung,
          "Reading folder. Still held by an earlier call. Passed over: " + hung}},
        {"TheStartupPagePlaysOnceItIsRead",
         {"JINGLES|hung", "MUSIC|b", "STARTUP|a"},
         HungShare::HoldLimitMs,
         true,
         [&] { folders->DoFirstShow(); },
         [&] { return channel->Queue().Count() == 2; },
         {{}, {}, {"1.wav", "2.wav"}},
         // Its bound not reached, the held folder's files come once the share answers.
         {{"h.wav", "i.wav"}, {"3.wav"}, {"1.wav", "2.wav"}},
         {"1.wav", "2.wav"},
         {}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        channel->Playback().StopAll();
        channel->Queue().ResetChannel();
        folders = std::make_unique<TFFolders>();
        folders->Channel = ChannelCallsOf(*channel);
        folders->LoaderForTest().SetFolderBound(c.boundMs);
        StationOptions.PlayAtStartup = c.playAtStartup;
        QByteArray settings;
        for (int n = 0; n < c.pages.size(); ++n) {
            const QStringList parts = c.pages[n].split('|');
            settings += QStringLiteral("[Folder%1]\nname=%2\n[FolderDirs%1]\n").arg(n).arg(parts[0]).toUtf8();
            for (const QString& folder : parts[1].split(','))
                settings += music.File(folder).toUtf8() + "=\n";
        }
        WriteSettings(settings);
        logged.clear();

        share.Hang();
        c.step();
        ASSERT_TRUE(QTest::qWaitFor(c.until, 10000)) << logged.join('\n').toStdString();
        EXPECT_EQ(HungShare::HeldNow(), 1) << "one thread, and one only, held on the share's folder";
        EXPECT_EQ(HungShare::GuiCalls(), 0) << "a file-system call on the share from the GUI thread";
        for (int i = 0; i < c.pageItems.size(); ++i)
            EXPECT_EQ(ItemNames(*folders->Page(i)), c.pageItems[i]) << "page " << i;
        EXPECT_EQ(Queued(), c.queued);
        QStringList folderLines;
        for (const QString& line : std::as_const(logged))
            if (line.contains("Reading folder. "))
                folderLines.append(line.mid(line.indexOf("Reading folder. ")));
        EXPECT_EQ(folderLines, c.logged);

        share.Release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Settled() && HungShare::HeldNow() == 0; }, 10000));
        for (int i = 0; i < c.pageItemsAfter.size(); ++i)
            EXPECT_EQ(ItemNames(*folders->Page(i)), c.pageItemsAfter[i]) << "page " << i << " at the end";
    }
    StationOptions.PlayAtStartup = false;
}

} // namespace
