#pragma once
// The window skinner: one per skinned top-level window, a child of the window and its event filter. It
// takes the window over (frameless, the skin frame in the contents margins so the client area keeps its
// size, the shape of transparent borders as the window's mask, the face colour), paints the frame,
// caption and caption buttons, and handles the mouse there: caption buttons, move, resize, double
// clicks and the window menu. Detach gives the window back as it was.
#include "platform_gui/WindowMenu.h"
#include "platform_gui/WindowMeta.h"
#include "skin/FrameImageCache.h"
#include "skin/core/FrameLayout.h"

#include <QFont>
#include <QMargins>
#include <QObject>
#include <QPalette>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <vector>

class QMenu;
class QMouseEvent;
class QPainter;
class TSkinData;
namespace platform {
class MessageEvent;
}

class TWndSkinForm : public QObject {
    Q_OBJECT
public:
    TWndSkinForm(QWidget* window, TSkinData* data);
    ~TWndSkinForm() override;

    QWidget* Window() const { return window_; }
    TSkinData* Data() const;

    // Takes the window over; once.
    void Attach();
    // Gives the window back its flags, margins, client size, place, mask, colours and mouse tracking.
    void Detach();
    // Lets go of the window without giving anything back: the window, or the application, is going.
    void Release();
    // The step after taking over, run from the event queue: the window's controls are found here.
    void StartSkinning();
    // The frame widths and caption buttons from the component's (new) description, the frame fitted
    // around the unchanged client area; the window's shape follows with Recolour.
    void RebuildFrame();
    // Drops the caption buttons, which point into a description that is being replaced.
    void ResetCaptionButtons();
    // The skin's face colour on the window again, and a repaint.
    void Recolour();

    // 0 new, 1 running, 3 re-colouring, 4 detaching, 5 sizing, 6 gone.
    int SkinnerState() const { return skinnerState_; }
    // The window's controls were found and bound: controls shown from now on are bound as they come.
    bool ControlsFound() const { return controlsFound_; }
    // 0 normal, 1 maximised, 2 minimised.
    int WindowState() const;
    bool IsActive() const { return active_; }
    TBorderKind BorderKind() const { return kind_; }
    const FrameMetrics& Frame() const { return frame_; }
    const platform::WindowMeta& Meta() const { return meta_; }

    struct CaptionButton {
        const TDataSkinSysButton* Skin = nullptr;
        QRect Rect;
        bool Shown = false;
        int State = 1; // 1 normal, 2 pressed, 3 hot
    };
    // The caption buttons as the last layout placed them.
    const std::vector<CaptionButton>& Buttons() const { return buttons_; }
    // Lays the caption out for the window's size and state now.
    void LayOutCaption();
    QRect TitleText() const { return title_.Text; }
    // The title as the caption shows it, cut with an ellipsis only where it has no room.
    QString ShownTitle() const;
    HitResult HitAt(QPoint windowPoint) const;

    // Paints the frame, caption and buttons with the painter on the window.
    void PaintFrame(QPainter& painter);
    // The window's mask: the client area and each transparent border's shape; none without Trans.
    void UpdateRegion();
    QRegion Region() const { return region_; }
    // The border bitmaps kept between paints.
    const FrameImageCache& FrameImages() const { return frameImages_; }

