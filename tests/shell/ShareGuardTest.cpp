// The guard of the real station against a share read on its GUI thread: every road that takes a path from
// outside is driven once, as the operator or the program's own messages drive it, while each file-system
// call on the share is slowed and any call on it from the GUI thread fails at once and is counted. A road
// that reads the share must be seen reading it from another thread, and none may read it from the GUI
// thread. The calls are counted per thread by the hold shim; no timer is the check.
#include "FsHold.h"
#include "StationFixture.h"
#include "WavWriter.h"

#include "controls/LbSpeedButton.h"
#include "foundation/General.h"
#include "library/Combinations.h"
#include "library/CombinationsTree.h"
#include "library/Folders.h"
#include "library/SearchFiles.h"
#include "library/TabFolder.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform_gui/PageControl.h"
#include "playout/AudioLayer.h"
#include "playout/CUEPlayer.h"
#include "playout/Channel1.h"
#include "playout/QueueMimeTypes.h"
#include "playout/TemaData.h"
#include "shell/DDEHandler.h"
#include "shell/Logo.h"
#include "shell/Main.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <vector>

using library::TCombiItem;

namespace {

// Each call on the share waits this long: a slow share, so that what reads it is seen at work.
constexpr int ShareCallMs = 20;
// A road not done by then is recorded as not done.
constexpr int RoadLimitMs = 8000;
constexpr int StationLimitMs = 120000;

struct Road {
    const char* name;
    std::function<void()> step;
    std::function<bool()> done;
    bool reads; // the road reads the share (on a thread of its own)
};

struct Counted {
    QString name;
    long guiCalls = 0;
    long otherCalls = 0;
    bool done = false;
    bool reads = false;
};

class ShareGuardTest : public StationFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        share = folder.File("hung");
        ASSERT_TRUE(QDir().mkpath(share) && QDir().mkpath(folder.File("music")));
        for (const QString& file : {H(), I(), folder.File("music/m.wav")})
            ASSERT_TRUE(testing_support::WriteWav(file, {}, 4410, testing_support::Sine(440, 0.5, 44100)));
        QImage logo(8, 8, QImage::Format_RGB32);
        logo.fill(Qt::red);
        ASSERT_TRUE(logo.save(Logo(), "BMP"));
        WriteProgramFile("nologin.txt", "");
        WriteProgramFile(
            "Sonvelazodu.ini",
            "[log]\nlevel=2\n[channel1]\ndevice_out=No sound\n[Folder0]\nname=JINGLES\n[FolderDirs0]\n" +
                share.toUtf8() + "/=\n[Folder1]\nname=MUSIC\n[FolderDirs1]\n" +
                folder.File("music/").toUtf8() + "=\n");
        FsHoldSet("/hung/", nullptr, ShareCallMs, 0);
    }
    void TearDown() override
    {
        FsHoldFailWatched(0);
        FsHoldSet(nullptr, nullptr, 0, 0);
        StationFixture::TearDown();
    }

    QString H() const { return share + "/h.wav"; }
    QString I() const { return share + "/i.wav"; }
    QString Logo() const { return share + "/logo.bmp"; }

    // The roads one after another, each once the one before is done; then the station ends.
    void Drive(const std::vector<Road>& roads)
    {
        auto* tick = new QTimer(FMain);
        auto index = std::make_shared<size_t>(0);
        auto started = std::make_shared<bool>(false);
        auto clock = std::make_shared<QElapsedTimer>();
        // Any call on the share from the GUI thread fails at once from here on.
        FsHoldWatchThisThread();
        FsHoldFailWatched(EIO);
        QObject::connect(tick, &QTimer::timeout, [=, &roads, this] {
            if (*index == roads.size()) {
                tick->stop();
                dialogs.ExpectButton(QMessageBox::Yes);
                CloseSettingsWindow();
                return;
            }
            const Road& road = roads[*index];
            if (!*started) {
                *started = true;
                FsHoldWatchThisThread();
                clock->start();
                road.step();
                return;
            }
            const bool done = road.done();
            if (!done && clock->elapsed() < RoadLimitMs)
                return;
            const long gui = FsHoldWatchedCalls();
            counted.push_back({road.name, gui, FsHoldAllCalls() - gui, done, road.reads});
            *started = false;
            ++*index;
        });
        tick->start(20);
    }

    int QueueHolds(const QString& path) const
    {
        int count = 0;
        for (int i = 0; i < FChannel1->Queue().Count(); ++i)
            count += FChannel1->Queue().Entry(i).FileName == path ? 1 : 0;
        return count;
    }
    static void SelectQueueRow(int row)
    {
        QItemSelectionModel& selection = FChannel1->Queue().Selection();
        selection.setCurrentIndex(selection.model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
    }
    static TCombiItem* Node(const QString& name)
    {
        const QList<QTreeWidgetItem*> found =
            FCombinations->TVCombinaciones->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : library::CombiItem(found.first());
    }
    static void SelectNode(const QString& name)
    {
        TCombinationsTree* tree = FCombinations->TVCombinaciones;
        tree->clearSelection();
        tree->setCurrentItem(Node(name));
    }
    static int Themes() { return Node("A") ? Node("A")->childCount() : -1; }

    QString share;
    std::vector<Counted> counted;
};

