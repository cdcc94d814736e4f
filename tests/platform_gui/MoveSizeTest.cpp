// The window menu's Move and Size run by the program: the arrow keys and the mouse move the window, or
// size it by its right and bottom edges, until Enter, a click or Escape; then keys and mouse are free.
#include "platform_gui/MoveSize.h"
#include "platform/Messages.h"
#include "platform_gui/WindowMenu.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

enum class End { Enter, Click, Escape };

void MouseTo(QWidget& window, QPoint global)
{
    QMouseEvent move(QEvent::MouseMove, window.mapFromGlobal(global), global, Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&window, &move);
}

void Click(QWidget& window)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, QPointF(5, 5), window.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &click);
    }
}

// The key the times over, then the other once.
std::vector<Qt::Key> Presses(Qt::Key key, int times, Qt::Key then)
{
    std::vector<Qt::Key> keys(static_cast<std::size_t>(times), key);
    keys.push_back(then);
    return keys;
}

} // namespace

TEST(MoveSize, TheKeysAndTheMouseMoveOrSizeTheWindowUntilEnterAClickOrEscape)
{
    using platform::MoveSizeStep;
    struct Case {
        const char* what;
        unsigned command;
        std::vector<Qt::Key> keys;
        QPoint mouse;
        End end;
        QPoint moved;
        // Wider and higher by.
        QPoint grown;
    };
    const Case cases[] = {
        {"moved by the keys",
         platform::SC_MOVE,
         {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down},
         {},
         End::Enter,
         {2 * MoveSizeStep, MoveSizeStep},
         {}},
        {"moved by the mouse", platform::SC_MOVE, {}, {30, -20}, End::Click, {30, -20}, {}},
        {"moved by both",
         platform::SC_MOVE,
         {Qt::Key_Left},
         {30, 20},
         End::Enter,
         {30 - MoveSizeStep, 20},
         {}},
        {"moved and put back", platform::SC_MOVE, {Qt::Key_Right, Qt::Key_Down}, {5, 5}, End::Escape, {}, {}},
        {"sized by the keys",
         platform::SC_SIZE,
         {Qt::Key_Right, Qt::Key_Down, Qt::Key_Down},
         {},
         End::Enter,
         {},
         {MoveSizeStep, 2 * MoveSizeStep}},
        {"sized by the mouse", platform::SC_SIZE, {}, {25, 15}, End::Click, {}, {25, 15}},
        {"sized and put back", platform::SC_SIZE, {Qt::Key_Up}, {9, 9}, End::Escape, {}, {}},
        // Held at the smallest size however far the keys go; the other way it grows at once.
        {"sized past its smallest",
         platform::SC_SIZE,
         Presses(Qt::Key_Left, 40, Qt::Key_Right),
         {},
         End::Enter,
         {},
         {-100 + MoveSizeStep, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.setMinimumSize(100, 50);
        window.setGeometry(200, 150, 200, 100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QPoint place = window.pos();
        const QSize size = window.size();
        QCursor::setPos(window.mapToGlobal(QPoint(50, 10)));
        const QPoint pointer = QCursor::pos();

        platform::SysCommand(&window, c.command);
        for (const Qt::Key key : c.keys)
            QTest::keyClick(&window, key);
        if (!c.mouse.isNull()) {
            MouseTo(window, pointer + c.mouse / 2);
            MouseTo(window, pointer + c.mouse);
        }
        if (c.end == End::Click)
            Click(window);
        else
            QTest::keyClick(&window, c.end == End::Enter ? Qt::Key_Return : Qt::Key_Escape);
        EXPECT_EQ(window.pos(), place + c.moved);
        EXPECT_EQ(window.size(), size + QSize(c.grown.x(), c.grown.y()));

        // Ended: the keys and the mouse are free, and move nothing any more.
        QApplication::processEvents();
        EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        QTest::keyClick(&window, Qt::Key_Right);
        MouseTo(window, pointer + QPoint(60, 60));
        EXPECT_EQ(window.pos(), place + c.moved);
        EXPECT_EQ(window.size(), size + QSize(c.grown.x(), c.grown.y()));
    }
}
