#include "skin/WindowSkinner.h"

#include "platform_gui/WindowFrame.h"
#include "platform_gui/WorkArea.h"
#include "skin/BorderKind.h"
#include "skin/ControlDiscovery.h"
#include "skin/SkinBinding.h"
#include "skin/SkinData.h"
#include "skin/SkinMenus.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QWindow>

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

} // namespace

TWndSkinForm::TWndSkinForm(QWidget* window, TSkinData* data) : QObject(window), window_(window), data_(data)
{
    hoverTimer_.setInterval(250);
    connect(&hoverTimer_, &QTimer::timeout, this, &TWndSkinForm::HoverCheck);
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
    sizedByText_ = messageBox_ || qobject_cast<QInputDialog*>(window_) != nullptr;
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
    savedOuter_ = QRect(platform::StandingCorner(window_), window_->frameGeometry().size());
    savedGeometry_ = window_->geometry();
    savedMargins_ = window_->contentsMargins();
    savedMinimum_ = window_->minimumSize();
    savedMaximum_ = window_->maximumSize();
    savedMouseTracking_ = window_->hasMouseTracking();
    savedOwnPalette_ = window_->testAttribute(Qt::WA_SetPalette);
    savedPalette_ = window_->palette();
    savedAutoFill_ = window_->autoFillBackground();
    const QPoint systemFrameCorner = savedGeometry_.topLeft() - window_->frameGeometry().topLeft();
    ApplyFlags(window_, savedFlags_ | Qt::FramelessWindowHint);
    window_->setMouseTracking(true);
    SetFrame(client);
    if (placed && WindowState() == 0) {
        // The window stays where it stands: its outer corner where the window system's frame had it and
        // its client size, the skin's frame on top (so a saved place, outer corner and client size,
        // comes up as it was saved); one the windows bar laid out keeps its whole rectangle. Inside the
        // work area.
        platform::PlaceFrameless(
            window_,
            StandingPlace(QRect(savedOuter_.topLeft(), window_->size()), laidOut, window_->minimumSize()),
            systemFrameCorner);
    }
    skinnedGeometry_ = window_->geometry();
    ApplyFace();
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
    hoverTimer_.stop();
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
    hoverTimer_.stop();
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
    if (sizedByText_ && FramesSkinned() && kind_ != bkNone)
        WidenToTitle();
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