TEST_F(ShareGuardTest, NoRoadReadsTheShareOnTheGuiThread)
{
    int64_t plays = 0;
    int queued = 0;
    int themes = 0;
    qsizetype boxes = 0;
    bool answered = false;
    const auto played = [&] { return PlayCounter > plays; };
    const auto boxShown = [&] { return dialogs.Shown().size() > boxes; };
    const auto notePlays = [&] { plays = PlayCounter; };
    const auto noteBoxes = [&] { boxes = dialogs.Shown().size(); };
    const auto noteThemes = [&] { themes = Themes(); };
    const auto noteQueued = [&](const QString& path) { queued = QueueHolds(path); };
    const auto queuedMore = [&](const QString& path) { return QueueHolds(path) > queued; };
    const auto edited = [&] { return !FCombinations->ReadingEdits() && Themes() > themes; };
    // A launcher's program on the share: it leaves a mark beside the station when it ran.
    const QString program = share + "/launch.sh";
    const QString launched = folder.File("launched");
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(("#!/bin/sh\ntouch '" + launched + "'\n").toUtf8());
        script.close();
        ASSERT_TRUE(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
    }
    const std::vector<Road> roads = {
        {"InsertFile",
         [&] {
             noteQueued(H());
             dialogs.ExpectPaths({H()});
             FChannel1->PMInsertFileClick();
         },
         [&] { return queuedMore(H()); }, true},
        {"Drop",
         [&] {
             noteQueued(I());
             // What the channel's drop hands on: a drop event sent outside a drag never reaches it.
             FChannel1->Queue().DropFiles({QUrl::fromLocalFile(I())});
         },
         [&] { return queuedMore(I()); }, true},
        {"FirstPlay",
         [&] {
             notePlays();
             FChannel1->BPlayPause->Click();
         },
         played, true},
        {"Advance",
         [&] {
             notePlays();
             platform::PostMessage(&FChannel1->Playback(), platform::WM_PLAYNEXT, 0,
                                   FChannel1->Playback().AdvanceToken());
         },
         // The next entry was opened ahead while the one before it played.
         played, false},
        {"Jump",
         [&] {
             notePlays();
             FChannel1->PlayItemAt(0);
         },
         played, true},
        {"Stop", [&] { FChannel1->BStop->Click(); }, [] { return true; }, false},
        {"Enqueue",
         [&] {
             noteQueued(H());
             answered = false;
             DDEHandler->ExecuteMacro({"[Open(\"" + H() + "\")]"}, [&](const QString&) { answered = true; });
         },
         [&] { return answered && queuedMore(H()); }, true},
        {"CUE",
         [&] {
             SelectQueueRow(1);
             FChannel1->PMThemeCUEClick();
         },
         [&] { return FsHoldAllCalls() > 0 && !FCUEPlayer->Playback().Opening(); }, true},
        {"FileInformation",
         [&] {
             noteBoxes();
             SelectQueueRow(1);
             dialogs.ExpectWindow(QMessageBox::Ok, {});
             FChannel1->PMThemeInformationClick();
         },
         boxShown, true},
        {"EmergencyKey",
         [&] {
             notePlays();
             platform::PostMessage(FFolders, platform::WM_SOSKEYPRESSED, 0x7B);
         },
         played, true},
        {"FolderReload",
         [&] {
             FFolders->PC->SetActivePageIndex(0);
             FFolders->ReloadActiveFolder();
         },
         [&] { return !FFolders->Listing() && FFolders->Page(0)->ItemCount() == 2; }, true},
        {"InsertDirectory",
         [&] {
             FFolders->PC->SetActivePageIndex(1);
             dialogs.ExpectPaths({share});
             FFolders->PMFolderInsertDirectoryClick();
         },
         [&] { return !FFolders->Listing() && FFolders->Page(1)->ItemCount() == 3; }, true},
        {"CombinationsEmit",
         [&] {
             noteQueued(H());
             FCombinations->AddCombinationFromList("A", {TTemaData{"h", H(), 1, 0, 1, 0}});
             SelectNode("A");
             FCombinations->EmitSelected();
         },
         [&] { return queuedMore(H()); }, true},
        {"CombinationsAddTheme",
         [&] {
             noteThemes();
             SelectNode("A");
             dialogs.ExpectPaths({I()});
             FCombinations->AddThemes();
         },
         edited, true},
        {"CombinationsAddDirectory",
         [&] {
             noteThemes();
             SelectNode("A");
             dialogs.ExpectPaths({share});
             FCombinations->AddDirectory();
         },
         edited, true},
        {"CombinationsDrop",
         [&] {
             noteThemes();
             QMimeData search;
             EncodeSearchFiles(search, {H()});
             FCombinations->DropOn(search, false, Node("A"));
         },
         edited, true},
        {"CombinationsRename",
         [&] { FCombinations->NodeEdited(library::CombiItem(Node("A")->child(0)), I()); },
         [&] { return !FCombinations->ReadingEdits() && Node("A")->child(0)->text(0) == I(); }, true},
        {"CombinationsInformation",
         [&] {
             noteBoxes();
             SelectNode(H());
             dialogs.ExpectWindow(QMessageBox::Ok, {});
             FCombinations->InformationSelected();
         },
         [&] { return !FCombinations->ReadingInformation() && boxShown(); }, true},
        {"FileSearch",
         [&] {
             // The share's own folder as the operator types it: "hung/", which the shim holds.
             FSearchFiles->EInitialPath->setText(share + "/");
             FSearchFiles->BSearch->click();
         },
         [&] {
             return FSearchFiles->BSearch->isEnabled() &&
                    FSearchFiles->LBSearchFiles->model()->rowCount() == 2;
         },
         true},
        {"Logo",
         [&] {
             LogoFile = Logo();
             FLogo->LoadLogo();
         },
         [&] { return FsHoldAllCalls() > 0; }, true},
        {"LogoDialog",
         [&] {
             noteBoxes();
             LogoFile = Logo();
             dialogs.ExpectCancel();
             FMain->LXBSetLogoClick();
         },
         boxShown, true},
        {"SearchInitialPathDialog",
         [&] {
             noteBoxes();
             // The share's own folder as the operator types it: "hung/", which the shim holds.
             FSearchFiles->EInitialPath->setText(share + "/");
             dialogs.ExpectCancel();
             FSearchFiles->BInitialPath->click();
         },
         boxShown, true},
        {"Launcher",
         [&] {
             SettingsIni->WriteString("launchers", "cmd1", program);
             FMain->BCmd[0]->click();
         },
         // The start's look at the program is its exec, in a process of its own.
         [&] { return QFile::exists(launched); }, false},
    };
    RunStation({{"S11", [&] { Drive(roads); }}}, StationLimitMs);
    ASSERT_EQ(counted.size(), roads.size()) << "the station ended before every road was driven";
    for (const Counted& road : counted) {
        SCOPED_TRACE(road.name.toStdString());
        EXPECT_TRUE(road.done) << "the road did not end within its bound";
        EXPECT_EQ(road.guiCalls, 0) << "calls on the share from the GUI thread";
        if (road.reads) {
            EXPECT_GT(road.otherCalls, 0) << "the road never read the share";
        }
        // The figures of the guard, one line a road.
        std::printf("[ road ] %-26s GUI thread %ld, other threads %ld%s\n", qPrintable(road.name),
                    road.guiCalls, road.otherCalls, road.done ? "" : " (not done)");
    }
}

} // namespace
