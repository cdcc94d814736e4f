#include "skin/core/BorderFit.h"

#include "skin/core/FrameLayout.h"
#include "skin/core/SkinDraw.h"

#include <QPainter>
#include <algorithm>

namespace {

// Across a border the frame stretches the cell's whole depth evenly into its own (borders have fixed
// edges only along their length), so cutting the depth first and the length later picks the same pixel
// as doing both at once. A tiled centre is cut, not stretched, and keeps its image.
void FitBorder(TDataSkinBorder& border, bool stacked, int depth)
{
    const int frames = std::max(border.Frames, 1);
    const QRect cell = SkinCellRect(border.Image, stacked, frames, 1);
    const int cellDepth = stacked ? cell.height() : cell.width();
    if (border.Image.isNull() || border.Tile != 1 || depth <= 0 || cellDepth <= depth)
        return;
    const QSize fittedCell = stacked ? QSize(cell.width(), depth) : QSize(depth, cell.height());
    const QPoint step = stacked ? QPoint(0, depth) : QPoint(depth, 0);
    QImage fitted(stacked ? QSize(cell.width(), depth * frames) : QSize(depth * frames, cell.height()),
                  border.Image.format());
    QPainter painter(&fitted);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int k = 1; k <= frames; ++k)
        painter.drawImage(step * (k - 1), SkinFrameBitmap(fittedCell, border.Image, border.Edges(), stacked,
                                                          false, frames, k));
    painter.end();
    border.Image = fitted;
}

} // namespace

void FitBordersToFrame(TSkinDescription& skin)
{
    const FrameMetrics frame = ComputeFrameMetrics(skin.Left, skin.Top, skin.Right, skin.Bottom, bkSizable);
    FitBorder(skin.Left, false, frame.Left);
    FitBorder(skin.Right, false, frame.Right);
    FitBorder(skin.Top, true, frame.Caption);
    FitBorder(skin.Bottom, true, frame.Bottom);
}
