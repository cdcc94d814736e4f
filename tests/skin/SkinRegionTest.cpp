/*
 * Checks RegionFromBitmap, which turns a bitmap into a window region: key-coloured pixels are left
 * out and every other pixel is covered, placed at the given offset. Images are built from rows of
 * text, so each case's expected shape is visible in the source. Rows with the same runs share one
 * band of rectangles, and a shape needing more rectangles than the limit gives no region at all
 * rather than a partial one.
 */
#include "skin/core/SkinRegion.h"
#include "skin/core/SkinDraw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// An image from rows of text: 'm' magenta, 'g' magenta with green 1, '.' near magenta with green 2,
// anything else a plain colour.
QImage FromRows(const std::vector<const char*>& rows)
{
    // The width comes from the first row; every row of a case has to be that long.
    const int width = static_cast<int>(strlen(rows[0]));
    QImage image(width, static_cast<int>(rows.size()), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < width; ++x) {
            const char c = rows[static_cast<size_t>(y)][x];
            // qRgb gives fully opaque colours, so premultiplying leaves the key test working on
            // the exact RGB values.
            image.setPixel(x, y,
                           c == 'm'   ? qRgb(255, 0, 255)
                           : c == 'g' ? qRgb(255, 1, 255)
                           : c == '.' ? qRgb(255, 2, 255)
                                      : qRgb(40, 50, 60));
        }
    return image;
}

TEST(RegionFromBitmap, CoversEveryPixelThatIsNotKey)
{
    struct Case {
        const char* what;
        std::vector<const char*> rows;
    };
    const Case cases[] = {
        {"all magenta", {"mmm", "mmm"}},
        {"green 1 counts as key", {"gmg", "mgm"}},
        {"runs per row", {"xxmxm", "mxxxx", "mxxxx", "xmmmx"}},
        {"green 2 is not key", {"m.m", "..."}},
        {"no key at all", {"xx", "xx"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage image = FromRows(c.rows);
        // The offset (7, -3) moves the region, so pixel (x, y) is looked for at (x + 7, y - 3); a
        // limit of 100 lets every case fit, so value() cannot fail.
        const QRegion region = RegionFromBitmap(image, 7, -3, 1, 1, 1, SkinKeyColor, 100).value();
        int pixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const char ch = c.rows[static_cast<size_t>(y)][x];
                const bool inside = ch != 'm' && ch != 'g';
                pixels += inside;
                // Green 2 ('.') must be inside: only exact magenta and green 1 count as key.
                EXPECT_EQ(region.contains(QPoint(x + 7, y - 3)), inside) << x << "," << y;
            }
        int area = 0;
        for (const QRect& rect : region)
            area += rect.width() * rect.height();
        // Comparing the summed rectangle areas with the pixel count proves the rectangles never
        // overlap.
        EXPECT_EQ(area, pixels);
    }
}

TEST(RegionFromBitmap, RowsAlikeShareOneBand)
{
    const QRegion region =
        RegionFromBitmap(FromRows({"mxxm", "mxxm", "mxxm", "xxxx"}), 0, 0, 1, 1, 1, SkinKeyColor, 2).value();
    // Three "mxxm" rows merge into one band holding the run at columns 1 to 2, and the full last
    // row is one more: 2 rectangles, exactly the limit given.
    EXPECT_EQ(region.rectCount(), 2);
    EXPECT_EQ(region.boundingRect(), QRect(0, 0, 4, 4));
}

TEST(RegionFromBitmap, AShapeOfMoreRectanglesThanAllowedIsRefused)
{
    struct Case {
        const char* what;
        std::vector<const char*> rows;
        int rects; // that the region takes
    };
    // Counts traced: three identical rows of three runs make one band of 3; alternating rows of 3
    // and 2 runs give 3+2+3+2 = 10; two full rows then a three-run row give 1+3 = 4; a three-run
    // row then a full one give 3+1 = 4.
    const Case cases[] = {
        {"one band of three runs", {"xmxmx", "xmxmx", "xmxmx"}, 3},
        {"stripes shifted each row", {"xmxmx", "mxmxm", "xmxmx", "mxmxm"}, 10},
        {"the last row alone goes past", {"xxxxx", "xxxxx", "xmxmx"}, 4},
        {"fewer runs than the band above", {"xmxmx", "xxxxx"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage image = FromRows(c.rows);
        const std::optional<QRegion> fits = RegionFromBitmap(image, 0, 0, 1, 1, 1, SkinKeyColor, c.rects);
        ASSERT_TRUE(fits.has_value());
        EXPECT_EQ(fits->rectCount(), c.rects);
        // One rectangle fewer than the shape needs is refused outright.
        EXPECT_FALSE(RegionFromBitmap(image, 0, 0, 1, 1, 1, SkinKeyColor, c.rects - 1).has_value());
    }
}

} // namespace