    // A right click on the caption or Alt+Space: the window menu at the point (global). A second call
    // within the double-click time while a caption button is hot closes the window.
    void WindowMenuAt(QPoint globalPoint);
    // The window menu, once it was shown; null before.
    QMenu* WindowMenu() const;
    // The caption font: the desktop's title font, looked up once; tests pin one.
    static void SetCaptionFont(const QFont& font);
    static QFont CaptionFont();

signals:
    // The window was taken over and is running: control skinners attach here.
    void Started();
    // A caption button with an Action of the skin's own was clicked (also posted to the window as
    // WM_SKINCAPTIONACTION).
    void CaptionAction(int action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FramesSkinned() const;
    void TakeOver();
    // The frame of the component's description around a client area of the size.
    void SetFrame(const QSize& client);
    void FitFrame(const QSize& client);
    void FrameSizeLimits();
    void GiveBackSizeLimits();
    // A box sized by its text (a message or an input box) is widened until its whole title shows.
    void WidenToTitle();
    // A dialog its program left unplaced is centred, its whole frame over its parent window (else the
    // work area), as it is shown.
    bool ShowDialog(QEvent* event);
    void CentreDialog();
    // A resize the program makes goes out with the place the window system last reported, which is an
    // older one while the centring move is still on its way through a window manager (which then puts the
    // box there): the centred place goes out again after it.
    void KeepCentred();
    void ApplyFace();
    QSize TitleSize() const;
    // The window's small icon, else the application's.
    QImage IconImage() const;
    void ShiftUnlaidChildren(QPoint by);
    CaptionState CaptionRules() const;
    std::vector<QRect> HitButtons() const;
    bool Paint(QEvent* event);
    // The engine's messages the application may send the window.
    bool SkinMessage(platform::MessageEvent& message);
    bool MousePress(QMouseEvent* event);
    bool MouseRelease(QMouseEvent* event);
    bool MouseDoubleClick(QMouseEvent* event);
    bool MouseMove(QMouseEvent* event);
    // Lights the caption button (-1: none); the hover check runs while one is lit.
    void SetHot(int index);
    // The lit caption button goes out once the mouse is off it, also where the window saw no move or
    // leave (the mouse went straight into a child that follows it itself); not while a menu is open.
    void HoverCheck();
    // Runs the caption button's action, clicked at the point (global).
    void RunAction(int action, QPoint globalPoint);
    // The buttons are up and unlit again once the window menu closes; hover takes over.
    void WindowMenuClosed();
    // Within the double-click time of the last call for the window menu.
    bool SoonAfterWindowMenu() const;
    // A press the open window menu took, beside it, is the second click of a double click that closes
    // the window.
    bool SecondClickBesideMenu(QEvent* event);
    void PostClose();
    void Drag(QPoint globalPoint);
    void UpdateCursor(HitPart part);
    void PaintBorder(QPainter& painter, const TDataSkinBorder& border, const QRect& rect, bool stacked);
    void PaintCaption(QPainter& painter);
    void RepaintFrame();
    void RepaintButton(int index);
    QRegion ButtonsArea() const;
    // The frame painted whole: no caption button is lit any more, but one held pressed or holding the
    // open window menu.
    void DropHot();
    // The window less its client area: where the frame paints.
    QRegion FrameRegion() const;

    QPointer<QWidget> window_;
    QPointer<TSkinData> data_;
    platform::WindowMeta meta_;
    TBorderKind kind_ = bkSizable;
    bool messageBox_ = false;
    bool sizedByText_ = false;
    bool widened_ = false;
    // Where the shown dialog was centred (its client's corner), until the operator takes it or it hides.
    std::optional<QPoint> centredAt_;
    bool inShow_ = false;
    FrameMetrics frame_;
    std::vector<CaptionButton> buttons_;
    TitlePlacement title_;
    FrameImageCache frameImages_;
    int hot_ = -1;
    int pressed_ = -1;
    QTimer hoverTimer_;
    // The caption button whose click opened the window menu, while it is open.
    int menuButton_ = -1;
    // The press beside the open menu that closed the window: where and when.
    struct ClosingClick {
        QPoint At;
        qint64 Time = -1;
    };
    ClosingClick closingClick_;
    // The window was active when its window menu opened.
    bool activeBeforeMenu_ = false;
    bool active_ = false;
    int skinnerState_ = 0;
    bool attached_ = false;
    bool controlsFound_ = false;
    bool inPaint_ = false;
    QRegion region_;
    QSize regionSize_;
    // When the window menu was last asked for.
    qint64 lastWindowMenu_ = -1;
    QPointer<QMenu> menu_;

    // What the window had before it was taken over.
    Qt::WindowFlags savedFlags_;
    QRect savedOuter_;
    QRect savedGeometry_;
    // Where the skin put the window: still there at the give-back, the window gets its old place back.
    QRect skinnedGeometry_;
    QMargins savedMargins_;
    QSize savedMinimum_;
    QSize savedMaximum_;
    QSize framedMinimum_;
    QSize framedMaximum_;
    bool savedMouseTracking_ = false;
    bool savedOwnPalette_ = false;
    QPalette savedPalette_;
    bool savedAutoFill_ = false;
    QPoint childShift_;
    bool cursorSet_ = false;

    // The move, and the resize when the window system does not do it.
    struct DragState {
        HitPart Part = HitPart::Client;
        QPoint Start;
        QRect Geometry;
        // A caption pressed: the move starts when the mouse moves.
        bool Pending = false;
    };
    DragState drag_;
};
