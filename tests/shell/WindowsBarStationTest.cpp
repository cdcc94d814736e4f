// The windows bar in a running station: its first showing, the arrangement its menu and buttons
// apply, the windows it shows, hides and minimises, and the buttons that act on other windows.
#include "StationFixture.h"

#include "WavWriter.h"
#include "controls/LXLabel.h"
#include "foundation/Base64.h"
#include "foundation/Options.h"
#include "library/Combinations.h"
#include "library/Folders.h"
#include "library/SearchFiles.h"
#include "library/TabFolder.h"
#include "platform/IniFile.h"
#include "playout/Channel1.h"
#include "shell/Clock.h"
#include "shell/Logo.h"
#include "shell/Main.h"
#include "shell/UserPassword.h"
#include "shell/WindowsBar.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QToolButton>

namespace {

// The whole primary screen's size, not its available area: every expected layout below is worked
// out against it.
QSize ScreenSize()
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

// Where a window is: its outer rectangle, whichever frame it wears.
QRect Place(const QWidget* window)
{
    // Layouts give outer rectangles, so comparisons use the frame geometry rather than geometry(),
    // which would be the client area only.
    return window->frameGeometry();
}

QAction* EdgeItem(const char* name)
{
    // Finds the bar's popup-menu item by object name; null when no child of PM carries that name.
    return FWindowsBar->PM->findChild<QAction*>(name);
}

// The main, the two other large windows and channel 1 as the layouts place them (main window 0).
void ExpectPlaced(const WindowRects& expected)
{
    // The WindowRects fields map in this order: Main to FMain, A to FCombinations, B to FFolders,
    // Channel1 to FChannel1. Passing a reordered WindowRects, as the cascade check does, checks a
    // different window at each place.
    EXPECT_EQ(Place(FMain), expected.Main);
    EXPECT_EQ(Place(FCombinations), expected.A);
    EXPECT_EQ(Place(FFolders), expected.B);
    EXPECT_EQ(Place(FChannel1), expected.Channel1);
}

class WindowsBarStationTest : public StationFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        // Every test in this fixture starts without the login window unless it removes this file
        // again, as the logged-in-user test does.
        WriteProgramFile("nologin.txt", "");
    }

    // Runs the look at the end of the first showing, then leaves through the exit road.
    void RunLooking(std::function<void()> look)
    {
        // Closing the settings window asks whether to exit; the Yes is queued before the run so
        // that question ends the run instead of holding it.
        dialogs.ExpectButton(QMessageBox::Yes);
        // The look runs at the step the station traces as "S11" (the end of the first showing, as
        // above), and the close follows it at that same step.
        RunStation({{"S11", [look] {
                         look();
                         CloseSettingsWindow();
                     }}});
    }
};

TEST_F(WindowsBarStationTest, FirstShowingHidesTheUnusedButtonsShowsNoUserAndTranslates)
{
    // The language "test" makes the station read test.lng, whose translations replace one hint and
    // one menu caption.
    WriteProgramFile("Sonvelazodu.ini", "[main]\r\nlanguage=test\r\n");
    WriteProgramFile("test.lng", "[translations]\r\nFWindowsBar.BSave.Hint=Keep everything\r\n"
                                 "FWindowsBar.PMLeft.Caption=West\r\n");
    RunLooking([] {
        EXPECT_TRUE(FWindowsBar->isVisible());
        EXPECT_FALSE(FWindowsBar->BChannel2->isVisible());
        EXPECT_FALSE(FWindowsBar->BChannel3->isVisible());
        EXPECT_FALSE(FWindowsBar->BProgramation->isVisible());
        EXPECT_TRUE(FWindowsBar->BChannel1->isVisible());
        // With no one logged in the label shows two spaces: the user name is padded with one space
        // on each side, so an empty name gives "  " and "bob" gives " bob ".
        EXPECT_EQ(FWindowsBar->LXLUser->Caption(), "  ");
        EXPECT_EQ(FWindowsBar->BSave->toolTip(), "Keep everything");
        EXPECT_EQ(EdgeItem("PMLeft")->text(), "West");
        // A hint the language file does not name keeps its built-in English text.
        EXPECT_EQ(FWindowsBar->BClose->toolTip(), "Close program");
    });
}

