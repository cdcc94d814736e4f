// A skinned window as the operator meets it: its frame's pixels and shape, the caption's mouse and keys,
// and the caption buttons' actions.
#include "skin/WindowSkinner.h"
#include "LogLines.h"
#include "SkinKit.h"
#include "platform/Messages.h"
#include "platform_gui/WindowStates.h"
#include "platform_gui/WorkArea.h"
#include "skin/SkinManager.h"
#include "skinbuilder/HostileSkins.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Records its closes (which it refuses) and the caption actions posted to it.
struct Window : PlainWindow {
    // Counts every closeEvent; each close is ignored, so one window can take several closes in a
    // row and the count shows how many arrived.
    int closes = 0;
    // The WParam of each WM_SKINCAPTIONACTION message that reaches the window, in the order the
    // messages arrive.
    QList<int> actions;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closes;
        event->ignore();
    }
    // Takes only platform message events whose Msg is WM_SKINCAPTIONACTION, records their WParam
    // and returns true so they go no further; every other event goes to QWidget::event.
    bool event(QEvent* event) override
    {
        if (platform::MessageEvent* message = platform::AsMessage(event);
            message && message->Msg() == platform::WM_SKINCAPTIONACTION) {
            actions.append(static_cast<int>(message->WParamValue()));
            return true;
        }
        return QWidget::event(event);
    }
};

// The fixture's caption buttons sit at X from the right: close 22, maximise 40, minimise 58.
QPoint CloseButton(const QWidget& window)
{
    // The close button's top-left sits 22 from the right edge and 5 down; adding 8 to each lands
    // inside it, so a 300-wide window gives (286, 13).
    return {window.width() - 22 + 8, 5 + 8};
}

} // namespace

TEST(WindowSkinner, FrameCellFollowsActivation)
{
    SkinKit kit;
    Window a;
    Window b;
    SkinKit::ShowActive(&a);
    // The skin is loaded while a is already shown, so a is skinned by the load itself and not at
    // its show.
    kit.Load(kit.Write(skinbuilder::StandardFixture()));
    b.show();
    // a is made active again after b is shown, so the grab below shows a's frame as the active
    // window.
    SkinKit::ShowActive(&a);
    const QPoint leftBorder(2, a.height() / 2);
    QImage picture = a.grab().toImage();
    EXPECT_EQ(ObjectAt(picture, leftBorder), LeftId);
    // Cell 1 of a border is what the active window shows.
    EXPECT_EQ(CellAt(picture, leftBorder), 1);
    EXPECT_EQ(ObjectAt(picture, QPoint(a.width() / 2, 3)), TopId);
    EXPECT_EQ(ObjectAt(picture, QPoint(a.width() - 3, a.height() / 2)), RightId);
    EXPECT_EQ(ObjectAt(picture, QPoint(a.width() / 2, a.height() - 2)), BottomId);

    SkinKit::ShowActive(&b);
    picture = a.grab().toImage();
    // With b active, a's borders switch to cell 2, both the left and the bottom one.
    EXPECT_EQ(CellAt(picture, leftBorder), 2);
    EXPECT_EQ(CellAt(picture, QPoint(a.width() / 2, a.height() - 2)), 2);
}

TEST(WindowSkinner, TransparentBordersShapeTheWindowAndOpaqueOnesDoNot)
{
    SkinKit kit;
    Window window;
    SkinKit::ShowActive(&window);
    kit.Load(kit.Write(skinbuilder::StandardFixture()));
    TWndSkinForm* skinner = SkinKit::SkinnerOf(&window);
    ASSERT_NE(skinner, nullptr);
    // The fixture's Left border has magenta outer corners; its other pixels and the client stay.
    EXPECT_FALSE(window.mask().contains(QPoint(0, 0)));
    EXPECT_FALSE(window.mask().contains(QPoint(0, window.height() - 1)));
    EXPECT_TRUE(window.mask().contains(QPoint(1, 0)));
    EXPECT_TRUE(window.mask().contains(QPoint(3, 100)));
    EXPECT_TRUE(window.mask().contains(QPoint(150, 100)));

    // The same skin with all four borders marked not transparent; this is the only difference from
    // the skin loaded above.
    skinbuilder::SkinFixture opaque = skinbuilder::StandardFixture();
    for (const char* key : {"LeftTrans", "RightTrans", "TopTrans", "BottomTrans"})
        opaque.SetKey("Personality", key, "0");
    kit.SetSkinFile(kit.Write(opaque, "opaque.skn"));
    // The skin file change takes effect only once the kit's pending work runs.
    kit.RunPending();
    // An empty mask means no shape is set, so the whole rectangle of the window shows.
    EXPECT_TRUE(window.mask().isEmpty());
}

