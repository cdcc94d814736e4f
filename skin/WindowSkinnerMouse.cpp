// The window skinner's mouse on the frame: presses, releases and double clicks on the caption, its
// buttons and the borders, the move and the resize, and the cursor over the borders.
#include "platform/Messages.h"
#include "platform_gui/WindowStack.h"
#include "skin/SkinData.h"
#include "skin/WindowSkinner.h"

#include <QApplication>
#include <QDateTime>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {

Qt::Edges EdgesOf(HitPart part)
{
    switch (part) {
    case HitPart::Left:
        return Qt::LeftEdge;
    case HitPart::Right:
        return Qt::RightEdge;
    case HitPart::Top:
        return Qt::TopEdge;
    case HitPart::Bottom:
        return Qt::BottomEdge;
    case HitPart::TopLeft:
        return Qt::TopEdge | Qt::LeftEdge;
    case HitPart::TopRight:
        return Qt::TopEdge | Qt::RightEdge;
    case HitPart::BottomLeft:
        return Qt::BottomEdge | Qt::LeftEdge;
    case HitPart::BottomRight:
        return Qt::BottomEdge | Qt::RightEdge;
    default:
        return {};
    }
}

} // namespace

void TWndSkinForm::UpdateCursor(HitPart part)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (part) {
    case HitPart::Left:
    case HitPart::Right:
        shape = Qt::SizeHorCursor;
        break;
    case HitPart::Top:
    case HitPart::Bottom:
        shape = Qt::SizeVerCursor;
        break;
    case HitPart::TopLeft:
    case HitPart::BottomRight:
        shape = Qt::SizeFDiagCursor;
        break;
    case HitPart::TopRight:
    case HitPart::BottomLeft:
        shape = Qt::SizeBDiagCursor;
        break;
    default:
        if (cursorSet_) {
            window_->unsetCursor();
            cursorSet_ = false;
        }
        return;
    }
    window_->setCursor(shape);
    cursorSet_ = true;
}

bool TWndSkinForm::MousePress(QMouseEvent* event)
{
    // The operator has the window now: it is no longer kept where it was centred.
    centredAt_.reset();
    // The click that closed the window through its menu, given back to the window: it is done.
    if (closingClick_.Time >= 0 && event->globalPosition().toPoint() == closingClick_.At &&
        QDateTime::currentMSecsSinceEpoch() - closingClick_.Time <=
            QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
        closingClick_ = {};
        return true;
    }
    const QPoint point = event->position().toPoint();
    const HitResult hit = HitAt(point);
    if (hit.Part == HitPart::Client)
        return false;
    if (event->button() == Qt::RightButton) {
        // The caption buttons lie on the caption: a right click there opens the menu too, and lights
        // the button, so a second one there closes. That menu stands a pixel off the point, as a button's
        // own does: the second click falls beside it, closes it and comes back to the button.
        const QPoint global = event->globalPosition().toPoint();
        if (hit.Part == HitPart::Button) {
            SetHot(hit.Button);
            WindowMenuAt(global + QPoint(1, 1));
        } else if (hit.Part == HitPart::Caption || hit.Part == HitPart::Menu) {
            WindowMenuAt(global);
        }
        return true;
    }
    if (event->button() != Qt::LeftButton)
        return true;
    // The window menu the first click opened took the second press of a double click on the window icon,
    // and closed: the double click closes the window.
    if (hit.Part == HitPart::Button && IsWindowIconAction(buttons_[hit.Button].Skin->Action) &&
        SoonAfterWindowMenu()) {
        lastWindowMenu_ = -1;
        SetHot(-1);
        PostClose();
        return true;
    }
    // A press on the frame activates the window and brings it to the top, as a window manager would; a
    // bare X server does neither.
    if (!active_)
        window_->activateWindow();
    platform::RaiseWindow(window_);
    if (hit.Part == HitPart::Button) {
        pressed_ = hit.Button;
        hot_ = -1;
        SetHot(hit.Button);
        return true;
    }
    const Qt::Edges edges = EdgesOf(hit.Part);
    QWindow* handle = window_->windowHandle();
    if (hit.Part == HitPart::Caption) {
        // The program moves the window itself once the mouse moves, as far as it moves: a window manager
        // that took the press for its own move would keep the second click of a double click from the
        // caption, and would start only from where the mouse had got to.
        drag_ = {HitPart::Caption, event->globalPosition().toPoint(), QRect(window_->pos(), window_->size()),
                 true};
    } else if (edges) {
        if (!handle || !handle->startSystemResize(edges))
            drag_ = {hit.Part, event->globalPosition().toPoint(), window_->geometry()};
    }
    return true;
}

