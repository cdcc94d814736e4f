// The guard of the real station against a share that hangs: every road that takes a path from outside is
// driven once, as the operator or the program's own messages drive it, while every file-system call on the
// share is held. Meanwhile the GUI thread must keep turning (no turn longer than a step bound) and must
// never call on the share itself (such a call fails at once and is counted); once the share answers, the
// road must complete. File and folder dialogs are the real ones, answered with the keys an operator uses.
// The calls are counted per thread by the hold shim; no sleep is the check.
#include "FsHold.h"
#include "HungShare.h"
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
#include "platform_gui/FileDialog.h"
#include "platform_gui/PageControl.h"
#include "playout/AudioLayer.h"
#include "playout/CUEPlayer.h"
#include "playout/Channel1.h"
#include "playout/DeviceInformation.h"
#include "playout/QueueMimeTypes.h"
#include "playout/TemaData.h"
#include "shell/DDEHandler.h"
#include "shell/Logo.h"
#include "shell/Main.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <future>
#include <optional>
#include <utility>
#include <vector>

using library::TCombiItem;

namespace {

// The share hangs this long at each road: shorter than the station's own bound on a call, so every road
// ends with an answer; long enough that a GUI thread waiting for the share shows as a turn past the bound.
constexpr int HangMs = 1500;
constexpr int StepBoundMs = 900;
// A road not done by then is recorded as not done.
constexpr int RoadLimitMs = 8000;
constexpr int StationLimitMs = 110000;

struct Road {
    const char* name;
    std::function<void()> step;
    std::function<bool()> done;
    bool reads; // the road reads the share (on a thread of its own)
    // The road opens a file or folder dialog: what the operator types into its name field before Enter,
    // or nothing and Escape.
    std::optional<QString> typed = std::nullopt;
};

struct Counted {
    QString name;
    long guiCalls = 0;
    long otherCalls = 0;
    qint64 longestTurnMs = 0; // the GUI thread's longest turn while the share hung
    bool done = false;
    bool reads = false;
};

// The file and folder dialogs are the real ones; every other box goes to the test's answerer.
class RealFileDialogs : public platform::DialogAnswerer {
public:
    RealFileDialogs() : previous_(platform::InstallDialogAnswerer(this)) {}
    ~RealFileDialogs() override { platform::InstallDialogAnswerer(previous_); }
    RealFileDialogs(const RealFileDialogs&) = delete;
    RealFileDialogs& operator=(const RealFileDialogs&) = delete;