TEST(WindowSkinner, AShapeOfTooManyRectanglesLeavesThePlainRectangleAndSaysSoOncePerSkin)
{
    LogLines log;
    SkinKit kit;
    Window a;
    Window b;
    SkinKit::ShowActive(&a);
    b.show();
    // Borders striped at 128 by 200 make a shape of more rectangles than the limit, so every
    // window falls back to the plain rectangle.
    const QString striped = kit.WriteBytes(skinbuilder::StripedBordersPackage({128, 200}), "striped.skn");
    kit.Load(striped);
    // A resize computes the shape again and is refused again, and that must not add a second log
    // line for the same skin.
    a.resize(a.width() + 10, a.height() + 20);
    for (const Window* window : {&a, &b}) {
        ASSERT_NE(SkinKit::SkinnerOf(window), nullptr);
        EXPECT_TRUE(window->mask().isEmpty());
    }
    // One log line for the skin, not one for each of the two windows.
    EXPECT_EQ(log.Count("striped.skn"), 1);

    // Switching to a skin that shapes well gives a mask back; switching to the striped skin again
    // counts as a new load, so its log line comes a second time.
    kit.SetSkinFile(kit.Write(skinbuilder::StandardFixture()));
    kit.RunPending();
    EXPECT_FALSE(a.mask().isEmpty());
    kit.SetSkinFile(striped);
    kit.RunPending();
    EXPECT_TRUE(a.mask().isEmpty());
    EXPECT_EQ(log.Count("striped.skn"), 2);
}

TEST(WindowSkinner, CaptionDoubleClickMaximisesAndRestores)
{
    SkinKit kit;
    Window window;
    SkinKit::ShowActive(&window);
    kit.Load(kit.Write(skinbuilder::StandardFixture()));
    const QPoint caption(120, 12);
    QTest::mouseDClick(&window, Qt::LeftButton, {}, caption);
    EXPECT_TRUE(window.windowState().testFlag(Qt::WindowMaximized));
    QTest::mouseDClick(&window, Qt::LeftButton, {}, caption);
    EXPECT_FALSE(window.windowState().testFlag(Qt::WindowMaximized));
}