TEST_F(WindowsBarStationTest, TheUserLabelShowsTheLoggedInUser)
{
    // Without nologin.txt the station starts with its login window, so a user must be entered
    // before the bar is looked at.
    QFile::remove(ProgramFile("nologin.txt"));
    WriteProgramFile("Sonvelazodu.ini", "[main]\r\nfirstinstall=0\r\n"); // copied for the user
    platform::IniFile(ProgramFile("users.dat"))
        .WriteString("bob", "password", ScramblePassword("pw", PasswordKey));
    QString caption;
    dialogs.ExpectButton(QMessageBox::Yes);
    // "E4" is handled before "S11": the login is typed and entered there, and the label is read
    // only once the first showing has ended.
    RunStation({{"E4",
                 [] {
                     FUserPassword->CBUser->setEditText("bob");
                     FUserPassword->EPassword->setText("pw");
                     FUserPassword->Enter();
                 }},
                {"S11", [&] {
                     caption = FWindowsBar->LXLUser->Caption();
                     CloseSettingsWindow();
                 }}});
    EXPECT_EQ(caption, " bob ");
}

TEST_F(WindowsBarStationTest, EdgesReapplyTheArrangement)
{
    // mainwindow=0 is the setting under which ExpectPlaced's order of windows holds.
    WriteProgramFile("Sonvelazodu.ini", "[main]\r\nfirstinstall=0\r\nmainwindow=0\r\n");
    RunLooking([] {
        const QSize screen = ScreenSize();
        const QSize across(screen.width(), 28);
        const QSize down(28, screen.height());

        // Tile, then the menu's "Left": tiled again around the bar on the left.
        FWindowsBar->BWindowsOrganizationTile->click();
        EXPECT_EQ(FWindowsBar->Arrangement(), 0);
        ExpectPlaced(TileLayout(screen, 1, across));
        EdgeItem("PMLeft")->trigger();
        // A left bar starts at (1, 1) and runs the screen's full height; on 1280x1024 that is
        // QRect(1, 1, 28, 1024).
        EXPECT_EQ(FWindowsBar->geometry(), QRect(QPoint(1, 1), down));
        ExpectPlaced(TileLayout(screen, 3, down));

        // Cascade, then another edge: still cascaded.
        FWindowsBar->BWindowsOrganizationCascade->click();
        EXPECT_EQ(FWindowsBar->Arrangement(), 1);
        EdgeItem("PMBottom")->trigger();
        // A bottom bar on a 1024-high screen stands at y 1024 - 28 = 996 and runs the full width.
        EXPECT_EQ(FWindowsBar->geometry(), QRect(QPoint(1, screen.height() - 28), across));
        // The stay-on-top settings window, the main one, takes the top of the pile.
        const WindowRects cascade = CascadeLayout(QRect(QPoint(0, 0), screen), FWindowsBar->geometry());
        // The cascade's places go to the windows in a different order: the main window gets the
        // Channel1 place, combinations Main, folders A and channel 1 B.
        ExpectPlaced({cascade.Channel1, cascade.Main, cascade.A, cascade.B});

        // Arrangement 2: the bar moves, the windows stay.
        FWindowsBar->SetArrangement(2);
        FMain->move(200, 150);
        EdgeItem("PMRight")->trigger();
        EXPECT_EQ(FWindowsBar->geometry(), QRect(QPoint(screen.width() - 28, 1), down));
        EXPECT_EQ(FMain->frameGeometry().topLeft(), QPoint(200, 150));
        EXPECT_EQ(FWindowsBar->Position(), 4);
    });
    // The edge chosen last is still in the settings file after the run ends, as "4".
    EXPECT_EQ(SettingsValue("WindowsBar", "position"), "4");
}

