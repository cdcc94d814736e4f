// The window menu of a skinned window, the real menu, with the mouse through the window system's
// delivery (so an open menu takes the clicks it takes on the screen): where it opens and what it holds,
// its look from the skin, its glyphs, and the caption buttons around it.
#include "PainterKit.h"
#include "SkinKit.h"
#include "skin/WindowSkinner.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleHints>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// Counts its closes, which it refuses, and shows an icon for the window-icon button.
struct Window : PlainWindow {
    int closes = 0;

    Window()
    {
        QPixmap icon(16, 16);
        icon.fill(Qt::darkCyan);
        setWindowIcon(QIcon(icon));
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closes;
        event->ignore();
    }
};

// The fixture's caption buttons: close 22 from the right, the window icon (Action 3) at 4, 5.
QPoint CloseButton(const QWidget& window)
{
    return {window.width() - 22 + 8, 5 + 8};
}
const QPoint IconButton(4 + 8, 5 + 8);
const QPoint Caption(120, 12);

// A click as the window system delivers it: while a menu is open the menu takes the press, and a press
// that closes it comes back to the window under the pointer. (X11 gives it back; the offscreen
// platform, which cannot grab the mouse for the menu, does not, so the test does.)
void Click(QWidget& window, Qt::MouseButton button, QPoint point)
{
    const bool menuOpen = QApplication::activePopupWidget() != nullptr;
    QTest::mouseClick(window.windowHandle(), button, {}, point);
    if (menuOpen && !QApplication::activePopupWidget()) {
        QTest::mousePress(window.windowHandle(), button, {}, point);
        QTest::mouseRelease(window.windowHandle(), button, {}, point);
    }
}

void WaitPastDoubleClick()
{
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
}

QStringList Texts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts.append(action->text());
    return texts;
}

int ButtonState(const QWidget& window, int action)
{
    for (const TWndSkinForm::CaptionButton& button : SkinKit::SkinnerOf(&window)->Buttons())
        if (button.Skin->Action == action)
            return button.State;
    return 0;
}

} // namespace

TEST(WindowMenu, ARightClickOnTheCaptionOpensItAtThePointAndItsCommandRunsOnTheWindow)
{
    SkinKit kit;
    Window window;
    kit.ShowSkinned(window);
    Click(window, Qt::RightButton, Caption);
    QMenu* menu = SkinKit::SkinnerOf(&window)->WindowMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), window.mapToGlobal(Caption));
    EXPECT_EQ(menu->property("Tag").toInt(), 33333);
    EXPECT_EQ(Texts(*menu),
              (QStringList{"&Restore", "&Move", "&Size", "Mi&nimize", "Ma&ximize", "", "&Close\tAlt+F4"}));
    EXPECT_FALSE(menu->actions()[0]->isEnabled()); // a normal window is not restored
    menu->actions()[6]->trigger();
    EXPECT_EQ(window.closes, 0); // the command runs once the menu is done
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.closes == 1; }, 2000));
}

TEST(WindowMenu, AltSpaceOpensItAtTheClientArea)
{
    SkinKit kit;
    Window window;
    kit.ShowSkinned(window);
    QTest::keyClick(&window, Qt::Key_Space, Qt::AltModifier);
    const QMenu* menu = SkinKit::SkinnerOf(&window)->WindowMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), window.mapToGlobal(QPoint(6, 24)));
}

TEST(WindowMenu, ASecondRightClickOnALitCaptionButtonClosesTheWindowThroughTheOpenMenu)
{
    SkinKit kit;
    Window window;
    kit.ShowSkinned(window);
    Click(window, Qt::RightButton, CloseButton(window));
    ASSERT_TRUE(SkinKit::SkinnerOf(&window)->WindowMenu()->isVisible());
    EXPECT_EQ(ButtonState(window, 0), 3); // lit under the click
    Click(window, Qt::RightButton, CloseButton(window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.closes == 1; }, 2000));
    EXPECT_FALSE(SkinKit::SkinnerOf(&window)->WindowMenu()->isVisible());

    // A quick second right click comes as a double click, before the menu is up: it closes too.
    WaitPastDoubleClick();
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, CloseButton(window));
    QTest::mouseDClick(window.windowHandle(), Qt::RightButton, {}, CloseButton(window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.closes == 2; }, 2000));
    QTest::qWait(50);
    EXPECT_EQ(window.closes, 2);
    SkinKit::SkinnerOf(&window)->WindowMenu()->hide();

    // Two right clicks further apart only open the menu again.
    WaitPastDoubleClick();
    Click(window, Qt::RightButton, CloseButton(window));
    WaitPastDoubleClick();
    Click(window, Qt::RightButton, CloseButton(window));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(window.closes, 2);
    EXPECT_TRUE(SkinKit::SkinnerOf(&window)->WindowMenu()->isVisible());
}