TEST(WindowSkinner, WithoutAWindowManagerTheSkinnedFrameMaximisesMinimisesAndRestoresItself)
{
    // The fake reports no window manager, so the skinned frame itself has to maximise, minimise
    // and restore the window.
    const platform::FakeWindowManager bare(false);
    // Each road to maximise and back: the caption button, the window menu, a caption double-click.
    const auto maximiseButton = [](Window& window) {
        // The maximise button sits 40 from the right; a second click on it restores.
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(window.width() - 40 + 8, 13));
    };
    const auto chooseInMenu = [](Window& window, const QString& text) {
        TWndSkinForm* skinner = SkinKit::SkinnerOf(&window);
        skinner->WindowMenuAt(window.mapToGlobal(QPoint(120, 12)));
        for (QAction* action : skinner->WindowMenu()->actions())
            if (action->text() == text)
                action->trigger();
        skinner->WindowMenu()->hide();
        // Menu commands run only once the menu is done, as queued calls, so these are delivered
        // before the result is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    };
    struct Road {
        const char* name;
        std::function<void(Window&)> maximise;
        std::function<void(Window&)> restore;
    };
    const Road roads[] = {
        {"button", maximiseButton, maximiseButton},
        {"menu", [&](Window& w) { chooseInMenu(w, "Ma&ximize"); },
         [&](Window& w) { chooseInMenu(w, "&Restore"); }},
        {"double-click", [](Window& w) { QTest::mouseDClick(&w, Qt::LeftButton, {}, QPoint(120, 12)); },
         [](Window& w) { QTest::mouseDClick(&w, Qt::LeftButton, {}, QPoint(120, 12)); }},
    };
    // A bar docked along the top, as the windows bar is: a maximised window keeps out of its strip.
    QWidget bar(nullptr, Qt::FramelessWindowHint);
    bar.setProperty("Tag", 99); // left unskinned
    // Marked as a docked bar, its strip is left out of the area a maximised window fills.
    platform::MarkDockedBar(&bar);
    const QRect available = bar.screen()->availableGeometry();
    bar.setGeometry(available.left(), available.top(), available.width(), 28);
    bar.show();
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // Each road gets a fresh kit and window, so nothing from the road before carries over.
        SkinKit kit;
        Window window;
        kit.ShowSkinned(window);
        const QRect before = window.geometry();
        road.maximise(window);
        EXPECT_TRUE(window.isMaximized());
        // The bar takes the top 28 pixels, so an available area of (0, 0, 1920, 1080) gives a
        // maximised geometry of (0, 28, 1920, 1052).
        EXPECT_EQ(window.geometry(), available.adjusted(0, 28, 0, 0));
        road.restore(window);
        EXPECT_FALSE(window.isMaximized());
        // Restore returns exactly to the geometry from before the maximise.
        EXPECT_EQ(window.geometry(), before);
    }

    // Minimised, the window is only hidden (nothing would take a minimised state off it) until it is
    // shown again (as the windows bar's button does).
    SkinKit kit;
    Window window;
    kit.ShowSkinned(window);
    const QRect before = window.geometry();
    // The minimise button sits 58 from the right.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(window.width() - 58 + 8, 13));
    EXPECT_FALSE(window.isVisible());
    window.show();
    EXPECT_TRUE(window.isVisible());
    // Shown again, the window is not in a minimised state and keeps its old geometry.
    EXPECT_FALSE(window.isMinimized());
    EXPECT_EQ(window.geometry(), before);
}

TEST(WindowSkinner, CaptionButtonsCloseMaximiseAndPostTheirOwnActions)
{
    SkinKit kit;
    Window window;
    SkinKit::ShowActive(&window);
    skinbuilder::SkinFixture fixture = skinbuilder::StandardFixture();
    // With an Action of its own, the minimise button no longer minimises; it posts the action to
    // the window instead.
    fixture.SetKey("ButtonMin", "Action", "50"); // an Action of the skin's own
    kit.Load(kit.Write(fixture));
    QTest::mouseClick(&window, Qt::LeftButton, {}, CloseButton(window));
    // The close runs as a queued call, so it counts only after this delivery.
    QCoreApplication::sendPostedEvents(&window, QEvent::MetaCall);
    EXPECT_EQ(window.closes, 1);
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(window.width() - 58 + 8, 13));
    // The caption action comes as a posted message event, and this delivers it to Window::event.
    QCoreApplication::sendPostedEvents(&window);
    EXPECT_EQ(window.actions, QList<int>{50});
    // The maximise button still does its standard action.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(window.width() - 40 + 8, 13));
    EXPECT_TRUE(window.windowState().testFlag(Qt::WindowMaximized));
}

TEST(WindowSkinner, DraggingTheCaptionMovesTheWindowWhenTheWindowSystemDoesNot)
{
    SkinKit kit;
    Window window;
    SkinKit::ShowActive(&window);
    kit.Load(kit.Write(skinbuilder::StandardFixture()));
    const QPoint start = window.pos();
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(120, 12));
    QTest::mouseMove(&window, QPoint(150, 40));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(150, 40));
    // The press at (120, 12) and the release at (150, 40) are 30 and 28 apart, and the window
    // moves by exactly that.
    EXPECT_EQ(window.pos(), start + QPoint(30, 28));
}

