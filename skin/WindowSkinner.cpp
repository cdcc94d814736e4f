#include "skin/WindowSkinner.h"

#include "platform/Messages.h"
#include "platform_gui/WindowFrame.h"
#include "platform_gui/WindowStates.h"
#include "platform_gui/WorkArea.h"
#include "skin/BorderKind.h"
#include "skin/ControlDiscovery.h"
#include "skin/SkinBinding.h"
#include "skin/SkinData.h"
#include "skin/SkinMenus.h"
#include "skin/WindowMenuPopup.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleHints>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {

// The frame's flags on the window, before it is mapped or while it is shown: the native window is
// kept, so the window neither hides nor moves.
void ApplyFlags(QWidget* window, Qt::WindowFlags flags)
{
    window->overrideWindowFlags(flags);
    if (QWindow* handle = window->windowHandle())
        handle->setFlags(flags);
}

// Where a window stands once its frame changed: as the windows bar laid it out (its tile, beside the
// bar by the layout's own reckoning), else its place kept inside the work area.
QRect StandingPlace(const QRect& place, const QRect& laidOut, const QSize& minimum)
{
    return laidOut.isNull() ? platform::KeptInside(place, platform::WorkAreaFor(place), minimum) : laidOut;
}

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

TWndSkinForm::TWndSkinForm(QWidget* window, TSkinData* data) : QObject(window), window_(window), data_(data)
{
    // The controls are found once the window runs; the menus measure themselves for the skin.
    connect(this, &TWndSkinForm::Started, this, [this] {
        DiscoverControls(*this);
        controlsFound_ = true;
        RestyleMenus(window_);
    });
}

TWndSkinForm::~TWndSkinForm() = default;

TSkinData* TWndSkinForm::Data() const
{
    return data_;
}

bool TWndSkinForm::FramesSkinned() const
{
    return data_ && data_->SkinControls.testFlag(xcMainMenu);
}

int TWndSkinForm::WindowState() const
{
    if (window_->isMinimized())
        return 2;
    return window_->isMaximized() ? 1 : 0;
}

void TWndSkinForm::Attach()
{
    if (attached_ || !window_ || !data_)
        return;
    attached_ = true;
    meta_ = platform::GetWindowMeta(window_);
    messageBox_ = qobject_cast<QMessageBox*>(window_) != nullptr;
    kind_ = BorderKindOf(meta_, messageBox_);
    active_ = window_->isActiveWindow();
    window_->installEventFilter(this);
    if (FramesSkinned()) {
        // Sizing: the resizes on the way cut no shape; it is cut once the window has its framed size.
        skinnerState_ = 5;
        TakeOver();
    }
    skinnerState_ = 1;
    UpdateRegion();
}

void TWndSkinForm::TakeOver()
{
    const QSize client = platform::ClientSize(window_);
    // A window on the screen, or placed by its program, stays where it is. One being shown for the
    // first time is left to be placed as it would be without the skin (a dialog centres itself).
    const bool placed = window_->testAttribute(Qt::WA_Moved) ||
                        (window_->windowHandle() && window_->windowHandle()->isVisible());
    const QRect laidOut = platform::LaidOutPlace(window_);
    savedFlags_ = window_->windowFlags();
    savedOuter_ = window_->frameGeometry();
    savedGeometry_ = window_->geometry();
    savedMargins_ = window_->contentsMargins();
    savedMinimum_ = window_->minimumSize();
    savedMaximum_ = window_->maximumSize();
    savedMouseTracking_ = window_->hasMouseTracking();
    savedOwnPalette_ = window_->testAttribute(Qt::WA_SetPalette);
    savedPalette_ = window_->palette();
    savedAutoFill_ = window_->autoFillBackground();
    ApplyFlags(window_, savedFlags_ | Qt::FramelessWindowHint);
    window_->setMouseTracking(true);
    SetFrame(client);
    if (placed && WindowState() == 0) {
        // The window stays where it stands: its outer corner where the window system's frame had it and
        // its client size, the skin's frame on top (so a saved place, outer corner and client size,
        // comes up as it was saved); one the windows bar laid out keeps its whole rectangle. Inside the
        // work area. Only a window that must move is asked to: a shown window's geometry is what the
        // window system last confirmed, and a move of its own may still be on its way.
        const QRect kept =
            StandingPlace(QRect(savedOuter_.topLeft(), window_->size()), laidOut, window_->minimumSize());
        if (kept != window_->geometry())
            window_->setGeometry(kept);
    }
    skinnedGeometry_ = window_->geometry();
    ApplyFace();
}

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

