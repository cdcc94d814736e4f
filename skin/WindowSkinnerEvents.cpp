// The window skinner's events: the window's events it takes (paint, show, mouse, activation, state,
// size) and the engine's messages, and the frame's repaint.
#include "platform/Messages.h"
#include "skin/SkinMenus.h"
#include "skin/WindowSkinner.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

void TWndSkinForm::RepaintFrame()
{
    if (!window_ || frame_ == FrameMetrics{})
        return;
    window_->update(FrameRegion());
}

QRegion TWndSkinForm::FrameRegion() const
{
    const QRect all = window_->rect();
    return QRegion(all).subtracted(all.marginsRemoved(frame_.Margins()));
}

bool TWndSkinForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == menu_ && window_ &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        if (SecondClickBesideMenu(event)) {
            closingClick_ = {static_cast<QMouseEvent*>(event)->globalPosition().toPoint(),
                             QDateTime::currentMSecsSinceEpoch()};
            PostClose();
        }
        return false;
    }
    if (watched != window_ || !FramesSkinned() || skinnerState_ == 4 || skinnerState_ == 6)
        return false;
    if (platform::MessageEvent* message = platform::AsMessage(event))
        return SkinMessage(*message);
    switch (event->type()) {
    case QEvent::Paint:
        return Paint(event);
    case QEvent::Show:
        return ShowDialog(event);
    case QEvent::MouseButtonPress:
        return MousePress(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        return MouseRelease(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonDblClick:
        return MouseDoubleClick(static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
        return MouseMove(static_cast<QMouseEvent*>(event));
    case QEvent::Leave:
        // The window menu opens under the pointer: the button it opened from stays lit while it is open.
        if (pressed_ < 0)
            SetHot(menuButton_);
        return false;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        active_ = event->type() == QEvent::WindowActivate;
        // The window menu takes the focus: its button stays lit.
        if (!active_)
            SetHot(menuButton_);
        LayOutCaption();
        RepaintFrame();
        RepaintMenuBars(window_);
        return false;
    case QEvent::WindowTitleChange:
    case QEvent::WindowIconChange:
    case QEvent::WindowStateChange:
        LayOutCaption();
        RepaintFrame();
        return false;
    case QEvent::Hide:
        centredAt_.reset();
        return false;
    case QEvent::Resize:
        LayOutCaption();
        UpdateRegion();
        if (!event->spontaneous())
            KeepCentred();
        [[fallthrough]];
    case QEvent::LayoutRequest:
        // A message box fixes its width again on its layout pass, which runs after this; and a box
        // narrowed by any other road (a window manager's configure under load) is widened again.
        if (sizedByText_ && kind_ != bkNone)
            QMetaObject::invokeMethod(this, &TWndSkinForm::WidenToTitle, Qt::QueuedConnection);
        return false;
    default:
        return false;
    }
}

bool TWndSkinForm::SkinMessage(platform::MessageEvent& message)
{
    switch (message.Msg()) {
    case platform::WM_SKINRECOLOUR:
        Recolour();
        message.SetResult(reinterpret_cast<platform::LParam>(this));
        return true;
    case platform::WM_SKINMENUBARAT:
        OpenMenuBarItemAt(window_, QPoint(platform::ParamX(message.LParamValue()),
                                          platform::ParamY(message.LParamValue())));
        return true;
    default:
        return false;
    }
}

bool TWndSkinForm::Paint(QEvent* event)
{
    if (inPaint_)
        return false;
    // The window paints its client area first, then the frame goes on top around it.
    inPaint_ = true;
    QCoreApplication::sendEvent(window_, event);
    inPaint_ = false;
    // Only where the frame itself is dirty: a child's repaint leaves it as it is.
    const QRegion dirty = static_cast<QPaintEvent*>(event)->region().intersected(FrameRegion());
    if (dirty.isEmpty())
        return true;
    // A repaint of more than the caption buttons is the frame's own: it leaves no button lit but the
    // one held pressed and the one whose window menu is open, which stays lit until the menu closes.
    if (!dirty.subtracted(ButtonsArea()).isEmpty())
        DropHot();
    QPainter painter(window_);
    painter.setClipRegion(dirty);
    PaintFrame(painter);
    return true;
}