TEST(WindowSkinner, ChildrenPlacedByHandMoveIntoTheClientAreaAndBack)
{
    SkinKit kit;
    Window window;
    auto* child = new QLabel("at 0,0", &window);
    child->move(0, 0);
    SkinKit::ShowActive(&window);
    kit.Load(kit.Write(skinbuilder::StandardFixture()));
    // The client area starts at (6, 24), so a child placed at 0, 0 by hand is moved by that
    // offset.
    EXPECT_EQ(child->pos(), QPoint(6, 24));
    kit.data->SetActive(false);
    kit.RunPending();
    // With skinning turned off and the pending work run, the child goes back to where it was
    // placed.
    EXPECT_EQ(child->pos(), QPoint(0, 0));
}

TEST(WindowSkinner, ALaidOutWindowKeepsItsLayoutInTheClientArea)
{
    SkinKit kit;
    Window window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* child = new QLabel("laid out");
    layout->addWidget(child);
    SkinKit::ShowActive(&window);
    kit.Load(kit.Write(skinbuilder::StandardFixture()));
    // The layout applies its new geometry only when its posted layout request is handled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The zero-margin layout fills the client area, which starts at the frame's offset and is 300
    // by 200.
    EXPECT_EQ(child->geometry(), QRect(6, 24, 300, 200));
}

// A box sized by its text, a message box or an input box (the channel's "Combination"), shows its whole
// title.
TEST(WindowSkinner, ABoxSizedByItsTextIsAtLeastAsWideAsItsTitle)
{
    SkinKit kit;
    Window running;
    SkinKit::ShowActive(&running);
    kit.Load(kit.Write(skinbuilder::StandardFixture()));
    // Thirty W's make a title far wider than either box's own text.
    const QString title(30, QLatin1Char('W'));
    const std::pair<const char*, std::function<QDialog*()>> boxes[] = {
        {"a message box", [&] { return new QMessageBox(QMessageBox::Information, title, "Short"); }},
        {"an input box",
         [&] {
             auto* box = new QInputDialog;
             box->setWindowTitle(title);
             box->setLabelText("Name");
             return box;
         }},
    };
    for (const auto& [what, make] : boxes) {
        SCOPED_TRACE(what);
        // Each box is deleted at the end of its pass.
        const std::unique_ptr<QDialog> box(make());
        box->show();
        ASSERT_NE(SkinKit::SkinnerOf(box.get()), nullptr);
        QCoreApplication::sendPostedEvents(); // the skinner's start, after the box sized itself
        // The fixture's title starts 24 pixels in and keeps 70 clear on the right.
        const int titleWidth =
            QFontMetrics(TWndSkinForm::CaptionFont()).horizontalAdvance("  " + title + " ");
        // The box must hold the 24 pixels before the title, the padded title and the 70 pixels
        // kept clear after it.
        EXPECT_GE(box->width(), 24 + titleWidth + 70);
    }
}

TEST(WindowSkinner, AltAndALetterStillOpenTheMenuBarsMenu)
{
    SkinKit kit;
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu("&File");
    file->addAction("Open");
    window.setCentralWidget(new QLabel("centre"));
    window.resize(300, 200);
    SkinKit::ShowActive(&window);
    kit.Load(kit.Write(skinbuilder::StandardFixture()));
    ASSERT_NE(SkinKit::SkinnerOf(&window), nullptr);
    // The menu bar moves into the client area, under the caption drawn by the skin.
    EXPECT_EQ(window.menuBar()->geometry().topLeft(), QPoint(6, 24)); // below the painted caption
    QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }));
    // The menu is closed so that no popup stays open after the test.
    file->close();
}

