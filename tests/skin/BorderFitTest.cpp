// Borders deeper than the frame are cut down across when read: every frame drawn from the cut image is
// the one the whole image gave, at any length and in either cell.
#include "skin/core/BorderFit.h"
#include "skin/core/FrameLayout.h"
#include "skin/core/SkinDraw.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// No two neighbouring pixels alike, so a pixel picked from the wrong column or row shows.
QImage Grain(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) & 255, (x * 5 + y * 29) & 255, (x ^ (y * 7)) & 255));
    return image;
}

TDataSkinBorder Border(QSize image, int frames, QMargins edges, int stretch)
{
    TDataSkinBorder border;
    border.Image = Grain(image);
    border.Frames = frames;
    border.Tile = stretch;
    border.LeftWidth = edges.left();
    border.TopHeight = edges.top();
    border.RightWidth = edges.right();
    border.BottomHeight = edges.bottom();
    return border;
}

} // namespace

TEST(FitBordersToFrame, DrawsTheFramesOfTheWholeImage)
{
    TSkinDescription skin;
    // Cells deeper than the frame; the side borders' edges larger together than their shortest length.
    skin.Left = Border({2 * 300, 90}, 2, {0, 7, 0, 5}, 1);
    skin.Right = Border({100, 61}, 1, {0, 40, 0, 40}, 1);
    skin.Top = Border({150, 2 * 200}, 2, {9, 0, 4, 0}, 1);
    skin.Bottom = Border({80, 2 * 70}, 2, {}, 1);
    const TSkinDescription whole = skin;
    FitBordersToFrame(skin);
    const FrameMetrics frame =
        ComputeFrameMetrics(whole.Left, whole.Top, whole.Right, whole.Bottom, bkSizable);
    EXPECT_EQ(ComputeFrameMetrics(skin.Left, skin.Top, skin.Right, skin.Bottom, bkSizable), frame);
    EXPECT_EQ(skin.Left.Image.size(), QSize(2 * MaxBorderWidth, 90));
    EXPECT_EQ(skin.Top.Image.size(), QSize(150, 2 * MaxCaptionHeight));
    struct Side {
        const TDataSkinBorder& fitted;
        const TDataSkinBorder& original;
        bool stacked;
        int depth;
    };
    const Side sides[] = {{skin.Left, whole.Left, false, frame.Left},
                          {skin.Right, whole.Right, false, frame.Right},
                          {skin.Top, whole.Top, true, frame.Caption},
                          {skin.Bottom, whole.Bottom, true, frame.Bottom}};
    for (const Side& side : sides)
        for (const int length : {3, 12, 61, 90, 1000})
            for (const int cell : {1, 2}) {
                SCOPED_TRACE(testing::Message() << side.original.Image.width() << " wide, length " << length
                                                << ", cell " << cell);
                const QSize size = side.stacked ? QSize(length, side.depth) : QSize(side.depth, length);
                const auto draw = [&](const TDataSkinBorder& border) {
                    return SkinFrameBitmap(size, border.Image, border.Edges(), side.stacked, false,
                                           border.Frames, cell);
                };
                ASSERT_TRUE(draw(side.fitted) == draw(side.original));
            }
}

TEST(FitBordersToFrame, KeepsBordersWithinTheFrameAndTiledOnes)
{
    TSkinDescription skin;
    skin.Left = Border({2 * 40, 90}, 2, {}, 1);
    skin.Top = Border({150, 400}, 1, {}, 0);
    const TSkinDescription whole = skin;
    FitBordersToFrame(skin);
    EXPECT_EQ(skin.Left.Image.cacheKey(), whole.Left.Image.cacheKey());
    EXPECT_EQ(skin.Top.Image.cacheKey(), whole.Top.Image.cacheKey());
    EXPECT_TRUE(skin.Right.Image.isNull());
}
