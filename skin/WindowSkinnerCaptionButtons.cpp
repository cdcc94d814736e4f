// The window skinner's caption buttons: which one is lit or held, their repaint, and the action a click
// on one runs.
#include "platform/Messages.h"
#include "skin/SkinData.h"
#include "skin/WindowSkinner.h"

#include <QApplication>
#include <QCursor>

// Actions 0 to 3, 11, 12, 22 and 23 are run here; any other action goes out both as the
// CaptionAction signal and, queued, to the window as WM_SKINCAPTIONACTION.
void TWndSkinForm::RunAction(int action, QPoint globalPoint)
{
    switch (action) {
    case 0:
        PostClose();
        return;
    case 1:
    case 22:
        SetHot(-1);
        platform::SysCommand(window_, window_->isMaximized() ? platform::SC_RESTORE : platform::SC_MAXIMIZE);
        return;
    case 2:
    case 23:
        platform::SysCommand(window_, window_->isMinimized() ? platform::SC_RESTORE : platform::SC_MINIMIZE);
        return;
    case 3:
    case 11:
    case 12:
        // The menu opens one pixel right of and below the click: a click at (100, 20) opens it at
        // (101, 21).
        WindowMenuAt(globalPoint + QPoint(1, 1));
        return;
    default:
        emit CaptionAction(action);
        QCoreApplication::postEvent(window_,
                                    new platform::MessageEvent(platform::WM_SKINCAPTIONACTION,
                                                               static_cast<platform::WParam>(action), 0));
        return;
    }
}

void TWndSkinForm::SetHot(int index)
{
    if (index == hot_)
        return;
    // The old index is checked against the list, which a new layout may have shortened.
    if (hot_ >= 0 && hot_ < static_cast<int>(buttons_.size())) {
        buttons_[hot_].State = 1;
        RepaintButton(hot_);
    }
    hot_ = index;
    if (hot_ >= 0) {
        // A button both held and under the mouse shows pressed (2), else hot (3); the timer keeps
        // checking the hover from now on.
        buttons_[hot_].State = pressed_ == hot_ ? 2 : 3;
        RepaintButton(hot_);
        hoverTimer_.start();
    }
}

void TWndSkinForm::HoverCheck()
{
    // Nothing lit, or the skinner not running, ends the polling.
    if (!window_ || skinnerState_ != 1 || hot_ < 0 || hot_ >= static_cast<int>(buttons_.size())) {
        hoverTimer_.stop();
        return;
    }
    // A button held pressed is the release's to settle; the one whose window menu is open stays lit.
    if (pressed_ >= 0 || QApplication::activePopupWidget())
        return;
    // The button rectangles are in window coordinates, so the cursor's global position is mapped
    // first.
    if (!buttons_[hot_].Rect.contains(window_->mapFromGlobal(QCursor::pos()))) {
        SetHot(-1);
        hoverTimer_.stop();
    }
}

void TWndSkinForm::RepaintButton(int index)
{
    if (window_ && index >= 0 && index < static_cast<int>(buttons_.size()))
        window_->update(buttons_[index].Rect);
}

QRegion TWndSkinForm::ButtonsArea() const
{
    // Only shown buttons count, so Paint can tell a repaint of buttons alone from one of the
    // frame.
    QRegion area;
    for (const CaptionButton& button : buttons_)
        if (button.Shown)
            area += button.Rect;
    return area;
}

void TWndSkinForm::DropHot()
{
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i)
        if (i != pressed_ && i != menuButton_)
            buttons_[i].State = 1;
    // The menu's button wins over the pressed one; with neither, hot_ becomes -1.
    hot_ = menuButton_ >= 0 ? menuButton_ : pressed_;
}