TEST(WindowSkinner, TheApplicationsMessagesReColourAndOpenTheMenuBarItemUnderAPoint)
{
    SkinKit kit;
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu("&File");
    file->addAction("Open");
    window.menuBar()->addAction("Plain");
    window.resize(300, 200);
    // The window is registered under this class name before it is skinned.
    platform::RegisterWindow(&window, "TMessagesWindow");
    kit.ShowSkinned(window);
    TWndSkinForm* skinner = SkinKit::SkinnerOf(&window);
    ASSERT_NE(skinner, nullptr);

    QPalette changed = window.palette();
    changed.setColor(QPalette::Window, Qt::red);
    window.setPalette(changed);
    // WM_SKINRECOLOUR answers with the skinner's own pointer, and it sets the palette back to the
    // skin's face colour over the red set just before.
    EXPECT_EQ(platform::SendMessage(&window, platform::WM_SKINRECOLOUR),
              reinterpret_cast<platform::LParam>(skinner));
    EXPECT_EQ(window.palette().color(QPalette::Window), kit.data->FaceColor());

    const auto openAt = [&](QAction* item) {
        // The message takes a global point, so the item's centre is mapped from the menu bar to
        // the screen and packed by PointParam.
        const QPoint point = window.menuBar()->mapToGlobal(window.menuBar()->actionGeometry(item).center());
        platform::SendMessage(&window, platform::WM_SKINMENUBARAT, 0,
                              platform::PointParam(point.x(), point.y()));
    };
    openAt(window.menuBar()->actions()[1]); // no menu: nothing opens
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // The File item has a menu, so this point opens it.
    openAt(file->menuAction());
    EXPECT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }));
    file->close();
}

TEST(WindowSkinner, ATitleWithRoomIsShownWholeAndOneWithoutIsCut)
{
    // Titles of the programs' windows: their advances in the caption font end in fractions.
    struct Case {
        const char* title;
        int width;
        bool whole;
    };
    const Case cases[] = {
        {"Tool", 300, true},
        {"FX", 300, true},
        {"Confirm", 300, true},
        {"CUE Player", 300, true},
        {"Varnello - combinations", 400, true},
        {"Sonvela Zodu - Searching files", 400, true},
        {"Sonvela Zodu - Searching files", 150, false}, // the caption has no room for it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        SkinKit kit;
        Window window;
        window.setWindowTitle(c.title);
        window.resize(c.width, 200);
        kit.ShowSkinned(window);
        const QString shown = SkinKit::SkinnerOf(&window)->ShownTitle();
        // A whole title is shown as two spaces, the title, and one space; the shown text is
        // printed when the check fails.
        EXPECT_EQ(shown == QStringLiteral("  %1 ").arg(c.title), c.whole) << qPrintable(shown);
    }
}

TEST(WindowSkinner, TheBorderKindIsWhatTheWindowIs)
{
    struct Case {
        const char* what;
        std::function<QWidget*()> make;
        TBorderKind kind;
        int minMaxShown;
    };
    const Case cases[] = {
        {"a dialog class shown as a plain window (the file search)",
         [] { return new QDialog(nullptr, Qt::Window | Qt::WindowStaysOnTopHint); }, bkSizable, 2},
        {"a resizable dialog", [] { return new QDialog; }, bkSizable, 0},
        {"a fixed dialog",
         [] {
             auto* dialog = new QDialog;
             dialog->setFixedSize(300, 200);
             return dialog;
         },
         bkDialog, 0},
        {"a message box", [] { return new QMessageBox(QMessageBox::Information, "Confirm", "Text"); },
         bkDialog, 0},
        {"a fixed plain window",
         [] {
             auto* window = new QWidget;
             window->setFixedSize(300, 200);
             return window;
         },
         bkSingle, 1}, // minimise only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkinKit kit;
        // A running window is shown and the skin is loaded before each case's window, so that
        // window is skinned as soon as it is shown.
        Window running;
        SkinKit::ShowActive(&running);
        kit.Load(kit.Write(skinbuilder::StandardFixture()));
        std::unique_ptr<QWidget> window(c.make());
        window->resize(300, 200);
        window->show();
        TWndSkinForm* skinner = SkinKit::SkinnerOf(window.get());
        ASSERT_NE(skinner, nullptr);
        EXPECT_EQ(skinner->BorderKind(), c.kind);
        // The fixture's minimise and maximise buttons: Action 2 and 1.
        int minMax = 0;
        for (const TWndSkinForm::CaptionButton& button : skinner->Buttons())
            minMax += button.Shown && (button.Skin->Action == 1 || button.Skin->Action == 2);
        // A plain-window dialog shows both buttons, a fixed plain window shows only minimise, and
        // a dialog shows neither.
        EXPECT_EQ(minMax, c.minMaxShown);
    }
}
