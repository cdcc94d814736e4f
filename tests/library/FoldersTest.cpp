/*
 * Tests for the folders window and its pages. The window reads numbered
 * `Folder<n>`/`FolderDirs<n>` sections from the settings file and makes every page at once. A
 * worker (`TFolderLoader`) then reads the folders' files and hands them back to the GUI thread,
 * while a message shows progress and `FoldersLoaded` marks the end. Saving writes the pages back
 * under fresh consecutive numbers. Clearing, deleting, reloading or destroying during a load must
 * leave no stray items. Further tests cover a page's folder list, its row painting, the
 * station-identification walk and the start-up page.
 */
#include "FoldersFixture.h"

#include "Drawing.h"
#include "FileBytes.h"
#include "HeldGate.h"
#include "PollUntil.h"
#include "TempFolder.h"
#include "WavWriter.h"
#include "foundation/General.h"
#include "foundation/Log.h"
#include "foundation/Options.h"
#include "foundation/SettingsWriter.h"
#include "foundation_gui/DisplayRoles.h"
#include "foundation_gui/Settings.h"
#include "library/FolderLoader.h"
#include "library/Message.h"
#include "library/TabFolder.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/ReapedThread.h"
#include "platform_gui/PageControl.h"
#include "playout/QueueMimeTypes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPainter>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <tuple>

