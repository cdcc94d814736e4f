/*
 * Builds the shape region of a skinned window. When no border is transparent, or the kind is
 * bkNone, the shape is the whole window rectangle. Otherwise the shape starts from the inside of
 * the frame and adds the left, right, caption and bottom strips in that order. Each strip is added
 * either as its plain rectangle or as the pixels of its cell-1 frame bitmap that are not
 * SkinKeyColor. One rectangle budget is shared by every RegionFromBitmap call, and the joined
 * region is checked against MaxShapeRects again at the end.
 */
#include "skin/core/WindowShape.h"

#include "skin/core/SkinDraw.h"
#include "skin/core/SkinRegion.h"

std::optional<QRegion> WindowShape(const TSkinDescription& skin, const FrameMetrics& frame, QSize size,
                                   TBorderKind kind, const BorderBitmap& bitmap)
{
    const QRect window(QPoint(0, 0), size);
    const bool anyTrans =
        skin.Left.Trans == 1 || skin.Right.Trans == 1 || skin.Top.Trans == 1 || skin.Bottom.Trans == 1;
    // A single Trans == 1 border is enough to shape the whole frame; the other borders then join
    // the shape as plain rectangles.
    if (!anyTrans || kind == bkNone)
        return QRegion(window);
    const int w = size.width();
    const int h = size.height();
    QRegion region(window.marginsRemoved(frame.Margins()));
    int budget = MaxShapeRects;
    // Each border's shape has what the ones before it left of the budget.
    const auto add = [&](const TDataSkinBorder& border, const QRect& rect, bool stacked, bool shaped) {
        if (rect.isEmpty())
            return true;
        // A strip joins whole when it is not shaped or has no image. A strip is shaped only with
        // Trans == 1 and more than one pixel across: the side strips need h > 1, the caption needs
        // Caption > 1 and the bottom needs Bottom >= 2.
        if (!shaped || border.Image.isNull()) {
            region += rect;
            return true;
        }
        // A given bitmap function builds the strip from the same bitmaps the window paints.
        // Without one, SkinFrameBitmap draws frame 1, tiling unless Tile is 1.
        const QImage strip = bitmap ? bitmap(border, rect.size(), stacked)
                                    : SkinFrameBitmap(rect.size(), border.Image, border.Edges(), stacked,
                                                      border.Tile != 1, border.Frames, 1);
        const std::optional<QRegion> piece =
            RegionFromBitmap(strip, rect.left(), rect.top(), 1, 1, 1, SkinKeyColor, budget);
        if (!piece)
            return false;
        // The budget falls by each piece's rectangle count. For example, if the left strip takes
        // 1500 rectangles, the right strip may take at most 2500.
        budget -= piece->rectCount();
        region += *piece;
        return true;
    };
    // The && chain stops at the first strip over its budget, so the later strips are never built
    // and the function returns nothing.
    const bool fits =
        add(skin.Left, QRect(0, 0, frame.Left, h), false, skin.Left.Trans == 1 && h > 1) &&
        add(skin.Right, QRect(w - frame.Right, 0, frame.Right, h), false, skin.Right.Trans == 1 && h > 1) &&
        add(skin.Top, QRect(frame.Left, 0, w - frame.Left - frame.Right, frame.Caption), true,
            skin.Top.Trans == 1 && frame.Caption > 1) &&
        add(skin.Bottom, QRect(frame.Left, h - frame.Bottom, w - frame.Left - frame.Right, frame.Bottom),
            true, skin.Bottom.Trans == 1 && frame.Bottom >= 2);
    // Joining the pieces splits bands where their rows differ, so the whole is counted again.
    if (!fits || region.rectCount() > MaxShapeRects)
        return std::nullopt;
    return region;
}