void TWndSkinForm::WidenMessageBox()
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
    if (messageBox_ && kind_ != bkNone) {
        widened_ = true;
        WidenMessageBox();
    }
    CentreDialog();
    return true;
}

void TWndSkinForm::CentreDialog()
{
    const QWidget* parent = window_->parentWidget() ? window_->parentWidget()->window() : nullptr;
    const QRect over = parent && parent->isVisible() && !parent->isMinimized()
                           ? parent->frameGeometry()
                           : platform::WorkAreaFor(window_->frameGeometry());
    QRect place(QPoint(0, 0), window_->frameGeometry().size());
    place.moveCenter(over.center());
    const QPoint at = platform::KeptInside(place, platform::WorkAreaFor(place), place.size()).topLeft();
    window_->move(at);
    // Not the program's place: the next showing is placed again, as the dialog itself does.
    window_->setAttribute(Qt::WA_Moved, false);
    // Under a window manager the box's sizing before it is mapped races the place asked: the window
    // system may report an older place meanwhile, which goes out again as the box's place hint, and the
    // manager maps it there. Once it is mapped it is moved back; no operator has moved it before that.
    const QPoint client = window_->geometry().topLeft();
    QWidget* window = window_;
    platform::RunOnceReady(
        window, [window] { return !window->isVisible() || window->windowHandle()->isExposed(); },
        [window, client] {
            if (window->isVisible() && window->windowHandle()->position() != client)
                window->windowHandle()->setPosition(client);
        });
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

void TWndSkinForm::ApplyFace()
{
    QPalette palette = window_->palette();
    palette.setColor(QPalette::Window, data_->FaceColor());
    window_->setPalette(palette);
    window_->setAutoFillBackground(true);
}

void TWndSkinForm::Detach()
{
    if (!attached_ || !window_)
        return;
    skinnerState_ = 4;
    SkinBindings().DetachAll(this);
    RestyleMenus(window_);
    window_->removeEventFilter(this);
    if (FramesSkinned()) {
        const QSize client = platform::ClientSize(window_);
        const QPoint outer = window_->pos();
        // One the windows bar laid out and still there keeps that rectangle; where the skin left the window
        // as it put it, it gets back the place and size it had before; a window moved or sized meanwhile
        // keeps its client size where it is now.
        const bool asSkinned = window_->geometry() == skinnedGeometry_;
        const QRect laidOut = platform::LaidOutPlace(window_);
        ShiftUnlaidChildren(-childShift_);
        platform::SetPaintedFrame(window_, {});
        window_->setContentsMargins(savedMargins_);
        window_->clearMask();
        GiveBackSizeLimits();
        const Qt::WindowFlags flags =
            (window_->windowFlags() & ~Qt::FramelessWindowHint) | (savedFlags_ & Qt::FramelessWindowHint);
        ApplyFlags(window_, flags);
        if (WindowState() == 0) {
            // The client's rectangle: a window manager puts its frame back around it after this.
            const QPoint frameOffset = savedGeometry_.topLeft() - savedOuter_.topLeft();
            const QSize systemFrame = savedOuter_.size() - savedGeometry_.size();
            if (!laidOut.isNull())
                window_->setGeometry(QRect(laidOut.topLeft() + frameOffset, laidOut.size() - systemFrame));
            else if (asSkinned)
                window_->setGeometry(savedGeometry_);
            else
                window_->setGeometry(QRect(outer + frameOffset, client));
            if (!asSkinned && laidOut.isNull())
                platform::KeepInWorkArea(window_);
        }
        window_->setMouseTracking(savedMouseTracking_);
        if (cursorSet_)
            window_->unsetCursor();
        window_->setPalette(savedOwnPalette_ ? savedPalette_ : QPalette());
        window_->setAutoFillBackground(savedAutoFill_);
    }
    frameImages_.Clear();
    attached_ = false;
    skinnerState_ = 6;
}

void TWndSkinForm::Release()
{
    if (!attached_)
        return;
    skinnerState_ = 4;
    if (window_)
        window_->removeEventFilter(this);
    frameImages_.Clear();
    attached_ = false;
    skinnerState_ = 6;
}

void TWndSkinForm::StartSkinning()
{
    if (skinnerState_ != 1 || !window_)
        return;
    if (messageBox_ && FramesSkinned() && kind_ != bkNone)
        WidenMessageBox();
    emit Started();
}

void TWndSkinForm::ResetCaptionButtons()
{
    buttons_.clear();
    hot_ = -1;
    pressed_ = -1;
    menuButton_ = -1;
    LayOutCaption();
}

void TWndSkinForm::RebuildFrame()
{
    if (!attached_ || !FramesSkinned())
        return;
    // Sizing, as when taken over; Recolour cuts the shape once at the new size.
    skinnerState_ = 5;
    ResetCaptionButtons();
    frameImages_.Clear();
    regionSize_ = {};
    const bool asSkinned = window_->geometry() == skinnedGeometry_;
    const QRect laidOut = platform::LaidOutPlace(window_);
    SetFrame(platform::ClientSize(window_));
    if (WindowState() == 0) {
        window_->setGeometry(StandingPlace(window_->geometry(), laidOut, window_->minimumSize()));
    }
    if (asSkinned)
        skinnedGeometry_ = window_->geometry();
    skinnerState_ = 1;
}

void TWndSkinForm::Recolour()
{
    if (!attached_)
        return;
    skinnerState_ = 3;
    SkinBindings().RecolourAll(this);
    if (FramesSkinned()) {
        ApplyFace();
        UpdateRegion();
    }
    skinnerState_ = 1;
    RestyleMenus(window_);
    window_->update();
}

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

void TWndSkinForm::RunAction(int action, QPoint globalPoint)
{
    switch (action) {
    case 0:
        PostClose();
        return;
    case 1:
    case 22:
        SetHot(-1);
        if (window_->isMaximized())
            window_->showNormal();
        else
            platform::MaximizeWindow(window_);
        return;
    case 2:
    case 23:
        if (window_->isMinimized())
            window_->showNormal();
        else
            platform::MinimizeWindow(window_);
        return;
    case 3:
    case 11:
    case 12:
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
    if (hot_ >= 0 && hot_ < static_cast<int>(buttons_.size())) {
        buttons_[hot_].State = 1;
        RepaintButton(hot_);
    }
    hot_ = index;
    if (hot_ >= 0) {
        buttons_[hot_].State = pressed_ == hot_ ? 2 : 3;
        RepaintButton(hot_);
    }
}

void TWndSkinForm::RepaintButton(int index)
{
    if (window_ && index >= 0 && index < static_cast<int>(buttons_.size()))
        window_->update(buttons_[index].Rect);
}

QRegion TWndSkinForm::ButtonsArea() const
{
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
    hot_ = menuButton_ >= 0 ? menuButton_ : pressed_;
}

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
    if (hit.Part == HitPart::Button) {
        // The window menu the first click opened took the second press of a double click on the window
        // icon, and closed: the double click closes the window.
        if (IsWindowIconAction(buttons_[hit.Button].Skin->Action) && SoonAfterWindowMenu()) {
            lastWindowMenu_ = -1;
            SetHot(-1);
            PostClose();
            return true;
        }
        if (!active_)
            window_->activateWindow();
        pressed_ = hit.Button;
        hot_ = -1;
        SetHot(hit.Button);
        return true;
    }
    // A press on the frame activates the window, as a window manager would; a bare X server does not.
    if (!active_)
        window_->activateWindow();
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
            window_->showNormal();
        else if (meta_.MaximizeBox)
            platform::MaximizeWindow(window_);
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
    case QEvent::Resize:
        LayOutCaption();
        UpdateRegion();
        [[fallthrough]];
    case QEvent::LayoutRequest:
        // A message box fixes its width again on its layout pass, which runs after this; and a box
        // narrowed by any other road (a window manager's configure under load) is widened again.
        if (messageBox_ && kind_ != bkNone)
            QMetaObject::invokeMethod(this, &TWndSkinForm::WidenMessageBox, Qt::QueuedConnection);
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