namespace {

TEST_F(FoldersTest, LoadMakesThePagesAtOnceAndTheirFilesArriveInFolderOrder)
{
    // Files b then A in one folder come back as A then b, so a folder's files are ordered without
    // regard to case.
    MakeFiles(station.File("jingles"), {"b.wav", "A.wav"});
    MakeFiles(music.Path(), {"c.wav", "notes.txt"});
    // A file with a media extension but no audio in it is left out of the page, as is notes.txt.
    QFile broken(music.File("broken.mp3"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not audio");
    broken.close();
    // The `jingles` key is relative, so the page lists it joined to the station folder, as the
    // `Folders()` check expects.
    WriteSettings("[Folder0]\nname=JINGLES\n[FolderDirs0]\njingles=\n" + music.Path().toUtf8() + "=\n");

    QSignalSpy loaded(folders.get(), &TFFolders::FoldersLoaded);
    folders->LoadFolders();
    // `LoadFolders` builds the pages synchronously; only the file reading is deferred.
    ASSERT_EQ(folders->PageCount(), 1) << "the page exists before its files are read";
    const TTabFolder* page = folders->Page(0);
    EXPECT_EQ(page->Caption(), "JINGLES");
    EXPECT_EQ(page->Folders(), QStringList({station.File("jingles"), music.Path()}))
        << "a relative folder is kept joined to the program folder";
    EXPECT_TRUE(message->isVisible());
    WaitForLoad();
    EXPECT_EQ(loaded.size(), 1);
    EXPECT_EQ(ItemNames(*page), QStringList({"A.wav", "b.wav", "c.wav"}));
    // The message's last text names the last folder read, the music folder, before it is hidden.
    EXPECT_EQ(message->Text(), "adding " + music.Path());
    EXPECT_FALSE(message->isVisible()) << "closed at the end";
}

TEST_F(FoldersTest, LoadStopsAtTheFirstGapAndListsAFolderOnce)
{
    struct Case {
        const char* what;
        QByteArray settings;
        QStringList captions;
        QStringList folders; // of the first page, relative to the music folder
    };
    // The same path in upper case must not become a second entry, so folders compare without
    // regard to case.
    const QByteArray path = music.Path().toUtf8();
    const QByteArray upper = music.Path().toUpper().toUtf8();
    const Case cases[] = {
        {"a gap after the first", "[Folder0]\nname=A\n[Folder2]\nname=C\n", {"A"}, {}},
        {"an empty name is a gap", "[Folder0]\nname=A\n[Folder1]\nname=\n[Folder2]\nname=C\n", {"A"}, {}},
        {"no first section", "[Folder1]\nname=B\n", {}, {}},
        {"the same folder in other case",
         "[Folder0]\nname=A\n[FolderDirs0]\n" + path + "=\n" + upper + "=\n",
         {"A"},
         {""}},
        {"a missing folder stays listed",
         "[Folder0]\nname=A\n[FolderDirs0]\n" + path + "gone/=\n",
         {"A"},
         {"gone/"}},
    };
    for (const Case& c : cases) {
        // A fresh window per case, so no page of an earlier case is carried over.
        folders = std::make_unique<TFFolders>();
        WriteSettings(c.settings);
        folders->LoadFolders();
        WaitForLoad();
        EXPECT_EQ(Captions(*folders), c.captions) << c.what;
        // With no page there is nothing more to check in this case.
        if (folders->PageCount() == 0)
            continue;
        QStringList expected;
        // A suffix of `""` stands for the music folder itself, so `{""}` means exactly one entry:
        // the path.
        for (const QString& folder : c.folders)
            expected.append(music.Path() + folder);
        EXPECT_EQ(folders->Page(0)->Folders(), expected) << c.what;
        // No files are made in this test, so every listed folder, present or missing, yields no
        // items.
        EXPECT_EQ(folders->Page(0)->ItemCount(), 0) << c.what;
    }
}

TEST_F(FoldersTest, SaveWritesThePagesInOrderAndErasesTheSectionsOfPagesGone)
{
    WriteSettings("[Folder0]\nname=P0\n[FolderDirs0]\n/srv/a=\n/srv/b=\n"
                  "[Folder1]\nname=P1\n[FolderDirs1]\n/srv/c=\n"
                  "[Folder2]\nname=P2\n[Folder3]\nname=P3\n"
                  "[Folder4]\nname=P4\n[FolderDirs4]\n/srv/e=\n"
                  "[folders]\ncolumns=3\n");
    folders->LoadFolders();
    WaitForLoad();
    ASSERT_EQ(folders->PageCount(), 5);
    // Deleting a page removes it from the window; the saved names below show P1 gone and the rest
    // renumbered 0 to 3.
    delete folders->Page(1);
    folders->SaveFolders();

    const platform::IniFile saved(SettingsPath);
    const QStringList names = {"P0", "P2", "P3", "P4"};
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(saved.ReadString(QStringLiteral("Folder%1").arg(n), "name", {}), names[n]);
    EXPECT_EQ(saved.ReadSection("FolderDirs0"), QStringList({"/srv/a", "/srv/b"})) << "keys in order";
    EXPECT_TRUE(saved.ValueExists("FolderDirs0", "/srv/b"));
    // The default `"x"` is not returned, so the key exists and its value is empty.
    EXPECT_EQ(saved.ReadString("FolderDirs0", "/srv/b", "x"), "") << "with empty values";
    // P2 now saves as `Folder1` without folders, so the old `FolderDirs1` holding `/srv/c` must be
    // erased rather than left behind.
    EXPECT_FALSE(saved.SectionExists("FolderDirs1")) << "P2 has no folders: P1's are gone";
    // P4's folder moves from `FolderDirs4` to `FolderDirs3` together with its page.
    EXPECT_EQ(saved.ReadSection("FolderDirs3"), QStringList({"/srv/e"}));
    const QByteArray text = ReadSettings();
    EXPECT_FALSE(text.contains("[Folder4]"));
    EXPECT_FALSE(text.contains("[FolderDirs4]"));
    EXPECT_TRUE(text.contains("[folders]\ncolumns=3\n")) << "other sections are left alone";
}

TEST_F(FoldersTest, NoSaveTouchesTheFolderSectionsUntilThePagesAreLoaded)
{
    const QByteArray settings =
        "[Folder0]\nname=JINGLES\n[FolderDirs0]\n/srv/jingles=\n[Folder1]\nname=NEWS\n";
    WriteSettings(settings);
    folders->SaveFolders();
    // A byte-for-byte comparison: a save with no loaded pages must not rewrite or reorder
    // anything.
    EXPECT_EQ(ReadSettings(), settings) << "before any load";

    folders->LoadFolders();
    WaitForLoad();
    folders->ClearFolders();
    folders->SaveFolders();
    EXPECT_EQ(ReadSettings(), settings) << "after the pages were cleared";
}

TEST_F(FoldersTest, TheExitSaveWritesThePagesInTheSameReplaceAsTheOtherSettings)
{
    WriteSettings("[Folder0]\nname=JINGLES\n[Folder1]\nname=OLD\n");
    folders->LoadFolders();
    WaitForLoad();
    delete folders->Page(1);
    std::vector<QString> logged;
    // The global log state is saved here and restored after the second save, so later tests keep
    // their logging.
    const auto savedLog = std::make_tuple(LogDir, Log.Level, Log.FileName);
    LogDir = station.Path() + "logs/";
    Log.Level = 1;
    // `Memo` catches each log line, so the failure of the replace can be counted as exactly one
    // line.
    Log.Memo = [&](const QString& line) { logged.push_back(line); };
    const auto save = [&] {
        SaveSettings({}, [&](SettingsWriter& writer) { folders->SaveFolders(writer); });
    };

    // A settings file that cannot be replaced keeps every section, and one line names them all.
    ASSERT_TRUE(QFile::setPermissions(SettingsPath, QFile::ReadOwner));
    save();
    ASSERT_TRUE(QFile::setPermissions(SettingsPath, QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(ReadSettings(), "[Folder0]\nname=JINGLES\n[Folder1]\nname=OLD\n");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_TRUE(logged[0].contains("Folder0/name") && logged[0].contains("folders/columns") &&
                logged[0].contains("Folder1/*"))
        << logged[0].toStdString();

    // With write permission back, the same save replaces the file: `Folder1` is gone and the other
    // settings are written alongside.
    save();
    Log.Memo = nullptr;
    // The log file opened under the temporary `LogDir` is closed before the old directory is put
    // back.
    Log.CloseLogFile();
    std::tie(LogDir, Log.Level, Log.FileName) = savedLog;
    const QByteArray text = ReadSettings();
    EXPECT_TRUE(text.contains("[Folder0]\nname=JINGLES\n"));
    EXPECT_FALSE(text.contains("[Folder1]"));
    EXPECT_TRUE(text.contains("[folders]"));
}

// Reading is slowed on the worker, so the load is sure to be running while the test acts.
class SlowFoldersTest : public FoldersTest {
protected:
    // Three pages of 20 files each, so with the 3 ms hook one load takes at least 3 × 20 × 3 = 60
    // ms of sleeping.
    void SetUp() override
    {
        FoldersTest::SetUp();
        QByteArray settings;
        for (int n = 0; n < 3; ++n) {
            const QString folder = music.Path() + QString::number(n);
            QStringList names;
            for (int i = 0; i < 20; ++i)
                names.append(QString::asprintf("%02d.wav", i));
            MakeFiles(folder, names);
            settings +=
                QStringLiteral("[Folder%1]\nname=P%1\n[FolderDirs%1]\n%2=\n").arg(n).arg(folder).toUtf8();
        }
        WriteSettings(settings);
        folders->LoaderForTest().SetFileHookForTest(
            [] { std::this_thread::sleep_for(std::chrono::milliseconds(3)); });
    }
};

TEST_F(SlowFoldersTest, TheStationGoesOnWhileThePagesLoad)
{
    QStringList order;
    // `probe` is the timer's context object, living for the test's scope.
    QObject probe;
    QObject::connect(folders.get(), &TFFolders::FoldersLoaded, [&] { order.append("loaded"); });
    folders->LoadFolders();
    // A zero-delay timer queued after `LoadFolders` returns must run before `FoldersLoaded`, so
    // the load does not block the event loop.
    QTimer::singleShot(0, &probe, [&] { order.append("message"); });
    WaitForLoad();
    EXPECT_EQ(order, QStringList({"message", "loaded"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(folders->Page(i)->ItemCount(), 20);
}

TEST_F(SlowFoldersTest, ClearingOrDeletingPagesDuringALoadLeavesNoStrayItem)
{
    folders->LoadFolders();
    // The timer's context is the window, so the deletion is dropped if the window is gone; at 10
    // ms the load is still reading files.
    QTimer::singleShot(10, folders.get(), [&] { delete folders->Page(1); });
    WaitForLoad();
    ASSERT_EQ(Captions(*folders), QStringList({"P0", "P2"}));
    EXPECT_EQ(folders->Page(0)->ItemCount(), 20);
    // Files meant for the freed page must not slide onto the next one.
    EXPECT_EQ(folders->Page(1)->ItemCount(), 20) << "the page after the one freed still gets its own files";

    folders->ClearFolders();
    folders->LoadFolders();
    QTimer::singleShot(10, folders.get(), [&] { folders->ClearFolders(); });
    // Events are pumped for a fixed 200 ms so that any file list of the cleared load has time to
    // arrive.
    const QDeadlineTimer deadline(200);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(folders->PageCount(), 0);
    EXPECT_FALSE(folders->Loading());
    EXPECT_FALSE(message->isVisible());

    folders->LoadFolders();
    // The destructor must return while the worker is mid-read.
    folders.reset(); // destroyed in the middle of a load
}

// A reader held in a read of a hung share: neither a cancel nor the loader's end waits for it, and
// nothing of the cancelled load arrives once the read returns.
TEST_F(FoldersTest, ACancelNeverWaitsForAHeldReader)
{
    MakeFiles(music.Path(), {"a.wav", "b.wav"});
    // Each case runs once with an explicit `Cancel` before the loader's destruction, and once with
    // destruction alone.
    const std::pair<const char*, bool> cases[] = {{"Cancel", true}, {"the loader destroyed", false}};
    for (const auto& [name, cancel] : cases) {
        SCOPED_TRACE(name);
        // Shared so that the hook, still blocked on the worker, keeps the gate alive after the
        // loader is gone.
        const auto gate = std::make_shared<HeldGate>();
        int files = 0;
        {
            TFolderLoader loader;
            loader.SetFileHookForTest([gate] { gate->Wait(); });
            // Every delivery of files is counted; a cancelled load must deliver none.
            loader.OnFiles = [&files](uint64_t, FolderFileList&&) { ++files; };
            ASSERT_TRUE(loader.Start({TFolderJob{1, "P", {music.Path()}}}));
            // The worker is known to sit inside the hook before the cancel or the scope's end.
            ASSERT_TRUE(gate->WaitReached());
            if (cancel) {
                loader.Cancel();
                // `Running` is already false although the reader thread is still held.
                EXPECT_FALSE(loader.Running());
            }
        }
        EXPECT_FALSE(gate->TimedOut()) << "the GUI thread waited for the held reader";
        // Released only after the loader is gone, so the held read returns with nobody waiting on
        // it.
        gate->Release();
        // The held thread must still be reaped once its read returns.
        EXPECT_TRUE(PollUntil([] { return platform::ReapedThread::PendingReaps() == 0; }));
        // Any file list queued to the GUI thread is delivered here, so `files` staying 0 shows
        // nothing of the cancelled load arrives.
        QCoreApplication::processEvents();
        EXPECT_EQ(files, 0);
    }
}

TEST_F(SlowFoldersTest, AReloadAskedForDuringALoadWaitsItsTurn)
{
    folders->LoadFolders();
    // Folder 1 is removed while the first load may or may not have read it yet.
    QDir(music.Path() + "1").removeRecursively();
    folders->ReloadFolder(1);
    folders->ReloadFolder(2);
    ASSERT_TRUE(folders->Loading());
    WaitForLoad();
    // The first load read folder 1 before or after it went; the reload ran after it either way.
    EXPECT_EQ(folders->Page(1)->ItemCount(), 0) << "a folder gone from disk lists nothing after its reload";
    EXPECT_EQ(folders->Page(1)->Folders().size(), 1) << "and the page keeps its path";
    // 20 and not 40: the reload empties the page before reading its folders again.
    EXPECT_EQ(folders->Page(2)->ItemCount(), 20) << "a reload empties the page before reading it again";
    EXPECT_EQ(folders->Page(0)->ItemCount(), 20);
}

TEST_F(FoldersTest, APageDragsTheSelectedFilesValuesInListOrder)
{
    MakeFiles(music.Path(), {"a.wav", "b.wav", "c.wav"});
    WriteSettings("[Folder0]\nname=A\n[FolderDirs0]\n" + music.Path().toUtf8() + "=\n");
    folders->LoadFolders();
    WaitForLoad();
    TTabFolder* page = folders->Page(0);
    QAbstractItemModel* model = page->List()->model();
    // Indexes passed as row 2, then row 0, yet the data decode as a then c, in list order.
    std::unique_ptr<QMimeData> mime(model->mimeData({model->index(2, 0), model->index(0, 0)}));
    const QList<TTemaData> items = DecodeFolderFiles(*mime);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].FileName, music.File("a.wav"));
    // The title is the file name without its extension.
    EXPECT_EQ(items[0].Title, "a");
    EXPECT_EQ(items[0].Duration, 1);
    EXPECT_EQ(items[0].Keep, 1);
    EXPECT_EQ(items[1].FileName, music.File("c.wav"));

    page->List()->selectionModel()->select(model->index(2, 0), QItemSelectionModel::Select);
    page->List()->selectionModel()->select(model->index(0, 0), QItemSelectionModel::Select);
    QStringList selected;
    page->GetSelected(selected);
    // Rows come back as text in ascending order, whatever the order of selection.
    EXPECT_EQ(selected, QStringList({"0", "2"}));
    EXPECT_EQ(page->SelCount(), 2);
}

TEST(TabFolderTest, FoldersAreListedOnceWithoutRegardToCaseAndRenameRefusesAnEmptyName)
{
    platform::TPageControl pc;
    TTabFolder page(0, &pc, "A");
    page.AddFolder("/srv/Music");
    // Differs from `/srv/Music` only in case, so it is not added.
    page.AddFolder("/SRV/music");
    page.AddFolder("/srv/jingles");
    EXPECT_EQ(page.Folders(), QStringList({"/srv/Music", "/srv/jingles"}));
    EXPECT_TRUE(page.RemoveFolder("/srv/MUSIC"));
    // `RemoveFolder` returns true also for a folder not listed.
    EXPECT_TRUE(page.RemoveFolder("/not/listed"));
    EXPECT_EQ(page.Folders(), QStringList({"/srv/jingles"}));
    // A removed or replaced folder can be added again.
    page.AddFolder("/SRV/MUSIC");
    // Index 1 holds `/SRV/MUSIC` here, so after the replacement `/srv/music` can be added again,
    // while `/SRV/NEWS` matches `/srv/news` and is not.
    page.SetFolder(1, "/srv/news");
    page.AddFolder("/srv/music");
    page.AddFolder("/SRV/NEWS");
    EXPECT_EQ(page.Folders(), QStringList({"/srv/jingles", "/srv/news", "/srv/music"}));
    EXPECT_FALSE(page.Rename(""));
    EXPECT_EQ(page.Caption(), "A");
    EXPECT_TRUE(page.Rename("B"));
    // `Rename` sets the caption and also the page control tab's window title.
    EXPECT_EQ(pc.Page(0)->windowTitle(), "B");
}

} // namespace

namespace {

// A plain record, a row of 200 × 14 and every folders role on a colour of its own.
class DrawItemTest : public ::testing::Test {
protected:
    // One file with a duration of 75 × 60 = 4500, which the row shows as `1:15:00`.
    void SetUp() override
    {
        RoleFonts[RoleFolders] = {"DejaVu Sans", 1, 0xFFFFFF, -11, 0};
        RoleFonts[RoleFoldersSelected] = {"DejaVu Sans", 1, 0xFFFFFF, -11, 1};
        RoleFonts[RoleFoldersInfo] = {"DejaVu Sans", 1, 0x00FFFF, -13,
                                      0}; // wider: the box must not follow it
        RoleColors[RoleFolders] = 0x000000;
        RoleColors[RoleFoldersSelected] = 0x800000;
        RoleColors[RoleFoldersInfo] = 0x808080;
        StationOptions.ListLineBelow = true;
        StationOptions.ListLineRight = true;
        std::unique_ptr<TOFileData> file = TOFileData::Create("/srv/a.wav", false);
        file->Duration = 75 * 60;
        page.AddFileData(std::move(file));
    }
    // Restores the global fonts, colours and options copied into the members below before `SetUp`
    // changed them.
    void TearDown() override
    {
        RoleFonts = savedFonts;
        RoleColors = savedColors;
        StationOptions = savedOptions;
    }
    QImage Paint(bool selected)
    {
        QImage image(200, 14, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        page.DrawItem(painter, 0, image.rect(), selected);
        return image;
    }

    // Copied at the fixture's construction, before `SetUp` runs.
    decltype(RoleFonts) savedFonts = RoleFonts;
    decltype(RoleColors) savedColors = RoleColors;
    TOptions savedOptions = StationOptions;
    platform::TPageControl pc;
    TTabFolder page{0, &pc, "A"};
};

TEST_F(DrawItemTest, NameAndLengthBoxesColoursAndLines)
{
    // The length shows as the channel shows it; its box is measured in the folders font.
    const QFontMetrics folders(ToQFont(RoleFonts[RoleFolders]));
    // The length box is its text plus one `k` of padding wide, measured in the folders font, so it
    // does not widen with the larger info font.
    const int boxLeft = 200 - folders.horizontalAdvance("1:15:00") - folders.horizontalAdvance("k");
    for (const bool selected : {false, true}) {
        const QImage image = Paint(selected);
        const platform::TColor row = RoleColors[selected ? RoleFoldersSelected : RoleFolders];
        EXPECT_EQ(Probe(image, 100, 2), row) << selected;
        EXPECT_EQ(Probe(image, boxLeft - 1, 2), row) << selected;
        EXPECT_EQ(Probe(image, boxLeft, 2), RoleColors[RoleFoldersInfo]) << selected;
        // Colours are in `TColor` order, where `0x0000FF` is red and `0x008000` is green.
        EXPECT_EQ(Probe(image, 50, 12), 0x008000) << "green, 2 px above the bottom";
        EXPECT_EQ(Probe(image, 198, 0), 0x0000FF) << "red, 2 px left of the right edge";
        // The bottom row and the rightmost column keep the row and box colours, so the lines are
        // drawn 1 px inside the edge.
        EXPECT_EQ(Probe(image, 50, 13), row);
        EXPECT_EQ(Probe(image, 199, 0), RoleColors[RoleFoldersInfo]);
    }
    StationOptions.ListLineBelow = false;
    StationOptions.ListLineRight = false;
    const QImage plain = Paint(false);
    EXPECT_EQ(Probe(plain, 50, 12), RoleColors[RoleFolders]);
    EXPECT_EQ(Probe(plain, 198, 0), RoleColors[RoleFoldersInfo]);
}

} // namespace

namespace {

TEST_F(FoldersTest, StationIdentificationsWalkTheFirstPageBackwards)
{
    MakeFiles(music.Path(), {"0.wav", "1.wav", "2.wav", "3.wav", "4.wav"});
    // The second page has no folders; only the first page is walked.
    WriteSettings("[Folder0]\nname=JINGLES\n[FolderDirs0]\n" + music.Path().toUtf8() +
                  "=\n[Folder1]\nname=EMPTY\n");
    int index = 0;
    // With no page loaded there is nothing to return, and no load has started yet.
    EXPECT_EQ(folders->GetIndicativo(index, false, false), nullptr) << "no page yet";
    folders->LoadFolders();
    WaitForLoad();
    TTabFolder* page = folders->Page(0);
    ASSERT_EQ(page->ItemCount(), 5);
    const auto select = [&](std::initializer_list<int> rows) {
        page->List()->clearSelection();
        for (const int row : rows)
            page->List()->selectionModel()->select(page->List()->model()->index(row, 0),
                                                   QItemSelectionModel::Select);
    };

    struct Case {
        const char* what;
        std::initializer_list<int> selected;
        bool selectedOnly;
        int index;
        const char* file; // nullptr: none
        int indexAfter;
    };
    // Traced from case 3: index 9 is past the last row (4), so it is clamped to 4 and then stepped
    // back to 3, returning `3.wav`. With `selectedOnly`, the index counts within the selected
    // rows: with rows {1,3}, 0 wraps to the second selected row, row 3, leaving index 1.
    const Case cases[] = {
        {"from the first wraps to the last", {}, false, 0, "4.wav", 4},
        {"then steps back", {}, false, 4, "3.wav", 3},
        {"past the end is clamped first", {}, false, 9, "3.wav", 3},
        {"selected only, wrapping", {1, 3}, true, 0, "3.wav", 1},
        {"selected only, stepping back", {3, 1}, true, 1, "1.wav", 0},
        {"nothing selected", {}, true, 7, nullptr, 7},
    };
    for (const Case& c : cases) {
        select(c.selected);
        int at = c.index;
        const TOFileData* file = folders->GetIndicativo(at, false, c.selectedOnly);
        EXPECT_EQ(file ? file->Name.toStdString() : std::string("none"), c.file ? c.file : "none") << c.what;
        EXPECT_EQ(at, c.indexAfter) << c.what;
    }

    // A random pick still moves Index; the same seed draws the same file.
    select({});
    platform::SeedRandom(7);
    int at = 2;
    const TOFileData* first = folders->GetIndicativo(at, true, false);
    // A random pick also steps the index back, from 2 to 1.
    EXPECT_EQ(at, 1);
    platform::SeedRandom(7);
    at = 2;
    EXPECT_EQ(folders->GetIndicativo(at, true, false), first);
    platform::SeedRandom(7);
    const int draw = platform::Random(5);
    // The random pick draws `Random(5)` once, 5 being the page's item count.
    EXPECT_EQ(first, page->GetFileData(draw));
}

} // namespace

namespace {

TEST_F(FoldersTest, TheStartupPagePlaysOnceThePagesAreLoaded)
{
    MakeFiles(music.File("startup"), {"a.wav", "b.wav"});
    MakeFiles(music.File("other"), {"x.wav"});
    struct Case {
        const char* what;
        const char* caption;
        int refuseFrom; // appends from this one on are refused
        QStringList added;
        bool started;
    };
    const Case cases[] = {
        {"exactly STARTUP", "STARTUP", 99, {"a.wav", "b.wav"}, true},
        {"the name is case-sensitive", "Startup", 99, {}, false},
        {"the first refused, the second taken", "STARTUP", -1, {"b.wav"}, true},
        {"every append refused", "STARTUP", 0, {}, false},
    };
    for (const Case& c : cases) {
        WriteSettings(
            QStringLiteral(
                "[Folder0]\nname=JINGLES\n[FolderDirs0]\n%1=\n[Folder1]\nname=%2\n[FolderDirs1]\n%3=\n")
                .arg(music.File("other"), c.caption, music.File("startup"))
                .toUtf8());
        folders = std::make_unique<TFFolders>();
        QStringList added;
        QList<int> started;
        int appends = 0;
        // `Channel` bundles three calls: append one file, add a batch, and start. Append returns
        // the queue index, or -1 when refused.
        folders->Channel = {[&](const TOFileData& file, uint8_t keep) {
                                EXPECT_EQ(keep, 1);
                                const int n = appends++;
                                // With `refuseFrom` at -1 only the first append is refused;
                                // otherwise every append from that count on is.
                                const bool refused = c.refuseFrom < 0 ? n == 0 : n >= c.refuseFrom;
                                if (refused)
                                    return -1;
                                added.append(platform::FileNamePart(file.FileName));
                                // Returns 10, 11 and so on, so the start index of 0 checked below
                                // is not taken from these returns.
                                return int(added.size()) + 9;
                            },
                            {},
                            [&](int index) { started.append(index); }};
        StationOptions.PlayAtStartup = true;
        folders->DoFirstShow();
        WaitForLoad();
        // Lets a start posted at the end of the load run before the checks.
        QCoreApplication::processEvents();
        EXPECT_EQ(added, c.added) << c.what;
        EXPECT_EQ(started, c.started ? QList<int>{0} : QList<int>{}) << c.what;
    }
    StationOptions.PlayAtStartup = false;
    // The settings still hold the last case's STARTUP page, so only the option keeps the channel
    // untouched.
    folders = std::make_unique<TFFolders>();
    bool touched = false;
    // The comma sets `touched` and returns 0 as the append's index.
    folders->Channel = {[&](const TOFileData&, uint8_t) { return touched = true, 0; },
                        [&](QList<TAddRequest>, TAddBatchOptions) { touched = true; },
                        [&](int) { touched = true; }};
    folders->DoFirstShow();
    WaitForLoad();
    EXPECT_FALSE(touched) << "PlayAtStartup off";
}

} // namespace
