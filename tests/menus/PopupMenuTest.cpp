/*
 * Checks TPMPopupMenu through its modal loop. Each test builds a Station, queues steps in a
 * LoopDriver, calls Popup and then checks what Popup left behind. The steps run while Popup is
 * still inside its loop. They send keys and mouse events through helpers such as Key, MouseTo and
 * RootView, and they save what they see into locals, because Popup returns only once the menu has
 * closed. Commands run later from the event loop, so a test must call DeliverQueuedClicks before
 * it reads Station::ran. platform::FakeMonitors, FakeDesktopSettings and FakePointerButtons fix
 * the monitor layout, count beeps, record sounds and set the buttons the server reports.
 */
#include "DialogAnswerer.h"
#include "MenuTestKit.h"
#include "menus/PMItemViewer.h"
#include "menus/PMModalHandler.h"
#include "menus/PMPopupMenu.h"
#include "menus/PMPopupWindow.h"
#include "platform/Messages.h"
#include "platform_gui/DesktopSettings.h"
#include "platform_gui/Monitors.h"
#include "platform_gui/PointerButtons.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

#include <optional>

namespace {

// A station window with a menu of three entries and a submenu.
struct Station {
    // The window is the QObject parent of the menu and of every item, so deleting a Station frees
    // all of them; the freeing test below depends on this.
    QWidget window;
    TPMPopupMenu* menu = new TPMPopupMenu(&window);
    // Members are initialised in the order they are declared, and Add uses window and menu, so
    // play and stop must stay below menu; the root order is then Play, Stop, More.
    TPMItem* play = Add("&Play");
    TPMItem* stop = Add("&Stop");
    TPMSubmenuItem* more = new TPMSubmenuItem(&window);
    TPMItem* inner = new TPMItem(&window);
    QStringList ran;
    // One monitor of 1280x1024 with a second rectangle of 1280x1000; the size tests check popup
    // windows against the full 1280x1024.
    platform::FakeMonitors monitors{{{QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 1000), true}}};

    // More is appended only after Play and Stop exist, so it comes third, and Inner is its only
    // entry; More gets no OnClick here, so tests that need one set it themselves.
    Station()
    {
        more->SetCaption("&More");
        inner->SetCaption("&Inner");
        menu->Items()->AppendItem(more);
        more->AppendItem(inner);
        // Each command appends its caption, ampersand included, so tests compare ran with strings
        // such as "&Play".
        for (TPMCustomItem* item : std::initializer_list<TPMCustomItem*>{play, stop, inner})
            item->OnClick = [this](TPMCustomItem* sender) { ran << sender->Caption(); };
    }
    // Appends at the end, after More, which is how the long-menu test puts its last folder last.
    TPMItem* Add(const QString& caption)
    {
        auto* item = new TPMItem(&window);
        item->SetCaption(caption);
        menu->Items()->AppendItem(item);
        return item;
    }
};

// A window of the program with a button filling it, outside the menus, recording what its button does.
struct OtherWindow {
    QWidget window;
    QPushButton* button = new QPushButton("Other", &window);
    QPoint target;
    QStringList happened;

    OtherWindow()
    {
        window.setGeometry(600, 600, 200, 100);
        button->setGeometry(0, 0, 200, 100);
        window.show();
        // Waits for the window to be exposed before mapToGlobal, so that target is the button's
        // real position on screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The global point for clicks that are sent to the menu window but land outside the menu,
        // on the button.
        target = window.mapToGlobal(QPoint(50, 50));
        // Recording pressed and clicked in order shows whether a replayed click arrived whole, and
        // how many times.
        QObject::connect(button, &QPushButton::pressed, [this] { happened << "pressed"; });
        QObject::connect(button, &QPushButton::clicked, [this] { happened << "clicked"; });
    }
};

} // namespace