bool TWndSkinForm::MouseRelease(QMouseEvent* event)
{
    if (drag_.Part != HitPart::Client) {
        drag_ = {};
        return true;
    }
    if (pressed_ >= 0) {
        const int index = std::exchange(pressed_, -1);
        if (index < static_cast<int>(buttons_.size()) &&
            buttons_[index].Rect.contains(event->position().toPoint())) {
            buttons_[index].State = 3;
            RepaintButton(index);
            RunAction(buttons_[index].Skin->Action, event->globalPosition().toPoint());
        } else {
            SetHot(-1);
        }
        return true;
    }
    return HitAt(event->position().toPoint()).Part != HitPart::Client;
}

bool TWndSkinForm::MouseDoubleClick(QMouseEvent* event)
{
    const HitResult hit = HitAt(event->position().toPoint());
    if (hit.Part == HitPart::Client)
        return false;
    // A quick second right click comes as a double click: it is a right click all the same.
    if (event->button() == Qt::RightButton)
        return MousePress(event);
    if (event->button() != Qt::LeftButton)
        return true;
    if (hit.Part == HitPart::Button) {
        const int action = buttons_[hit.Button].Skin->Action;
        if (action == 3 || action == 11) {
            SetHot(-1);
            PostClose();
            return true;
        }
        return MousePress(event);
    }
    if (hit.Part == HitPart::Caption || hit.Part == HitPart::Menu) {
        if (WindowState() != 0)
            platform::SysCommand(window_, platform::SC_RESTORE);
        else if (meta_.MaximizeBox)
            platform::SysCommand(window_, platform::SC_MAXIMIZE);
    }
    return true;
}

bool TWndSkinForm::MouseMove(QMouseEvent* event)
{
    if (drag_.Part != HitPart::Client) {
        const QPoint global = event->globalPosition().toPoint();
        if (drag_.Pending && (global - drag_.Start).manhattanLength() < QApplication::startDragDistance())
            return true;
        drag_.Pending = false;
        Drag(global);
        return true;
    }
    const HitResult hit = HitAt(event->position().toPoint());
    UpdateCursor(hit.Part);
    if (active_ && pressed_ < 0)
        SetHot(hit.Part == HitPart::Button ? hit.Button : -1);
    return hit.Part != HitPart::Client;
}

void TWndSkinForm::Drag(QPoint globalPoint)
{
    const QPoint delta = globalPoint - drag_.Start;
    QRect geometry = drag_.Geometry;
    if (drag_.Part == HitPart::Caption) {
        window_->move(geometry.topLeft() + delta);
        return;
    }
    const Qt::Edges edges = EdgesOf(drag_.Part);
    const QSize minimum = window_->minimumSize().expandedTo(
        QSize(frame_.Left + frame_.Right + 1, frame_.Caption + frame_.Bottom + 1));
    if (edges & Qt::LeftEdge)
        geometry.setLeft(std::min(geometry.left() + delta.x(), geometry.right() + 1 - minimum.width()));
    if (edges & Qt::RightEdge)
        geometry.setRight(std::max(geometry.right() + delta.x(), geometry.left() + minimum.width() - 1));
    if (edges & Qt::TopEdge)
        geometry.setTop(std::min(geometry.top() + delta.y(), geometry.bottom() + 1 - minimum.height()));
    if (edges & Qt::BottomEdge)
        geometry.setBottom(std::max(geometry.bottom() + delta.y(), geometry.top() + minimum.height() - 1));
    window_->setGeometry(geometry);
}