TEST_F(WindowsBarStationTest, EveryTiledWindowFitsItsShareOfTheStationsScreens)
{
    RunLooking([] {
        // Two screens times four edges give eight layouts, each checked for all four windows.
        for (const QSize screen : {QSize(1280, 1024), QSize(1024, 768)}) {
            for (int edge = 1; edge <= 4; ++edge) {
                // Edges 1 and 2 take a bar across the screen, edges 3 and 4 a bar down it.
                const QSize bar = edge <= 2 ? QSize(screen.width(), 28) : QSize(28, screen.height());
                const WindowRects places = TileLayout(screen, edge, bar);
                const std::pair<QWidget*, QRect> windows[] = {{FMain, places.Main},
                                                              {FCombinations, places.A},
                                                              {FFolders, places.B},
                                                              {FChannel1, places.Channel1}};
                for (const auto& [window, place] : windows) {
                    SCOPED_TRACE(QStringLiteral("%1 on %2x%3, edge %4")
                                     .arg(window->objectName())
                                     .arg(screen.width())
                                     .arg(screen.height())
                                     .arg(edge)
                                     .toStdString());
                    // Beside a bar on the left or right the layout starts at y 1 at full height.
                    if (edge <= 2) {
                        EXPECT_TRUE(QRect(QPoint(0, 0), screen).contains(place));
                    }
                    // The least size a window may take is the larger of its minimum size and its
                    // minimum size hint in each direction; its tiled share must be at least that.
                    const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
                    EXPECT_LE(least.width(), place.width());
                    EXPECT_LE(least.height(), place.height());
                }
            }
        }
    });
}

TEST_F(WindowsBarStationTest, WindowButtonsShowAndHideTheirWindows)
{
    RunLooking([] {
        const std::pair<QToolButton*, QWidget*> toggles[] = {
            {FWindowsBar->BFolders, FFolders},    {FWindowsBar->BCombinations, FCombinations},
            {FWindowsBar->BChannel1, FChannel1},  {FWindowsBar->BClock, FClock},
            {FWindowsBar->BLogo, FLogo},          {FWindowsBar->BMain, FMain},
            {FWindowsBar->BSearch, FSearchFiles},
        };
        // Each button is clicked twice, so its window is checked in both directions starting from
        // whatever state the first showing left it in.
        for (const auto& [button, window] : toggles) {
            SCOPED_TRACE(button->objectName().toStdString());
            const bool shown = window->isVisible();
            button->click();
            EXPECT_EQ(window->isVisible(), !shown);
            button->click();
            EXPECT_EQ(window->isVisible(), shown);
        }

        // A minimised window's button brings it back shown and restored.
        FFolders->showMinimized();
        FWindowsBar->BFolders->click();
        // Lets queued events run before the window's state is read.
        QCoreApplication::processEvents();
        EXPECT_TRUE(FFolders->isVisible());
        EXPECT_FALSE(FFolders->isMinimized());
    });
}

TEST_F(WindowsBarStationTest, MinimizeTakesTheStationDownAndOneRestoreBringsItAllBack)
{
    RunLooking([] {
        const QList<QWidget*> shown{FWindowsBar, FMain, FChannel1, FFolders, FCombinations};
        // The clock is hidden first so the test can check that neither minimising nor restoring
        // shows it again.
        FClock->hide();
        for (QWidget* window : shown)
            ASSERT_TRUE(window->isVisible()) << window->objectName().toStdString();
        // Maximised beforehand, so the restore can be checked to bring the main window back
        // maximised and not merely normal.
        FMain->showMaximized();

        FWindowsBar->BMinimize->click();
        for (QWidget* window : shown)
            EXPECT_TRUE(window->isMinimized()) << window->objectName().toStdString();
        EXPECT_FALSE(FClock->isVisible());
        // The bar keeps a taskbar entry to come back from.
        EXPECT_FALSE(FWindowsBar->windowFlags().testFlag(Qt::Tool));

        // Restoring one window, channel 1, must bring every other shown window back as well.
        FChannel1->showNormal();
        for (QWidget* window : shown)
            EXPECT_FALSE(window->isMinimized()) << window->objectName().toStdString();
        EXPECT_TRUE(FMain->isMaximized());
        EXPECT_FALSE(FClock->isVisible());
    });
}