TEST(PopupMenu, OnPopupRunsFirstAndEnterRunsTheCommandAfterPopupReturned)
{
    Station station;
    // Minus one means the OnPopup handler never ran.
    int windowsAtPopup = -1;
    station.menu->OnPopup = [&](QObject* sender) {
        // Only the root menu's call counts toward the checks.
        if (sender == station.menu) {
            windowsAtPopup = PopupWindows().size();
            station.stop->SetEnabled(false); // what the handler changes shows
        }
    };
    bool stopShownDisabled = false;
    LoopDriver driver({[&] {
                           // The first step already sees Stop disabled, so OnPopup ran before the
                           // entries were shown.
                           stopShownDisabled = !ViewerOf(RootView(), station.stop)->Item()->Enabled();
                           // Down with nothing selected selects Play, so Return then chooses Play.
                           Key(Qt::Key_Down);
                       },
                       [&] { Key(Qt::Key_Return); }});
    station.menu->Popup(200, 200);
    EXPECT_EQ(windowsAtPopup, 0);
    EXPECT_TRUE(stopShownDisabled);
    // Popup has returned and its windows are gone, yet the command is still queued.
    EXPECT_TRUE(station.ran.isEmpty()); // not yet: it runs from the event loop
    EXPECT_TRUE(PopupWindows().isEmpty());
    DeliverQueuedClicks();
    EXPECT_EQ(station.ran, QStringList{"&Play"});
    EXPECT_FALSE(station.menu->IsOpen());
}

TEST(PopupMenu, AnEmptyMenuStillOpensAWindow)
{
    QWidget owner;
    TPMPopupMenu menu(&owner);
    QSize size;
    LoopDriver driver({[&] {
        // Escape in the same step closes the empty menu so that Popup can return.
        size = RootView()->Window()->size();
        Key(Qt::Key_Escape);
    }});
    menu.Popup(10, 10);
    EXPECT_EQ(size, QSize(29, 28));
}

TEST(PopupMenu, TheOpeningReleaseKeepsTheMenuAndASecondReleaseOutsideClosesIt)
{
    Station station;
    bool openAfterFirst = false;
    const QPoint outside(900, 900);
    LoopDriver driver(
        {[&] { MouseTo(RootView()->Window(), outside, QEvent::MouseButtonRelease, Qt::RightButton); },
         [&] {
             openAfterFirst = TPMModalHandler::Current() != nullptr;
             // A second release outside closes the menu and runs no command.
             MouseTo(RootView()->Window(), outside, QEvent::MouseButtonRelease, Qt::RightButton);
         }});
    station.menu->Popup(100, 100);
    EXPECT_TRUE(openAfterFirst);
    EXPECT_TRUE(PopupWindows().isEmpty());
    DeliverQueuedClicks();
    EXPECT_TRUE(station.ran.isEmpty());
}

TEST(PopupMenu, AClickOnAnEntryRunsItsCommandOnce)
{
    Station station;
    LoopDriver driver({[&] {
        TPMView* root = RootView();
        const QPoint at = CentreOnScreen(root, station.stop);
        // Moving there first puts Stop under the pointer before the press.
        MouseTo(root->Window(), at);
        MouseTo(root->Window(), at, QEvent::MouseButtonPress, Qt::LeftButton);
        MouseTo(root->Window(), at, QEvent::MouseButtonRelease, Qt::LeftButton);
    }});
    station.menu->Popup(100, 100);
    DeliverQueuedClicks();
    // A second delivery would show a command queued twice; ran must still hold exactly one entry.
    DeliverQueuedClicks();
    EXPECT_EQ(station.ran, QStringList{"&Stop"});
}

TEST(PopupMenu, AClickOutsideClosesTheMenuAndStillReachesItsTarget)
{
    Station station;
    OtherWindow other;
    LoopDriver driver({[&] {
        // Press and release in one batch, before the loop could return between them.
        MouseTo(RootView()->Window(), other.target, QEvent::MouseButtonPress, Qt::LeftButton);
        MouseTo(RootView()->Window(), other.target, QEvent::MouseButtonRelease, Qt::LeftButton);
    }});
    station.menu->Popup(100, 100);
    // The press outside ends the menu, and the replayed press and release are only posted, so the
    // button has not reacted yet.
    EXPECT_TRUE(other.happened.isEmpty());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(other.happened, QStringList({"pressed", "clicked"}));
    DeliverQueuedClicks();
    EXPECT_TRUE(station.ran.isEmpty());
}

