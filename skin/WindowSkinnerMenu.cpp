// The window skinner's window menu: opened from the caption or Alt+Space, and the second click of a
// double click that closes the window through it.
#include "platform_gui/WindowMenu.h"
#include "skin/SkinData.h"
#include "skin/WindowMenuPopup.h"
#include "skin/WindowSkinner.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleHints>

#include <utility>

bool TWndSkinForm::SoonAfterWindowMenu() const
{
    return lastWindowMenu_ >= 0 && QDateTime::currentMSecsSinceEpoch() - lastWindowMenu_ <=
                                       QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

void TWndSkinForm::WindowMenuAt(QPoint globalPoint)
{
    const bool twice = SoonAfterWindowMenu();
    lastWindowMenu_ = QDateTime::currentMSecsSinceEpoch();
    if (twice && hot_ >= 0) {
        // A second right click on a lit caption button closes, through the window's own close.
        lastWindowMenu_ = -1;
        PostClose();
        return;
    }
    if (!menu_) {
        menu_ = NewWindowMenu(window_);
        connect(menu_, &QMenu::aboutToHide, this, &TWndSkinForm::WindowMenuClosed);
        menu_->installEventFilter(this);
    }
    FillWindowMenu(*menu_, window_, platform::WindowMenuItems(window_, meta_));
    menuButton_ = hot_;
    activeBeforeMenu_ = active_;
    menu_->popup(globalPoint);
}

QMenu* TWndSkinForm::WindowMenu() const
{
    return menu_;
}

void TWndSkinForm::WindowMenuClosed()
{
    pressed_ = -1;
    hot_ = -1;
    menuButton_ = -1;
    // Closed by a key or by one of its items, the menu is done: the next click on the caption is a click
    // of its own, not the second of a double click. Only a press beside it, which closes it with the
    // button still down, may be that second click.
    if (QGuiApplication::mouseButtons() == Qt::NoButton)
        lastWindowMenu_ = -1;
    // The menu took the focus from the window: it gets it back (a bare X server gives it to no one).
    if (std::exchange(activeBeforeMenu_, false) && window_)
        window_->activateWindow();
    // Only the buttons repaint: a whole frame painted after this would unlight one the mouse lit since.
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i)
        if (std::exchange(buttons_[i].State, 1) != 1)
            RepaintButton(i);
}

void TWndSkinForm::PostClose()
{
    // After the mouse event is done: the close may end the window, and this skinner with it. The window
    // menu, which a quick second click may find still open, goes first: it would keep the mouse.
    QMetaObject::invokeMethod(
        window_,
        [window = window_, menu = menu_] {
            if (menu)
                menu->hide();
            window->close();
        },
        Qt::QueuedConnection);
}

bool TWndSkinForm::SecondClickBesideMenu(QEvent* event)
{
    // The open menu takes every press; one beside it closes it, and the window system need not hand it
    // back to the window. The second click of a double click on a caption button is seen here.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (menu_->rect().contains(mouse->position().toPoint()) || !SoonAfterWindowMenu())
        return false;
    const HitResult hit = HitAt(window_->mapFromGlobal(mouse->globalPosition().toPoint()));
    if (hit.Part != HitPart::Button)
        return false;
    // A second right click on the lit button, or a second click on the window icon.
    return (mouse->button() == Qt::RightButton && hit.Button == menuButton_) ||
           (mouse->button() == Qt::LeftButton && IsWindowIconAction(buttons_[hit.Button].Skin->Action));
}
