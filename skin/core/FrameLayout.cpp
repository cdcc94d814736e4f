/*
 * Derives a skinned frame's geometry from the skin objects and the window's state: border depths,
 * which caption buttons show, where the title and buttons sit, and what part of the window a point
 * falls on. PlaceCaption drives the caption layout: it decides each button's visibility through
 * CaptionButtonShown, which chains VisibilityHolds, Visibility1Holds and ActionAllows, finds the
 * largest left edge of the shown Align 1 buttons for PlaceTitle's dialog clip, then places buttons
 * around the title text. HitTest takes the frame metrics and the button rectangles that layout
 * yields. The functions keep no state; each works only from its arguments.
 */
#include "skin/core/FrameLayout.h"

#include <algorithm>
#include <optional>

namespace {

// One cell's depth: the image's length along the axis its frames are laid across, divided by the
// frame count (0 or less counts as 1), capped at most; e.g. a stacked image 60 high with 3 frames
// gives 20. A null image gives 0.
int CellExtent(const QImage& image, bool stacked, int frames, int most)
{
    if (image.isNull())
        return 0;
    return std::min((stacked ? image.height() : image.width()) / std::max(frames, 1), most);
}

} // namespace

FrameMetrics ComputeFrameMetrics(const TDataSkinBorder& left, const TDataSkinBorder& top,
                                 const TDataSkinBorder& right, const TDataSkinBorder& bottom,
                                 TBorderKind kind)
{
    // No border means all-zero metrics: the whole window is client area.
    if (kind == bkNone)
        return {};
    // Side borders split their width by frames and top and bottom their height; only the caption
    // may reach MaxCaptionHeight.
    return {CellExtent(left.Image, false, left.Frames, MaxBorderWidth),
            CellExtent(top.Image, true, top.Frames, MaxCaptionHeight),
            CellExtent(right.Image, false, right.Frames, MaxBorderWidth),
            CellExtent(bottom.Image, true, bottom.Frames, MaxBorderWidth)};
}

namespace {

// The codes both Visibility and Visibility1 know; as Visibility, 6 and 8 also want a system menu.
std::optional<bool> StateRule(int code, const CaptionState& state, bool withSystemMenu)
{
    // Called without the system-menu requirement, as Visibility1 is, codes 6 and 8 depend on their
    // boxes alone.
    const bool systemMenu = !withSystemMenu || state.SystemMenu;
    switch (code) {
    case 0:
        return true;
    case 1:
        return state.Maximized;
    case 2:
        return !state.Maximized;
    case 3:
        return state.Active;
    case 4:
        return !state.Active;
    case 6:
        return state.MaximizeBox && systemMenu;
    case 7:
        return !state.MaximizeBox;
    case 8:
        return state.MinimizeBox && systemMenu;
    case 9:
        return !state.MinimizeBox;
    // Unknown here: the caller applies its own codes.
    default:
        return std::nullopt;
    }
}

} // namespace

bool VisibilityHolds(int code, const CaptionState& state)
{
    if (const std::optional<bool> rule = StateRule(code, state, true))
        return *rule;
    // Shown only on a dialog-kind window that is not a message box.
    if (code == 200)
        return state.Kind == bkDialog && !state.MessageBox;
    // 100 needs a maximised MDI child in this frame, and no window here has MDI children; 1000 to 2000
    // are asked by CaptionButtonShown, which knows the Action.
    return code == -1 || (code >= 201 && code <= 999);
}

bool Visibility1Holds(int code, bool visibilityResult, const CaptionState& state)
{
    if (const std::optional<bool> rule = StateRule(code, state, false))
        return *rule;
    // Code 100 passes the Visibility result through; every other unhandled code hides the button.
    return code == 100 && visibilityResult;
}