TEST(PopupMenu, TheReleaseOfAClickOutsideReachesItsTargetExactlyOnce)
{
    // What happens to the release after the menu has gone, the press alone having ended it.
    enum Late { ReleaseAtTargetFirst, ReleaseAtTarget, ReleaseAtAnotherWindow, NewClickAtTarget };
    // The values FakePointerButtons can report once the grab is gone: up means the button was
    // already released, down means its release is still to come.
    const Qt::MouseButtons up = Qt::NoButton;
    const Qt::MouseButtons down = Qt::LeftButton;
    // Every case expects the menu to close first, then one replayed press and one click.
    const QStringList once{"closed", "pressed", "clicked"};
    const struct {
        const char* name;
        std::optional<Qt::MouseButtons> serverButtons; // what the X server says once the grab is gone
        std::vector<Late> late;
        QStringList expected;
    } cases[] = {
        {"released onto the freed popup and dropped", up, {}, once},
        {"dropped, then a new click", up, {NewClickAtTarget}, once + QStringList{"pressed", "clicked"}},
        {"released before the grab went, read at the target later", up, {ReleaseAtTarget}, once},
        {"released before the grab went, read before the replay", up, {ReleaseAtTargetFirst}, once},
        {"released at the target after the menu", down, {ReleaseAtTarget}, once},
        {"released onto another window of ours", down, {ReleaseAtAnotherWindow}, once},
        {"at the target before the replayed press, no X server", std::nullopt, {ReleaseAtTargetFirst}, once},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Station station;
        OtherWindow other;
        // Closed writes into the same list as the button, so the order of closing against the
        // replay is checked.
        QObject::connect(station.menu, &TPMPopupMenu::Closed, [&] { other.happened << "closed"; });
        // At 900,100 this window is away from both the menu and the target, so a release there
        // must not count as a click.
        QWidget stray; // a window of the program under the pointer when the button went up
        stray.setGeometry(900, 100, 100, 100);
        stray.show();
        // With up and no late release, the click still completes, so closing the menu must supply
        // the button's release itself.
        platform::FakePointerButtons server(c.serverButtons);
        LoopDriver driver(
            {[&] { MouseTo(RootView()->Window(), other.target, QEvent::MouseButtonPress, Qt::LeftButton); }});
        station.menu->Popup(100, 100);
        // Sends the release at the target point to the given window's handle, as if that window
        // had received it.
        auto release = [&](QWidget* window) {
            MouseTo(window->windowHandle(), other.target, QEvent::MouseButtonRelease, Qt::LeftButton);
        };
        // ReleaseAtTargetFirst arrives before the first flush, ahead of the posted replayed press.
        for (const Late late : c.late)
            if (late == ReleaseAtTargetFirst)
                release(&other.window);
        // Delivers the posted replay: the close, the press and, where it is needed, the release.
        QCoreApplication::sendPostedEvents();
        // The remaining late events each come after the replay and are flushed one by one.
        for (const Late late : c.late) {
            if (late == ReleaseAtTarget)
                release(&other.window);
            if (late == ReleaseAtAnotherWindow)
                release(&stray);
            if (late == NewClickAtTarget) {
                MouseTo(other.window.windowHandle(), other.target, QEvent::MouseButtonPress, Qt::LeftButton);
                release(&other.window);
            }
            QCoreApplication::sendPostedEvents();
        }
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(other.happened, c.expected);
        // A press without a matching release would leave the button down.
        EXPECT_FALSE(other.button->isDown());
    }
}

TEST(PopupMenu, KeysAndCharacters)
{
    Station station;
    platform::FakeDesktopSettings settings;
    QString selectedAfterS;
    // z matches no entry and space selects nothing, and each one beeps, which gives the expected
    // two beeps.
    LoopDriver driver({[&] { Key(Qt::Key_Z, "z"); }, [&] { Key(Qt::Key_Space, " "); },
                       [&] {
                           // Only &More starts with m, so a single key opens its submenu.
                           Key(Qt::Key_M, "m"); // unique: opens the submenu with its first entry
                       },
                       [&] {
                           TPMView* submenu = RootView()->OpenSubmenuView();
                           selectedAfterS = submenu != nullptr && submenu->Selected() != nullptr
                                                ? submenu->Selected()->Item()->Caption()
                                                : QString();
                           // Alt closes the whole chain of menus.
                           Key(Qt::Key_Alt);
                       }});
    station.menu->Popup(100, 100);
    EXPECT_EQ(settings.beeps, 2);
    EXPECT_EQ(selectedAfterS, "&Inner");
    EXPECT_TRUE(PopupWindows().isEmpty());
}