TEST_F(WindowsBarStationTest, SaveWritesTheSettingsAndCloseAsksToExit)
{
    WriteProgramFile("Sonvelazodu.ini", "[main]\r\nfirstinstall=0\r\n");
    // Answers are used in order: No to the bar's exit question, which must leave the station up,
    // then Yes to the question the later close raises.
    dialogs.ExpectButton(QMessageBox::No);
    dialogs.ExpectButton(QMessageBox::Yes);
    QString savedPosition;
    bool stillUpAfterNo = false;
    RunStation({{"S11",
                 [&] {
                     FWindowsBar->SetPosition(2);
                     FWindowsBar->BSave->click();
                     // "<missing>" is returned only when the key is absent, which makes a save
                     // that wrote nothing easy to tell from a wrong value.
                     savedPosition = platform::IniFile(ProgramFile("Sonvelazodu.ini"))
                                         .ReadString("WindowsBar", "position", "<missing>");
                     FWindowsBar->BClose->click();
                 }},
                {"X2", [&] {
                     // Does nothing unless exactly one question, the one answered No, has been
                     // shown so far.
                     if (dialogs.Shown().size() != 1)
                         return;
                     stillUpAfterNo = FMain->isVisible() && FWindowsBar->isVisible();
                     CloseSettingsWindow();
                 }}});
    EXPECT_EQ(savedPosition, "2");
    // Two questions in all: the bar's close button and then the settings window's close.
    ASSERT_EQ(dialogs.Shown().size(), 2);
    EXPECT_EQ(dialogs.Shown()[0].text, "Ok to exit?");
    EXPECT_TRUE(stillUpAfterNo);
}

TEST_F(WindowsBarStationTest, ReloadsReadThePagesFromTheSettingsAndTheActivePageFromDisk)
{
    ASSERT_TRUE(QDir(folder.Path()).mkpath("jingles"));
    const auto wav = [this](const QString& name) {
        // Writes a 0.2-second 440 Hz sine at 44100 Hz into the jingles folder that the page
        // [Folder0] reads.
        return testing_support::WriteWav(ProgramFile("jingles/" + name), {}, 44100,
                                         testing_support::Sine(440, 0.2, 44100));
    };
    ASSERT_TRUE(wav("one.wav"));
    WriteProgramFile(
        "Sonvelazodu.ini",
        "[main]\r\nfirstinstall=0\r\n[Folder0]\r\nname=JINGLES\r\n[FolderDirs0]\r\njingles=\r\n");
    RunLooking([&] {
        // Folders load in the background, so each count is read only after loading has finished.
        ASSERT_TRUE(QTest::qWaitFor([] { return !FFolders->Loading(); }));
        ASSERT_EQ(FFolders->PageCount(), 1);
        EXPECT_EQ(FFolders->Page(0)->ItemCount(), 1);

        // The active page reads its folders again.
        ASSERT_TRUE(wav("two.wav"));
        FWindowsBar->BReloadFilesInOneFolder->click();
        ASSERT_TRUE(QTest::qWaitFor([] { return !FFolders->Loading(); }));
        EXPECT_EQ(FFolders->Page(0)->ItemCount(), 2);

        // All pages again from the settings file, as it is now.
        platform::IniFile(ProgramFile("Sonvelazodu.ini")).WriteString("Folder1", "name", "NEWS");
        FWindowsBar->BReloadFilesInFolders->click();
        ASSERT_TRUE(QTest::qWaitFor([] { return !FFolders->Loading(); }));
        ASSERT_EQ(FFolders->PageCount(), 2);
        EXPECT_EQ(FFolders->Page(0)->ItemCount(), 2);
        EXPECT_EQ(FFolders->Page(1)->Caption(), "NEWS");
        // The new page is expected to get the same columns as the first page.
        EXPECT_EQ(FFolders->Page(1)->Columns(), FFolders->Page(0)->Columns());
    });
}

TEST_F(WindowsBarStationTest, ASavedEdgeOutsideTheFourDocksAtTheTop)
{
    // Position 7 is none of the four edges, so the bar is expected at the top, as if position were
    // 1.
    WriteProgramFile("Sonvelazodu.ini", "[main]\r\nfirstinstall=0\r\n[WindowsBar]\r\nposition=7\r\n");
    RunLooking([] {
        const QRect top(1, 1, ScreenSize().width(), 28);
        EXPECT_EQ(FWindowsBar->Position(), 1);
        EXPECT_EQ(FWindowsBar->geometry(), top);
        // Setting edge 3 and then main window 0 still leaves the bar at the top, with the main
        // window's top-left at (1, 28), just below the 28-pixel bar.
        FWindowsBar->SetPosition(3);
        FMain->SetMainWindow(0);
        EXPECT_EQ(FWindowsBar->Position(), 1);
        EXPECT_EQ(FWindowsBar->geometry(), top);
        EXPECT_EQ(FMain->frameGeometry().topLeft(), QPoint(1, 28));
    });
}

} // namespace
