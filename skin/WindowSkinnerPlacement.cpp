// The window skinner's placement: the skin's frame fitted around the client area, the size limits it
// brings, a message box widened to its whole title and a dialog centred over its parent as it is shown.
#include "platform_gui/WindowFrame.h"
#include "platform_gui/WorkArea.h"
#include "skin/SkinData.h"
#include "skin/WindowSkinner.h"

#include <QDialog>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <utility>

void TWndSkinForm::SetFrame(const QSize& client)
{
    const FrameMetrics old = frame_;
    const TSkinDescription& skin = data_->Description();
    frame_ = ComputeFrameMetrics(skin.Left, skin.Top, skin.Right, skin.Bottom, kind_);
    platform::SetPaintedFrame(window_, frame_.Margins());
    window_->setContentsMargins(savedMargins_ + frame_.Margins());
    // Children placed by hand, with no layout to follow the margins, move with the frame.
    if (!window_->layout())
        ShiftUnlaidChildren(QPoint(frame_.Left - old.Left, frame_.Caption - old.Caption));
    FrameSizeLimits();
    FitFrame(client);
    LayOutCaption();
}

void TWndSkinForm::FrameSizeLimits()
{
    // A fixed or largest size the window set is its client's: the frame comes on top of it. A smallest
    // size is grown only where the size is fixed; elsewhere the window's layout keeps it, frame included.
    const QSize frame = QSize(0, 0).grownBy(frame_.Margins());
    const auto grown = [](int limit, int by) {
        return limit >= QWIDGETSIZE_MAX ? limit : std::min(limit + by, QWIDGETSIZE_MAX);
    };
    framedMaximum_ =
        QSize(grown(savedMaximum_.width(), frame.width()), grown(savedMaximum_.height(), frame.height()));
    window_->setMaximumSize(framedMaximum_);
    framedMinimum_ = savedMinimum_;
    if (savedMinimum_.width() == savedMaximum_.width()) {
        framedMinimum_.setWidth(framedMaximum_.width());
        window_->setMinimumWidth(framedMinimum_.width());
    }
    if (savedMinimum_.height() == savedMaximum_.height()) {
        framedMinimum_.setHeight(framedMaximum_.height());
        window_->setMinimumHeight(framedMinimum_.height());
    }
}

void TWndSkinForm::GiveBackSizeLimits()
{
    // Only what the window has not set again itself meanwhile (a message box fixes its size anew).
    if (window_->minimumWidth() == framedMinimum_.width() && framedMinimum_.width() != savedMinimum_.width())
        window_->setMinimumWidth(savedMinimum_.width());
    if (window_->minimumHeight() == framedMinimum_.height() &&
        framedMinimum_.height() != savedMinimum_.height())
        window_->setMinimumHeight(savedMinimum_.height());
    if (window_->maximumWidth() == framedMaximum_.width())
        window_->setMaximumWidth(savedMaximum_.width());
    if (window_->maximumHeight() == framedMaximum_.height())
        window_->setMaximumHeight(savedMaximum_.height());
}

void TWndSkinForm::FitFrame(const QSize& client)
{
    if (WindowState() != 0)
        return;
    window_->resize(client.grownBy(frame_.Margins()));
}

void TWndSkinForm::WidenToTitle()
{
    // The whole title shows: TextShift, the title, TextRightClip. The box sizes itself as it is shown and
    // again at each of its layout passes, so this comes after each.
    if (!window_ || skinnerState_ != 1)
        return;
    const TDataSkinTitle& title = data_->Description().Title;
    int needed = title.LeftWidth + TitleSize().width() + title.RightWidth;
    // Never past the screen, whatever the skin's offsets ask.
    if (const QScreen* screen = window_->screen())
        needed = std::min(needed, screen->availableGeometry().width());
    const int added = needed - window_->width();
    if (added <= 0)
        return;
    window_->setMaximumWidth(std::max(window_->maximumWidth(), needed));
    window_->setMinimumWidth(needed);
    // The first widening keeps the box where it was centred; later ones follow its left edge, which its
    // own narrowing keeps.
    const QPoint at = std::exchange(widened_, true) ? window_->pos() : window_->pos() - QPoint(added / 2, 0);
    window_->setGeometry(QRect(at, QSize(needed, window_->height())));
}

bool TWndSkinForm::ShowDialog(QEvent* event)
{
    if (inShow_ || event->spontaneous() || !qobject_cast<QDialog*>(window_) ||
        window_->testAttribute(Qt::WA_Moved) || WindowState() != 0)
        return false;
    // The dialog sizes itself as it is shown and places itself by a guess of the window manager's frame,
    // which a box in the skin's frame does not have (it would stand up to 40 px off centre). Its own
    // placing is held off and the box is placed once, at its final size, before the window system maps
    // it. Its program's own place (a filter or handler that moved it) is kept.
    const QPoint before = window_->pos();
    window_->setAttribute(Qt::WA_Moved, true);
    inShow_ = true;
    QCoreApplication::sendEvent(window_, event);
    inShow_ = false;
    if (!window_)
        return true;
    if (window_->pos() != before)
        return true;
    // Widened where it stands: each place asked on the way is one more the manager may take.
    if (sizedByText_ && kind_ != bkNone) {
        widened_ = true;
        WidenToTitle();
    }
    CentreDialog();
    return true;
}

void TWndSkinForm::CentreDialog()
{
    const QPoint at = platform::CentredCorner(window_);
    // The client goes where the outer corner asks (a move would add a frame the window no longer wears).
    const QRect outer = platform::OuterRect(window_);
    window_->setGeometry(QRect(at + (window_->geometry().topLeft() - outer.topLeft()), window_->size()));
    // Not the program's place: the next showing is placed again, as the dialog itself does.
    window_->setAttribute(Qt::WA_Moved, false);
    // Under a window manager the box's sizing before it is mapped races the place asked: the window
    // system may report an older place meanwhile, which goes out again as the box's place hint, and the
    // manager maps it there. Once it is mapped it is moved back; no operator has moved it before that.
    const QPoint client = window_->geometry().topLeft();
    centredAt_ = client;
    QWidget* window = window_;
    platform::RunOnceReady(
        window, [window] { return !window->isVisible() || window->windowHandle()->isExposed(); },
        [window, client] {
            if (window->isVisible() && window->windowHandle()->position() != client)
                window->windowHandle()->setPosition(client);
        });
}

void TWndSkinForm::KeepCentred()
{
    QWindow* handle = window_->windowHandle();
    if (centredAt_ && handle && handle->position() != *centredAt_)
        handle->setPosition(*centredAt_);
}

void TWndSkinForm::ShiftUnlaidChildren(QPoint by)
{
    if (by.isNull())
        return;
    for (QObject* child : window_->children())
        if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow()) {
            auto* widget = static_cast<QWidget*>(child);
            widget->move(widget->pos() + by);
        }
    childShift_ += by;
}