    platform::DialogAnswer Answer(const platform::DialogRequest& request) override
    {
        return previous_->Answer(request);
    }
    bool ShowsReal(const platform::DialogRequest& request) const override
    {
        using platform::DialogKind;
        return request.kind == DialogKind::OpenFile || request.kind == DialogKind::SaveFile ||
               request.kind == DialogKind::Folder;
    }

private:
    platform::DialogAnswerer* previous_;
};

// What a check of the test asks of the share, asked from a thread of its own: the GUI thread's calls
// there fail.
template <typename Look> auto OffTheGuiThread(Look look)
{
    return std::async(std::launch::async, std::move(look)).get();
}

class ShareGuardTest : public StationFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        hung.emplace(folder.Path());
        share = hung->Path();
        ASSERT_TRUE(QDir().mkpath(folder.File("music")));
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
    }
    void TearDown() override
    {
        hung.reset();
        StationFixture::TearDown();
    }

    QString H() const { return share + "/h.wav"; }
    QString I() const { return share + "/i.wav"; }
    QString Logo() const { return share + "/logo.bmp"; }

    // The roads one after another, each once the one before is done; then the station ends. Each road
    // begins with the share hanging, which answers again HangMs later.
    void Drive(const std::vector<Road>& roads)
    {
        auto* tick = new QTimer(FMain);
        auto* beat = new QTimer(FMain);
        auto index = std::make_shared<size_t>(0);
        auto started = std::make_shared<bool>(false);
        auto typed = std::make_shared<bool>(false);
        auto hanging = std::make_shared<bool>(false);
        auto clock = std::make_shared<QElapsedTimer>();
        auto sinceTurn = std::make_shared<QElapsedTimer>();
        auto longest = std::make_shared<qint64>(0);
        auto longestHung = std::make_shared<qint64>(0);
        // The GUI thread's turns, timed while the share hangs.
        QObject::connect(beat, &QTimer::timeout,
                         [=] { *longest = std::max(*longest, sinceTurn->restart()); });
        beat->start(5);
        sinceTurn->start();
        const auto release = [=, this] {
            if (!std::exchange(*hanging, false))
                return;
            *longestHung = std::max(*longest, sinceTurn->elapsed());
            hung->Release();
        };
        QObject::connect(tick, &QTimer::timeout, [=, &roads, this] {
            if (*index == roads.size()) {
                tick->stop();
                beat->stop();
                dialogs.ExpectButton(QMessageBox::Yes);
                CloseSettingsWindow();
                return;
            }
            const Road& road = roads[*index];
            if (!*started) {
                *started = true;
                *typed = false;
                *hanging = true;
                *longest = 0;
                sinceTurn->restart();
                // Any call on the share from the GUI thread fails at once; the others wait.
                hung->Hang();
                FsHoldFailWatched(EIO);
                clock->start();
                // From an event of its own: a dialog the step opens runs its loop there, and this
                // timer goes on driving it.
                QTimer::singleShot(0, FMain, road.step);
                return;
            }
            QWidget* modal = QApplication::activeModalWidget();
            if (road.typed && !*typed) {
                if (auto* dialog = qobject_cast<platform::TFileDialog*>(modal)) {
                    *typed = true;
                    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("NameEdit"));
                    name->setText(*road.typed);
                    QTest::keyClick(name, road.typed->isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
                }
            }
            // What the road has done is looked at once the share answers again.
            if (*hanging && clock->elapsed() < HangMs)
                return;
            release();
            const bool done = road.done() && (!road.typed || (*typed && modal == nullptr));
            if (!done && clock->elapsed() < HangMs + RoadLimitMs)
                return;
            const long gui = FsHoldWatchedCalls();
            counted.push_back({road.name, gui, FsHoldAllCalls() - gui, *longestHung, done, road.reads});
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

    std::optional<HungShare> hung;
    QString share;
    std::vector<Counted> counted;
};

TEST_F(ShareGuardTest, NoRoadHoldsTheGuiThreadWhileTheShareHangs)
{
    RealFileDialogs fileDialogs;
    int64_t plays = 0;
    int queued = 0;
    int themes = 0;
    qsizetype boxes = 0;
    bool answered = false;
    const QString report = share + "/report.txt";
    const QString saved = share + "/saved.dat";
    const auto played = [&] { return PlayCounter > plays; };
    const auto boxShown = [&] { return dialogs.Shown().size() > boxes; };
    const auto notePlays = [&] { plays = PlayCounter; };
    const auto noteBoxes = [&] { boxes = dialogs.Shown().size(); };
    const auto noteThemes = [&] { themes = Themes(); };
    const auto noteQueued = [&](const QString& path) { queued = QueueHolds(path); };
    const auto queuedMore = [&](const QString& path) { return QueueHolds(path) > queued; };
    const auto edited = [&] { return !FCombinations->ReadingEdits() && Themes() > themes; };
    const auto cued = [&] { return FsHoldAllCalls() > 0 && !FCUEPlayer->Playback().Opening(); };
    const auto dropOnChannel = [&](const std::function<void(QMimeData&)>& encode) {
        noteQueued(H());
        QMimeData mime;
        encode(mime);
        FChannel1->Queue().Drop(mime, FChannel1->Queue().Count());
    };
    const auto selectFolderFile = [&] {
        FFolders->PC->SetActivePageIndex(0);
        QListView* list = FFolders->Page(0)->List();
        list->selectionModel()->setCurrentIndex(list->model()->index(0, 0),
                                                QItemSelectionModel::ClearAndSelect);
    };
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
             FChannel1->PMInsertFileClick();
         },
         [&] { return queuedMore(H()); }, true, H()},
        {"Drop",
         [&] {
             noteQueued(I());
             // What the channel's drop hands on: a drop event sent outside a drag never reaches it.
             FChannel1->Queue().DropFiles({QUrl::fromLocalFile(I())});
         },
         [&] { return queuedMore(I()); }, true},
        {"DropFromSearch", [&] { dropOnChannel([&](QMimeData& mime) { EncodeSearchFiles(mime, {H()}); }); },
         [&] { return queuedMore(H()); }, true},
        {"DropFromFolder",
         [&] {
             dropOnChannel([&](QMimeData& mime) {
                 EncodeFolderFiles(mime, {TTemaData{"h", H(), 1, 0, 1, 0}});
             });
         },
         // The page's record goes on the list as it is: nothing is read.
         [&] { return queuedMore(H()); }, false},
        {"DropFromCombinations",
         [&] {
             dropOnChannel([&](QMimeData& mime) {
                 EncodeCombinationNodes(mime, {TDraggedNode{2, H(), {}}});
             });
         },
         [&] { return queuedMore(H()); }, true},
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
         cued, true},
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
        {"FoldersCUE",
         [&] {
             selectFolderFile();
             FFolders->PMFoldersThemeCUEClick();
         },
         cued, true},
        {"FoldersInformation",
         [&] {
             noteBoxes();
             selectFolderFile();
             dialogs.ExpectWindow(QMessageBox::Ok, {});
             FFolders->PMFoldersThemeInformationClick();
         },
         // The page's own record is shown: nothing is read.
         boxShown, false},
        {"InsertDirectory",
         [&] {
             FFolders->PC->SetActivePageIndex(1);
             FFolders->PMFolderInsertDirectoryClick();
         },
         [&] { return !FFolders->Listing() && FFolders->Page(1)->ItemCount() == 3; }, true, share},
        {"FoldersEmit",
         [&] {
             noteQueued(I());
             FFolders->EmitDirectory(FFolders->Channel);
         },
         [&] { return queuedMore(I()); }, true, share},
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
             FCombinations->AddThemes();
         },
         edited, true, I()},
        {"CombinationsAddDirectory",
         [&] {
             noteThemes();
             SelectNode("A");
             FCombinations->AddDirectory();
         },
         edited, true, share},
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
        {"CombinationsCUE",
         [&] {
             SelectNode(H());
             FCombinations->CUESelected();
         },
         cued, true},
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
             LogoFile = Logo();
             FMain->LXBSetLogoClick();
         },
         [] { return true; }, true, QString()},
        {"SearchInitialPathDialog",
         [&] {
             // The share's own folder as the operator types it: "hung/", which the shim holds.
             FSearchFiles->EInitialPath->setText(share + "/");
             FSearchFiles->BInitialPath->click();
         },
         [] { return true; }, true, QString()},
        {"Launcher",
         [&] {
             SettingsIni->WriteString("launchers", "cmd1", program);
             FMain->BCmd[0]->click();
         },
         // The start's look at the program is its exec, in a process of its own.
         [&] { return QFile::exists(launched); }, false},
        {"DeviceReportSave", [&] { FDeviceInformation->LXBSaveClick(); },
         // The report of a window never shown is empty: the file is there once it is written.
         [&] { return OffTheGuiThread([&] { return QFile::exists(report); }); }, true, report},
        {"VarnelloSaveAs", [&] { FCombinations->SaveAsClick(); },
         [&] {
             return CombinationsPath == saved && OffTheGuiThread([&] { return QFile(saved).size() > 0; });
         },
         true, saved},
        {"VarnelloOpen",
         [&] {
             noteThemes();
             FCombinations->OpenClick();
         },
         [&] { return CombinationsPath == saved && Themes() == themes; }, true, saved},
    };
    RunStation({{"S11", [&] { Drive(roads); }}}, StationLimitMs);
    ASSERT_EQ(counted.size(), roads.size()) << "the station ended before every road was driven";
    for (const Counted& road : counted) {
        SCOPED_TRACE(road.name.toStdString());
        EXPECT_TRUE(road.done) << "the road did not end within its bound once the share answered";
        EXPECT_EQ(road.guiCalls, 0) << "calls on the share from the GUI thread";
        EXPECT_LE(road.longestTurnMs, StepBoundMs) << "the GUI thread was held while the share hung";
        if (road.reads) {
            EXPECT_GT(road.otherCalls, 0) << "the road never read the share";
        }
        // The figures of the guard, one line a road.
        std::printf("[ road ] %-26s GUI thread %ld calls, longest turn %lld ms; other threads %ld calls%s\n",
                    qPrintable(road.name), road.guiCalls, static_cast<long long>(road.longestTurnMs),
                    road.otherCalls, road.done ? "" : " (not done)");
    }
}

} // namespace