bool ActionAllows(int action, const CaptionState& state)
{
    // Unlisted actions are always allowed.
    switch (action) {
    case 0:
        return state.SystemMenu;
    case 1:
        return state.MaximizeBox;
    case 2:
        return state.MinimizeBox;
    case 3:
    case 11:
    case 12:
        return state.Kind != bkDialog;
    default:
        return true;
    }
}

bool CaptionButtonShown(const TDataSkinSysButton& button, const CaptionState& state)
{
    bool visibility = VisibilityHolds(button.Visibility, state);
    // For 1000 to 2000, VisibilityHolds has already answered false; only the window's own answer
    // can show the button, and no AskWindow keeps it hidden.
    if (button.Visibility >= 1000 && button.Visibility <= 2000)
        visibility = state.AskWindow && state.AskWindow(button.Visibility, button.Action);
    return visibility && Visibility1Holds(button.Visibility1, visibility, state) &&
           ActionAllows(button.Action, state);
}

QRect CaptionButtonRect(const TDataSkinSysButton& button, QSize size, int windowWidth, const QRect& titleText)
{
    // Align 1 counts Xcoord back from the right edge (width 300, Xcoord 40: x 260); 2 and 8 stand
    // Xcoord left of the title text, 3 and 9 Xcoord right of it.
    switch (button.Align) {
    case 0:
        return QRect(QPoint(button.Xcoord, button.Ycoord), size);
    case 1:
        return QRect(QPoint(windowWidth - button.Xcoord, button.Ycoord), size);
    case 2:
    case 8:
        return QRect(QPoint(titleText.left() - size.width() - button.Xcoord, button.Ycoord), size);
    case 3:
    case 9:
        return QRect(QPoint(titleText.left() + titleText.width() + button.Xcoord, button.Ycoord), size);
    default:
        return {};
    }
}

TitlePlacement PlaceTitle(const TDataSkinTitle& title, QSize textSize, int windowWidth, int captionHeight,
                          TBorderKind kind, bool rightToLeft, int alignOneLeft)
{
    // The title object's edge slots hold TextShift, TextShiftVert and TextRightClip.
    const int textShift = title.LeftWidth;
    const int textShiftVert = title.TopHeight;
    const int textRightClip = title.RightWidth;
    const int width = textSize.width() + title.TXTBackleft + title.TXTBackRight;
    int left = textShift;
    // Right to left or alignment 2 sets the strip against the right clip; alignment 1 centres it
    // (width 300, strip 100: left 100).
    if (rightToLeft || title.TextAlignment == 2)
        left = windowWidth - textRightClip - width;
    else if (title.TextAlignment == 1)
        left = (windowWidth - width) / 2;
    // Dialogs show no icon: their title starts where the icon would have been.
    if (kind == bkDialog && title.TextAlignment == 0 && !rightToLeft)
        left -= 16;
    // A dialog with a shown Align 1 button past x 5 clips there less 5 (alignOneLeft 250: clip
    // 245); otherwise at TextRightClip from the right edge.
    const int clip = kind == bkDialog && alignOneLeft > 5 ? alignOneLeft - 5 : windowWidth - textRightClip;
    const int right = std::min(left + width, clip);
    // Centred in the caption, then lowered by half of TextShiftVert: caption 24, text 14, shift 4
    // gives 5 + 2 = 7.
    const int top = (captionHeight - textSize.height()) / 2 + textShiftVert / 2;
    TitlePlacement placement;
    // Widths floor at 0 when the clip falls left of the strip's start.
    placement.Back = QRect(left, 0, std::max(right - left, 0), captionHeight);
    placement.Text =
        QRect(left + title.TXTBackleft, top,
              std::max(right - title.TXTBackRight - left - title.TXTBackleft, 0), textSize.height());
    return placement;
}

bool IsWindowIconAction(int action)
{
    return action == 3 || action == 11;
}

