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

} // namespace