TEST(PopupMenu, PostedMessagesAreDeliveredWhileTheMenuIsOpen)
{
    Station station;
    class Receiver : public QObject {
    public:
        int received = 0;
        bool event(QEvent* event) override
        {
            // Only messages that platform::AsMessage recognises are counted and accepted; every
            // other event goes to QObject.
            if (platform::AsMessage(event) != nullptr) {
                ++received;
                return true;
            }
            return QObject::event(event);
        }
    } receiver;
    platform::RegisterWindow(&receiver, "TMenuTestReceiver");
    int receivedWhileOpen = 0;
    // The message is posted in one step and counted in the next, so it was delivered by the menu's
    // own loop.
    LoopDriver driver({[&] { platform::PostMessage(&receiver, platform::WM_PLAYNEXT); },
                       [&] {
                           receivedWhileOpen = receiver.received;
                           Key(Qt::Key_Escape);
                       }});
    station.menu->Popup(100, 100);
    EXPECT_EQ(receivedWhileOpen, 1);
}

TEST(PopupMenu, AFailingHandlerInsideTheLoopPassesOutAfterTheCleanup)
{
    Station station;
    // Selecting Play through Down throws inside the loop.
    station.play->OnSelect = [](TPMCustomItem*, TPMItemViewer*, bool selecting) {
        if (selecting)
            throw std::runtime_error("Playlist unreadable");
    };
    LoopDriver driver({[&] { Key(Qt::Key_Down); }});
    // The exception leaves Popup only after the windows, the modal handler, the override cursor
    // and the open state have all been cleared.
    EXPECT_THROW(station.menu->Popup(100, 100), std::runtime_error);
    EXPECT_TRUE(PopupWindows().isEmpty());
    EXPECT_EQ(TPMModalHandler::Current(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(station.menu->IsOpen());
}

TEST(PopupMenu, AHandlerFreeingTheMenuOrItsWindowEndsTheMenuWithoutACommand)
{
    for (const bool ownerToo : {false, true}) {
        auto* station = new Station;
        // QPointer becomes null when the menu is deleted, whether by itself or together with its
        // owner window.
        QPointer<TPMPopupMenu> menu(station->menu);
        // End selects More, and Right opens it, which runs this OnClick while the menu is still
        // inside its loop.
        station->more->OnClick = [&](TPMCustomItem*) {
            if (ownerToo)
                delete station;
            else
                delete menu.data();
        };
        LoopDriver driver({[&] { Key(Qt::Key_End); }, [&] { Key(Qt::Key_Right); }});
        menu->Popup(100, 100);
        EXPECT_TRUE(menu.isNull());
        EXPECT_TRUE(PopupWindows().isEmpty());
        EXPECT_EQ(TPMModalHandler::Current(), nullptr);
        // If the handler deleted the whole station, it is already gone; otherwise the station is
        // freed here.
        if (!ownerToo)
            delete station;
    }
}

TEST(PopupMenu, AModalBoxFromAHandlerTakesItsInputAndTheMenuCloses)
{
    Station station;
    bool boxGotKey = false;
    bool captureReleased = false;
    station.more->OnClick = [&](TPMCustomItem*) {
        QDialog dialog;
        // Runs inside dialog.exec's own loop, while the menu is still open beneath the dialog.
        QTimer::singleShot(0, &dialog, [&] {
            // The modal handler must have let go of input capture, or the dialog would not receive
            // the key.
            captureReleased = !TPMModalHandler::Current()->HasCapture();
            QTest::keyClick(&dialog, Qt::Key_Escape); // reaches the dialog, which closes
            boxGotKey = dialog.result() == QDialog::Rejected && !dialog.isVisible();
        });
        dialog.exec();
    };
    LoopDriver driver({[&] { Key(Qt::Key_End); }, [&] { Key(Qt::Key_Right); }});
    station.menu->Popup(100, 100);
    EXPECT_TRUE(captureReleased);
    EXPECT_TRUE(boxGotKey);
    EXPECT_TRUE(PopupWindows().isEmpty());
    DeliverQueuedClicks();
    // Opening More through a dialog runs no command.
    EXPECT_TRUE(station.ran.isEmpty());
}

TEST(PopupMenu, PopupWhileAMenuIsOpenOpensNothing)
{
    Station station;
    Station second;
    int windowsDuringSecond = -1;
    LoopDriver driver({[&] {
                           // A second Popup while a menu is open returns at once, so the step goes
                           // on and counts only the first window.
                           second.menu->Popup(300, 300);
                           windowsDuringSecond = PopupWindows().size();
                       },
                       [&] { Key(Qt::Key_Escape); }});
    station.menu->Popup(100, 100);
    EXPECT_EQ(windowsDuringSecond, 1);
}

TEST(PopupMenu, TrackButtonAndHeldButtons)
{
    Station station;
    // With the left button tracking, right-button releases are not the opening release nor a
    // closing one.
    station.menu->TrackButton = Qt::LeftButton;
    bool openAfterRightRelease = false;
    LoopDriver driver(
        {[&] {
             // Right-button events leave the menu alone with the left button tracking.
             const QPoint outside(900, 900);
             MouseTo(RootView()->Window(), outside, QEvent::MouseButtonRelease, Qt::RightButton);
             MouseTo(RootView()->Window(), outside, QEvent::MouseButtonRelease, Qt::RightButton);
             // Unlike the default case, where the second release closes the menu, this menu stays
             // open.
             openAfterRightRelease = TPMModalHandler::Current() != nullptr;
         },
         [&] { Key(Qt::Key_Escape); }});
    station.menu->Popup(100, 100);
    EXPECT_TRUE(openAfterRightRelease);
}

TEST(PopupMenu, QuittingWhileOpenRunsNoCommand)
{
    Station station;
    // Down selects Play, so a command would be queued if quitting chose it.
    LoopDriver driver({[&] { Key(Qt::Key_Down); }, [&] { QCoreApplication::exit(0); }});
    station.menu->Popup(100, 100);
    EXPECT_TRUE(PopupWindows().isEmpty());
    DeliverQueuedClicks();
    EXPECT_TRUE(station.ran.isEmpty());
    // Let the application's own loop see the exit, so later nested loops run again.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

TEST(PopupMenu, ACommandPlaysItsSoundBeforeItRuns)
{
    Station station;
    platform::FakeDesktopSettings settings;
    // For a popup after the first, MenuPopup is already in played when the first step runs.
    FirstPopupShown() = true; // a later popup: its sound starts before it shows
    QStringList order;
    station.play->OnClick = [&](TPMCustomItem*) { order << "command"; };
    LoopDriver driver({[&] {
                           // Takes the sounds played while the menu opened, which here is
                           // MenuPopup alone.
                           order = settings.played;
                           Key(Qt::Key_Down);
                       },
                       [&] { Key(Qt::Key_Return); }});
    station.menu->Popup(100, 100);
    // mid(1) skips MenuPopup, which was already taken, leaving the MenuCommand sound that played
    // before Popup returned.
    order << settings.played.mid(1);
    // The command itself runs only now, after its sound.
    DeliverQueuedClicks();
    EXPECT_EQ(order, QStringList({"MenuPopup", "MenuCommand", "command"}));
}

TEST(PopupMenu, AFailingHandlerOfAControlsMenuShowsOneErrorBoxAndTheProgramGoesOn)
{
    Station station;
    auto* list = new QWidget(&station.window);
    list->setGeometry(0, 0, 200, 200);
    // Attaching lets a context-menu event on the list open the menu.
    station.menu->AttachTo(list);
    station.play->OnSelect = [](TPMCustomItem*, TPMItemViewer*, bool selecting) {
        if (selecting)
            throw std::runtime_error("Playlist unreadable");
    };
    ScriptedDialogAnswerer dialogs;
    // The answerer presses Ok on the error box so that handling the event can finish.
    dialogs.ExpectButton(QMessageBox::Ok);
    LoopDriver driver({[&] { Key(Qt::Key_Down); }});
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(20, 20), QPoint(120, 120));
    // The exception is caught during context-menu handling, and the event still counts as handled.
    EXPECT_TRUE(QApplication::sendEvent(list, &request));
    // A single box shows the exception text as a critical error.
    ASSERT_EQ(dialogs.Shown().size(), 1);
    EXPECT_EQ(dialogs.Shown()[0].text, "Playlist unreadable");
    EXPECT_EQ(dialogs.Shown()[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(PopupWindows().isEmpty());
    EXPECT_FALSE(station.menu->IsOpen());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(PopupMenu, TheFirstPopupPaintsBeforeItsSoundAndLaterOnesStartItFirst)
{
    // Appends each sound name to the recorder's list, so that sounds and paints share one order.
    struct OrderedSettings : platform::FakeDesktopSettings {
        QStringList* order = nullptr;
        void PlaySound(const QString& eventName) override
        {
            *order << eventName;
            FakeDesktopSettings::PlaySound(eventName);
        }
    } settings;
    struct PaintRecorder : QObject {
        QStringList order;
        bool eventFilter(QObject* receiver, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && qobject_cast<TPMPopupWindow*>(receiver) != nullptr &&
                (order.isEmpty() || order.last() != "paint"))
                order << "paint";
            return false;
        }
    } recorder;
    settings.order = &recorder.order;
    qApp->installEventFilter(&recorder);
    Station station;
    // The flag is reset so that the first Popup behaves like a process's first menu.
    FirstPopupShown() = false; // as in a process that has shown no menu yet
    QStringList first;
    for (int popup = 0; popup < 2; ++popup) {
        recorder.order.clear();
        LoopDriver driver({[&] { Key(Qt::Key_Escape); }});
        station.menu->Popup(100, 100);
        if (popup == 0)
            first = recorder.order;
    }
    qApp->removeEventFilter(&recorder);
    EXPECT_EQ(first, QStringList({"paint", "MenuPopup"}));
    ASSERT_FALSE(recorder.order.isEmpty());
    // After the loop the recorder holds the second popup's order, whose sound must come first.
    EXPECT_EQ(recorder.order.first(), "MenuPopup");
}

TEST(PopupMenu, AMenuOfFiveThousandEntriesScrollsInsideTheMonitor)
{
    Station station;
    TPMItem* last = nullptr;
    // Added with Add, the folders come after Play, Stop and More, so the last one is the menu's
    // final entry.
    for (int i = 0; i < 5000; ++i)
        last = station.Add(QString("Folder %1").arg(i));
    QRect bounds;
    bool arrowsAtTop[2] = {};
    bool arrowsAtEnd[2] = {};
    QString selectedAtEnd;
    LoopDriver driver({[&] {
                           TPMView* root = RootView();
                           bounds = root->Window()->geometry();
                           // At the top only the down arrow shows, and after End only the up arrow
                           // shows, while the window stays inside the monitor.
                           arrowsAtTop[0] = root->ShowUpArrow();
                           arrowsAtTop[1] = root->ShowDownArrow();
                           Key(Qt::Key_End);
                       },
                       [&] {
                           TPMView* root = RootView();
                           arrowsAtEnd[0] = root->ShowUpArrow();
                           arrowsAtEnd[1] = root->ShowDownArrow();
                           selectedAtEnd =
                               root->Selected() != nullptr ? root->Selected()->Item()->Caption() : QString();
                           Key(Qt::Key_Escape);
                       }});
    station.menu->Popup(100, 100);
    EXPECT_TRUE(QRect(0, 0, 1280, 1024).contains(bounds))
        << bounds.x() << "," << bounds.y() << " " << bounds.width() << "x" << bounds.height();
    EXPECT_FALSE(arrowsAtTop[0]);
    EXPECT_TRUE(arrowsAtTop[1]);
    EXPECT_TRUE(arrowsAtEnd[0]);
    EXPECT_FALSE(arrowsAtEnd[1]);
    EXPECT_EQ(selectedAtEnd, last->Caption());
}

TEST(PopupMenu, AChainOfThirtySubmenusOpenedWithRightClosesWithAlt)
{
    Station station;
    TPMCustomItem* parent = station.menu->Items();
    for (int depth = 0; depth < 30; ++depth) {
        auto* submenu = new TPMSubmenuItem(&station.window);
        submenu->SetCaption(QString("Level %1").arg(depth));
        // Inserting at index 0 makes each level the first entry of the level above it; in the root
        // it comes before Play.
        parent->InsertItem(0, submenu);
        parent = submenu;
    }
    auto* leaf = new TPMItem(&station.window);
    leaf->SetCaption("Leaf");
    parent->AppendItem(leaf);
    // Down selects Level 0, and each Right opens the selected submenu and selects its first entry.
    std::vector<std::function<void()>> steps{[] { Key(Qt::Key_Down); }};
    for (int depth = 0; depth < 30; ++depth)
        steps.push_back([] { Key(Qt::Key_Right); });
    int windowsOpen = 0;
    QString innermostSelected;
    steps.push_back([&] {
        // The root plus thirty submenus gives 31 windows, and the innermost one holds only Leaf.
        windowsOpen = PopupWindows().size();
        TPMView* innermost = InnermostView(RootView());
        innermostSelected = innermost->Selected() != nullptr ? innermost->Selected()->Item()->Caption() : "";
        for (TPMPopupWindow* window : PopupWindows())
            EXPECT_TRUE(QRect(0, 0, 1280, 1024).contains(window->geometry()));
        // Alt closes all 31 levels without running a command.
        Key(Qt::Key_Alt);
    });
    LoopDriver driver(std::move(steps));
    station.menu->Popup(100, 100);
    EXPECT_EQ(windowsOpen, 31);
    EXPECT_EQ(innermostSelected, "Leaf");
    EXPECT_TRUE(PopupWindows().isEmpty());
    DeliverQueuedClicks();
    EXPECT_TRUE(station.ran.isEmpty());
}

TEST(PopupMenu, APaintAfterTheMenuWasFreedDoesNotPaintWithinItself)
{
    Station station;
    // Static because a capturing lambda cannot be passed to qInstallMessageHandler as a function
    // pointer.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { warnings << message; });
    TPMPopupMenu* menu = station.menu;
    LoopDriver driver({[&] {
        // Deleting the menu leaves its window empty, and waiting lets that window paint before
        // Popup has finished.
        delete menu; // a handler freed it: the emptied window paints before the menu has gone
        QTest::qWait(20);
    }});
    menu->Popup(100, 100);
    // The previous handler is restored before any checks run, so a failing check does not leave
    // warnings going to the list.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(PopupWindows().isEmpty());
    EXPECT_TRUE(warnings.filter("Recursive repaint").isEmpty()) << warnings.join(u'\n').toStdString();
}

TEST(PopupMenu, AnEntryThatAsksForHintsShowsItsHintOverItself)
{
    Station station;
    // The part before the bar is shown as the tooltip, and the part after it becomes the handler's
    // HintText.
    station.play->SetHint("Plays the next entry|Starts the channel");
    station.play->SetOptions(tboShowHint);
    // Stop has a hint but not tboShowHint, so resting on it must show no tip.
    station.stop->SetHint("Stops the channel"); // asks for none
    const int delay = QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
    const auto hintAfterRest = [&](TPMCustomItem* item) {
        MouseTo(RootView()->Window(), CentreOnScreen(RootView(), item));
        // Waits past the style's tooltip wake-up delay so that a tip, if one is due, has appeared.
        QTest::qWait(delay + 200);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QString overPlay;
    QString applicationHint;
    bool hiddenByKey = false;
    // Starting at a question mark shows whether the second step ran at all.
    QString overStop = "?";
    LoopDriver driver({[&] {
                           overPlay = hintAfterRest(station.play);
                           applicationHint = TPMModalHandler::Current()->HintText();
                           Key(Qt::Key_Down);
                           // The tip fades out, later on a busy machine.
                           hiddenByKey = QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000);
                       },
                       [&] {
                           overStop = hintAfterRest(station.stop);
                           Key(Qt::Key_Escape);
                       }});
    station.menu->Popup(100, 100);
    EXPECT_EQ(overPlay, "Plays the next entry");
    EXPECT_EQ(applicationHint, "Starts the channel");
    EXPECT_TRUE(hiddenByKey);
    EXPECT_EQ(overStop, "");
    EXPECT_FALSE(QToolTip::isVisible());
}