QSize CaptionButtonSize(const TDataSkinSysButton& button)
{
    // An icon button's image is one cell whatever frame count the skin gives; without an image it
    // shows the small icon.
    if (IsWindowIconAction(button.Action))
        return button.Image.isNull() ? CaptionIconSize : button.Image.size();
    // Image 60 by 18 with 3 frames: a 20 by 18 cell.
    return {button.Image.width() / std::max(button.Frames, 1), button.Image.height()};
}

CaptionLayout PlaceCaption(const std::vector<TDataSkinSysButton>& buttons, const TDataSkinTitle& title,
                           const CaptionState& state, int windowWidth, int captionHeight, QSize titleSize,
                           bool rightToLeft, bool hasIcon)
{
    CaptionLayout layout;
    std::vector<bool> shown;
    int alignOneLeft = 0;
    for (const TDataSkinSysButton& button : buttons) {
        // Icon buttons depend on the window having an icon, not on their own image.
        const bool hasImage = IsWindowIconAction(button.Action) ? hasIcon : !button.Image.isNull();
        shown.push_back(hasImage && CaptionButtonShown(button, state));
        if (shown.back() && button.Align == 1)
            alignOneLeft = std::max(alignOneLeft, windowWidth - button.Xcoord);
    }
    layout.Title =
        PlaceTitle(title, titleSize, windowWidth, captionHeight, state.Kind, rightToLeft, alignOneLeft);
    // Buttons beside the title stand beside its text with the strip's caps.
    const QRect titleText = layout.Title.Text.adjusted(-title.TXTBackleft, 0, title.TXTBackRight, 0);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const TDataSkinSysButton& button = buttons[i];
        QSize size = CaptionButtonSize(button);
        // A button taller than the caption is cut to its height, so it never reaches into the
        // client area.
        size.setHeight(std::min(size.height(), captionHeight));
        layout.Buttons.push_back(shown[i] ? CaptionButtonRect(button, size, windowWidth, titleText)
                                          : QRect());
    }
    return layout;
}

HitResult HitTest(QPoint point, QSize window, const FrameMetrics& frame, bool sizable, bool maximized,
                  const std::vector<QRect>& buttons)
{
    const int x = point.x();
    const int y = point.y();
    const int w = window.width();
    const int h = window.height();
    // Inside the frame's margins is client, tested first, so the sizing edges exist only on the
    // frame.
    const QRect client(frame.Left, frame.Caption, w - frame.Left - frame.Right,
                       h - frame.Caption - frame.Bottom);
    if (client.contains(point))
        return {HitPart::Client};
    if (sizable && !maximized) {
        // The window sizes from its thin outer edge, whatever the skin's borders are wide; near a
        // corner the edge sizes both ways.
        const bool nearLeft = x < SizingCorner;
        const bool nearRight = x >= w - SizingCorner;
        const bool nearTop = y < SizingCorner;
        const bool nearBottom = y >= h - SizingCorner;
        // Top edge rows win over side columns; within 16 px of a side the edge sizes both ways:
        // width 400, x 390, y 2 gives TopRight.
        if (y < SizingEdge)
            return {nearLeft ? HitPart::TopLeft : nearRight ? HitPart::TopRight : HitPart::Top};
        if (y >= h - SizingEdge)
            return {nearLeft ? HitPart::BottomLeft : nearRight ? HitPart::BottomRight : HitPart::Bottom};
        if (x < SizingEdge)
            return {nearTop ? HitPart::TopLeft : nearBottom ? HitPart::BottomLeft : HitPart::Left};
        if (x >= w - SizingEdge)
            return {nearTop ? HitPart::TopRight : nearBottom ? HitPart::BottomRight : HitPart::Right};
    }
    // In the caption band the lowest-index button containing the point wins; empty rectangles of
    // hidden buttons contain nothing.
    if (y < frame.Caption) {
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].contains(point))
                return {HitPart::Button, static_cast<int>(i)};
        return {maximized ? HitPart::Menu : HitPart::Caption};
    }
    // Any other point in the frame, including the sizing edges of a fixed or maximised window, is
    // plain border.
    return {HitPart::Border};
}