TEST(WindowMenu, TheWindowIconButtonOpensItOnReleaseAndIsUpAgainWhenItCloses)
{
    SkinKit kit;
    Window window;
    kit.ShowSkinned(window);
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, IconButton);
    EXPECT_EQ(ButtonState(window, 3), 2);
    EXPECT_EQ(SkinKit::SkinnerOf(&window)->WindowMenu(), nullptr);
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, IconButton);
    QMenu* menu = SkinKit::SkinnerOf(&window)->WindowMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), window.mapToGlobal(IconButton + QPoint(1, 1)));

    menu->hide();
    EXPECT_EQ(ButtonState(window, 3), 1);
    // The other buttons light under the mouse again.
    QTest::mouseMove(window.windowHandle(), CloseButton(window));
    EXPECT_EQ(ButtonState(window, 0), 3);

    // A double click on the icon: the first click's menu takes the second, which closes the window.
    WaitPastDoubleClick();
    Click(window, Qt::LeftButton, IconButton);
    ASSERT_TRUE(menu->isVisible());
    Click(window, Qt::LeftButton, IconButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.closes == 1; }, 2000));
}

// A menu closed by a key is done: a click on the caption straight after it, within the double-click time,
// is one of its own. The window icon opens the menu again and a lit button's right click does too; neither
// closes the window.
TEST(WindowMenu, ClosedByEscapeItTakesTheNextQuickClickAsAClickOfItsOwn)
{
    SkinKit kit;
    Window window;
    kit.ShowSkinned(window);
    QMenu* menu = nullptr;
    const std::pair<const char*, std::function<void()>> clicks[] = {
        {"the window icon", [&] { Click(window, Qt::LeftButton, IconButton); }},
        {"a right click on the lit close button",
         [&] { Click(window, Qt::RightButton, CloseButton(window)); }},
    };
    for (const auto& [what, click] : clicks) {
        SCOPED_TRACE(what);
        WaitPastDoubleClick();
        Click(window, Qt::RightButton, CloseButton(window));
        menu = SkinKit::SkinnerOf(&window)->WindowMenu();
        ASSERT_TRUE(menu && menu->isVisible());
        QTest::keyClick(menu, Qt::Key_Escape);
        ASSERT_FALSE(menu->isVisible());
        click();
        EXPECT_TRUE(menu->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        EXPECT_EQ(window.closes, 0);
        menu->hide();
    }
}

TEST(WindowMenu, DrawnFromTheSkinWithXcSystemMenuAndPlainWithoutItsDisabledGlyphGreyNeverBlack)
{
    for (const bool systemMenu : {true, false}) {
        SCOPED_TRACE(systemMenu ? "xcSystemMenu" : "without xcSystemMenu");
        SkinKit kit;
        const skinbuilder::SkinFixture fixture = skinbuilder::StandardFixture();
        Window window;
        kit.ShowSkinned(window, fixture);
        if (!systemMenu)
            kit.data->SkinControls &= ~TSkinControlTypes(xcSystemMenu);
        SkinKit::SkinnerOf(&window)->WindowMenuAt(window.mapToGlobal(Caption));
        QMenu* menu = SkinKit::SkinnerOf(&window)->WindowMenu();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        const QImage picture = menu->grab().toImage();
        // The skin's menu background frames the menu.
        EXPECT_EQ(ObjectAt(picture, QPoint(1, picture.height() / 2)) ==
                      ObjectIdOf(fixture, "menubackground.bmp"),
                  systemMenu);
        // The glyph of the disabled Restore is greyed on the menu: no black at all; the enabled
        // Minimize keeps its black glyph.
        const auto glyphBox = [&](int index) {
            const QRect item = menu->actionGeometry(menu->actions()[index]);
            return QRect(item.left(), item.top(), 24, item.height());
        };
        ASSERT_FALSE(menu->actions()[0]->isEnabled());
        EXPECT_EQ(CountPixels(picture, Qt::black, glyphBox(0)), 0);
        EXPECT_GT(CountPixels(picture, Qt::black, glyphBox(3)), 5);
    }
}

TEST(WindowMenu, TheFramePaintedWholeUnlightsTheButtonsButTheOneHoldingTheOpenMenu)
{
    SkinKit kit;
    Window window;
    kit.ShowSkinned(window);
    QTest::mouseMove(window.windowHandle(), Caption);
    QTest::mouseMove(window.windowHandle(), CloseButton(window));
    ASSERT_EQ(ButtonState(window, 0), 3);
    window.repaint(QRect(CloseButton(window), QSize(1, 1))); // the lit button's own repaint keeps it lit
    EXPECT_EQ(ButtonState(window, 0), 3);
    window.repaint();
    EXPECT_EQ(ButtonState(window, 0), 1);

    // Right-clicked, the button stays lit with its menu open through a whole repaint, so a second right
    // click on it still closes the window; once the menu is gone, a whole repaint unlights it.
    Click(window, Qt::RightButton, CloseButton(window));
    QMenu* menu = SkinKit::SkinnerOf(&window)->WindowMenu();
    ASSERT_TRUE(menu->isVisible());
    window.repaint();
    EXPECT_EQ(ButtonState(window, 0), 3);
    Click(window, Qt::RightButton, CloseButton(window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.closes == 1; }, 2000));
    QTest::mouseMove(window.windowHandle(), CloseButton(window));
    window.repaint();
    EXPECT_EQ(ButtonState(window, 0), 1);
}
