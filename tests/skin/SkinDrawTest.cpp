/*
 * Checks the skin drawing routines by painting onto canvases filled with a known background and
 * comparing the result pixel by pixel with images built independently. Expected frames come from
 * SignatureImage over a CellLayout, where each object, cell and part has its own signature colour,
 * so a piece drawn from the wrong cell or at the wrong place shows up as a wrong pixel. Painted
 * runs one drawing call on a fresh Canvas, Pixels builds hand-made sources, and ExpectSamePixels
 * stops at the first mismatch. The SkinDrawKept tests compare drawings made on the application's
 * thread, where images are kept, with ones made on another thread, and check the bounds on what is
 * kept.
 */
#include "skin/core/SkinDraw.h"
#include "SkinCellImages.h"
#include "skin/core/SkinImageCache.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <limits>

using namespace skinbuilder;

namespace {

// Every pixel that no drawing call touches keeps this value, so tests compare against it to show
// that nothing was painted there.
constexpr QRgb Background = 0xFF102030;

QImage Canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Background);
    return image;
}

// Returns a background canvas of the given size after the callback has drawn on it, so each test
// can compare what one drawing call left against Background.
QImage Painted(int width, int height, const std::function<void(QPainter&)>& paint)
{
    QImage image = Canvas(width, height);
    QPainter painter(&image);
    paint(painter);
    return image;
}

// An image whose pixel (x, y) is the given colour.
QImage Pixels(int width, int height, const std::function<QRgb(int, int)>& colour)
{
    // The loop sets every pixel, so no fill is needed first.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colour(x, y));
    return image;
}

// QMargins takes left, top, right, bottom, the same order as the Edges fields passed here.
QMargins Margins(const Edges& edges)
{
    return {edges.left, edges.top, edges.right, edges.bottom};
}

// What a frame of cell k drawn at the size must show: the signature of each part at its place.
QImage ExpectedFrame(int objectId, int k, QSize size, const Edges& edges)
{
    // The layout is made at the target size itself, so the signature image cropped to cell k is
    // the frame that the drawing call has to match.
    const ImageLayout layout = CellLayout(objectId, k, size, edges);
    return SignatureImage(layout).copy(layout.Cell(k));
}

void ExpectSamePixels(const QImage& actual, const QImage& expected)
{
    // ASSERT stops at the first differing pixel and the streamed coordinates name it, so a
    // misplaced frame reports one pixel rather than every one.
    ASSERT_EQ(actual.size(), expected.size());
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            ASSERT_EQ(actual.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
}

TEST(SkinFrameBitmap, CornersKeepTheirSizeAndEdgesStretchAlongOneAxis)
{
    const Edges edges{3, 2, 4, 5};
    struct Case {
        const char* what;
        QSize target;
        bool stacked;
        int n;
        int k;
        int cellShown;
    };
    // The cases cover k above n showing cell n (k 6, n 2), k 0 showing cell 1, and a 7 × 7 target
    // that is exactly 3 + 4 columns and 2 + 5 rows, leaving an empty centre while every edge
    // stays.
    const Case cases[] = {
        {"larger", {40, 30}, false, 2, 1, 1},       {"same size", {20, 16}, false, 2, 2, 2},
        {"stacked cells", {33, 21}, true, 2, 2, 2}, {"cell beyond the count", {25, 25}, false, 2, 6, 2},
        {"cell 0", {25, 25}, false, 2, 0, 1},       {"exactly both edges wide", {7, 7}, false, 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The source always holds two 20 × 16 cells with the same edges, side by side or stacked;
        // only the target size and the cell asked for change.
        const QImage image = SignatureImage(CellLayout(1, 2, {20, 16}, edges, c.stacked));
        const QImage frame = SkinFrameBitmap(c.target, image, Margins(edges), c.stacked, false, c.n, c.k);
        ExpectSamePixels(frame, ExpectedFrame(1, c.cellShown, c.target, edges));
    }
}

TEST(SkinFrameBitmap, TargetSmallerThanTwoEdgesDropsBoth)
{
    // Cell 20 × 16 with edges 3, 2, 4, 5: kept, the side edges would meet at column 2 or 3.
    const QMargins edges(3, 2, 4, 5);
    const QImage image = SignatureImage(CellLayout(1, 1, {20, 16}, {3, 2, 4, 5}));
    // Width 6 is below 3 + 4, so only the side edges go; height 30 exceeds 2 + 5, so the top and
    // bottom edges stay.
    const QImage narrow = SkinFrameBitmap({6, 30}, image, edges, false, false, 1, 1);
    EXPECT_EQ(narrow.pixel(2, 15), Signature(1, 1, CellPart::Centre));
    EXPECT_EQ(narrow.pixel(3, 15), Signature(1, 1, CellPart::Centre));
    EXPECT_EQ(narrow.pixel(3, 0), Signature(1, 1, CellPart::Edge)); // the top edge, 2 rows, stays
    EXPECT_EQ(narrow.pixel(3, 29), Signature(1, 1, CellPart::Edge));
    // Here height 6 is below 2 + 5, so the top and bottom edges go and rows 2 and 3 show the
    // centre, while width 40 keeps the left edge at column 1.
    const QImage low = SkinFrameBitmap({40, 6}, image, edges, false, false, 1, 1);
    EXPECT_EQ(low.pixel(20, 2), Signature(1, 1, CellPart::Centre));
    EXPECT_EQ(low.pixel(20, 3), Signature(1, 1, CellPart::Centre));
    EXPECT_EQ(low.pixel(1, 3), Signature(1, 1, CellPart::Edge));
}

// Each call must return an image rather than fail for a count of 0 or -3, a zero-wide target,
// edges of the largest int and a null source.
TEST(SkinFrameBitmap, CountsBelowOneHugeEdgesAndEmptyTargetsDoNotFail)
{
    const QImage image = SignatureImage(CellLayout(2, 1, {10, 10}, {2, 2, 2, 2}));
    EXPECT_EQ(SkinFrameBitmap({12, 12}, image, {2, 2, 2, 2}, false, false, 0, 1).pixel(6, 6),
              Signature(2, 1, CellPart::Centre));
    // With count and cell both -3, the top-left pixel still shows the corner of cell 1, the only
    // cell.
    EXPECT_EQ(SkinFrameBitmap({12, 12}, image, {2, 2, 2, 2}, false, true, -3, -3).pixel(0, 0),
              Signature(2, 1, CellPart::Corner));
    EXPECT_TRUE(SkinFrameBitmap({0, 12}, image, {}, false, false, 1, 1).isNull());
    // Adding two of these edges would overflow int; the expected result matches edges that do not
    // fit, with the centre filling the target.
    const int huge = std::numeric_limits<int>::max();
    EXPECT_EQ(SkinFrameBitmap({12, 12}, image, {huge, huge, huge, huge}, false, false, 1, 1).pixel(6, 6),
              Signature(2, 1, CellPart::Centre));
    // A null source still yields an image of the target's size.
    EXPECT_EQ(SkinFrameBitmap({5, 5}, QImage(), {1, 1, 1, 1}, false, false, 1, 1).size(), QSize(5, 5));
}

TEST(SkinFrameBitmap, TiledCentreRepeatsWithoutASeam)
{
    // Edges of 2; the centre is 3 × 2 pixels, each of its own colour.
    const Edges edges{2, 2, 2, 2};
    // Each centre pixel gets its own colour, so a tile shifted by one pixel, or a seam where tiles
    // meet, changes the expected value.
    const auto centreColour = [](int cx, int cy) { return qRgb(100 + cx, 50 + cy, 0); };
    QImage image = SignatureImage(CellLayout(1, 1, {7, 6}, edges));
    // Only the 3 × 2 centre of the 7 × 6 signature cell is overwritten; its corners and edges keep
    // their signatures.
    for (int y = 2; y < 4; ++y)
        for (int x = 2; x < 5; ++x)
            image.setPixel(x, y, centreColour(x - 2, y - 2));
    const QSize target(15, 12); // a centre of 11 × 8: the tiles end 1 column and 0 rows past it
    QImage expected = ExpectedFrame(1, 1, target, edges);
    // Target column x repeats source centre column (x - 2) % 3, so column 12 shows column 1 of the
    // fourth tile, which the right edge cuts off.
    for (int y = 2; y < 10; ++y)
        for (int x = 2; x < 13; ++x)
            expected.setPixel(x, y, centreColour((x - 2) % 3, (y - 2) % 2));
    ExpectSamePixels(SkinFrameBitmap(target, image, Margins(edges), false, true, 1, 1), expected);
}

TEST(SkinFrameBitmap, TiledCentreLargerThanTheTargetShowsItsCorner)
{
    // Colours 6x and 8y stay below 256 over 40 × 30 (at most 234 and 232), so every source pixel
    // differs and the check can tell where each frame pixel came from.
    const QImage image = Pixels(40, 30, [](int x, int y) { return qRgb(6 * x, 8 * y, 90); });
    // The 5 × 3 centre (9 - 2 - 2 by 7 - 3 - 1) starts at (2, 3), as does the source centre, so an
    // unscaled tile anchored at the centre's top-left shows source pixel (x, y) at frame pixel (x,
    // y).
    const QImage frame = SkinFrameBitmap({9, 7}, image, {2, 3, 2, 1}, false, true, 1, 1);
    for (int y = 3; y < 6; ++y)
        for (int x = 2; x < 7; ++x)
            ASSERT_EQ(frame.pixel(x, y), image.pixel(x, y)) << x << "," << y;
}

TEST(TileDraw, RunsWholeCopiesPastTheTarget)
{
    const QImage piece = Pixels(2, 2, [](int x, int y) { return qRgb(10 * x, 10 * y, 200); });
    // Copies of the 2 × 2 piece start at 1, 3 and 5 on each axis; the third covers 5 and 6, one
    // past the target's last column and row.
    const QImage canvas =
        Painted(8, 8, [&](QPainter& p) { TileDraw(p, QRect(1, 1, 5, 5), piece, piece.rect()); });
    EXPECT_EQ(canvas.pixel(6, 6), qRgb(10, 10, 200)); // the third copy reaches column and row 6
    // Column 7 stays untouched, so drawing ends with the copy that crosses the target's edge.
    EXPECT_EQ(canvas.pixel(7, 7), Background);
    EXPECT_EQ(canvas.pixel(0, 0), Background);
    // A zero-width source rect draws nothing.
    const QImage none =
        Painted(4, 4, [&](QPainter& p) { TileDraw(p, QRect(0, 0, 4, 4), piece, QRect(0, 0, 0, 2)); });
    EXPECT_EQ(none.pixel(1, 1), Background);
}

TEST(DrawSkinFrame, TransparentShowsTheBackgroundThroughMagenta)
{
    // Only the top-left 2 × 2 of the source is the key colour; the target has the source's size,
    // so canvas pixel (2, 2) takes source pixel (0, 0).
    const QImage image = Pixels(6, 6, [](int x, int y) { return x < 2 && y < 2 ? Magenta : qRgb(1, 2, 3); });
    const QImage opaque = Painted(10, 10, [&](QPainter& p) {
        // This call and the next differ only in the argument before the counts, false here and
        // true there, and only the second shows the background through the key colour.
        DrawSkinFrame(p, QRect(2, 2, 6, 6), image, false, false, false, 1, 1, {});
    });
    const QImage keyed = Painted(10, 10, [&](QPainter& p) {
        DrawSkinFrame(p, QRect(2, 2, 6, 6), image, false, false, true, 1, 1, {});
    });
    EXPECT_EQ(opaque.pixel(2, 2), Magenta);
    EXPECT_EQ(keyed.pixel(2, 2), Background);
    EXPECT_EQ(keyed.pixel(5, 5), qRgb(1, 2, 3));
    EXPECT_EQ(keyed.pixel(1, 1), Background);
    const QImage inverted = Painted(10, 10, [&](QPainter& p) {
        // A QRect from (5, 5) to (2, 2) has a width and height of -2, and nothing is expected to
        // be drawn for it.
        DrawSkinFrame(p, QRect(QPoint(5, 5), QPoint(2, 2)), image, false, false, false, 1, 1, {});
    });
    EXPECT_EQ(inverted.pixel(3, 3), Background);
}

TEST(DrawSkinFrameEdges, LeavesTheCentre)
{
    const QMargins edges(2, 2, 2, 2);
    // Object 3 has two 8 × 8 cells with edges of 2; cell 2 is drawn over 12 × 12, so its centre
    // would cover 6 to 13 on each axis.
    const QImage image = SignatureImage(CellLayout(3, 2, {8, 8}, {2, 2, 2, 2}));
    const QImage canvas = Painted(
        20, 20, [&](QPainter& p) { DrawSkinFrameEdges(p, QRect(4, 4, 12, 12), image, false, 2, 2, edges); });
    EXPECT_EQ(canvas.pixel(4, 4), Signature(3, 2, CellPart::Corner));
    // Column 15 is the target's last, inside the right edge, at a row halfway down.
    EXPECT_EQ(canvas.pixel(15, 9), Signature(3, 2, CellPart::Edge));
    EXPECT_EQ(canvas.pixel(10, 10), Background);
    EXPECT_EQ(canvas.pixel(3, 3), Background);
}

// A window's paint clip is the region its children leave: the pieces show inside it and nowhere else.
TEST(DrawSkinFrameEdges, KeepsWithinACallersClipOfSeveralRectangles)
{
    const QMargins edges(3, 3, 3, 3);
    const QImage image = SignatureImage(CellLayout(3, 1, {9, 9}, {3, 3, 3, 3}));
    const QRect target(2, 2, 36, 36);
    // A band across the top, a column down the left and a block at the bottom right form a clip
    // that no single rectangle equals, and it crosses the frame's corners and edges.
    const QRegion clip = QRegion(0, 0, 40, 10) + QRegion(0, 10, 12, 30) + QRegion(30, 25, 10, 15);
    // The unclipped drawing is the reference: inside the clip each pixel must match it, and
    // outside the clip each must stay Background.
    const QImage whole =
        Painted(40, 40, [&](QPainter& p) { DrawSkinFrameEdges(p, target, image, false, 1, 1, edges); });
    const QImage clipped = Painted(40, 40, [&](QPainter& p) {
        p.setClipRegion(clip);
        DrawSkinFrameEdges(p, target, image, false, 1, 1, edges);
    });
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(clipped.pixel(x, y), clip.contains(QPoint(x, y)) ? whole.pixel(x, y) : Background)
                << x << "," << y;
}

TEST(DrawTransparent, OnlyExactMagentaShowsTheBackground)
{
    // The middle pixel differs from Magenta by one in green, so only an exact match is keyed.
    const QImage bitmap = Pixels(3, 1, [](int x, int) {
        return x == 0 ? Magenta : x == 1 ? qRgb(255, 1, 255) : qRgb(9, 9, 9);
    });
    // The target is 2 × 2 at (1, 0) and the bitmap 3 × 1, so only their common 2 × 1 is drawn,
    // unscaled.
    const QImage canvas = Painted(5, 2, [&](QPainter& p) { DrawTransparent(p, QRect(1, 0, 2, 2), bitmap); });
    EXPECT_EQ(canvas.pixel(1, 0), Background);
    EXPECT_EQ(canvas.pixel(2, 0), qRgb(255, 1, 255));
    EXPECT_EQ(canvas.pixel(3, 0), Background); // beyond the target's width
    EXPECT_EQ(canvas.pixel(2, 1), Background); // beyond the bitmap's height
}

TEST(DrawSkinStrip, CapsStretchDownAndTheMiddleRepeats)
{
    // Cell 2 of 2: a 2-column left cap, a middle of 3 distinct columns, a 1-column right cap, 4 rows.
    const auto cellColour = [](int x, int y) {
        if (x < 2)
            return qRgb(10, y, 1);
        if (x < 5)
            return qRgb(20 + x, y, 2);
        return qRgb(30, y, 3);
    };
    // Cell 1 is all key colour and cell 2 is drawn, so any pixel taken from the wrong cell would
    // differ from every cellColour value.
    const QImage image = Pixels(12, 4, [&](int x, int y) { return x < 6 ? Magenta : cellColour(x - 6, y); });
    const QImage canvas = Painted(14, 8, [&](QPainter& p) {
        // The margins give a left cap of 2 and a right cap of 1, and the 8 strip rows stretch the
        // cell's 4.
        DrawSkinStrip(p, QRect(0, 0, 14, 8), image, false, false, 2, 2, QMargins(2, 0, 1, 0));
    });
    for (int x = 0; x < 14; ++x) {
        // Canvas columns 0 and 1 take the left cap, column 13 takes cell column 5, and the 11
        // columns between repeat the middle: column 10 shows 2 + 8 % 3 = 4.
        const int cellX = x < 2 ? x : x == 13 ? 5 : 2 + (x - 2) % 3;
        EXPECT_EQ(qRed(canvas.pixel(x, 0)), qRed(cellColour(cellX, 0))) << x;
        EXPECT_EQ(qGreen(canvas.pixel(x, 7)), 3) << x; // the last cell row reaches the last strip row
    }

    // A cell no wider than its caps has no middle: nothing of the image between the caps.
    const QImage capsOnly = Pixels(3, 4, [](int x, int) { return x < 2 ? qRgb(10, 0, 1) : qRgb(30, 0, 3); });
    const QImage strip = Painted(10, 4, [&](QPainter& p) {
        // Caps of 2 and 1 use up all 3 columns, so columns 2 to 8 of the 10-column strip must show
        // neither cap colour.
        DrawSkinStrip(p, QRect(0, 0, 10, 4), capsOnly, false, true, 1, 1, {2, 0, 1, 0});
    });
    EXPECT_EQ(strip.pixel(1, 0), qRgb(10, 0, 1));
    EXPECT_EQ(strip.pixel(9, 0), qRgb(30, 0, 3));
    for (int x = 2; x < 9; ++x) {
        EXPECT_NE(strip.pixel(x, 0), qRgb(10, 0, 1)) << x;
        EXPECT_NE(strip.pixel(x, 0), qRgb(30, 0, 3)) << x;
    }
}

TEST(DrawSkinCell, StretchesTheCellKeptWithinTheCount)
{
    // Object 4 has four 5 × 5 cells and no edges are given.
    const QImage image = SignatureImage(CellLayout(4, 4, {5, 5}));
    const QImage canvas =
        Painted(12, 12, [&](QPainter& p) { DrawSkinCell(p, QRect(1, 1, 10, 10), image, false, 4, 6); });
    EXPECT_EQ(canvas.pixel(1, 1), Signature(4, 4, CellPart::Centre));
    EXPECT_EQ(canvas.pixel(10, 10), Signature(4, 4, CellPart::Centre));
    // Stretching stops at the target's last pixel, (10, 10).
    EXPECT_EQ(canvas.pixel(11, 11), Background);
}

TEST(DrawSkinCellCentered, CentresTruncatingTowardZero)
{
    struct Case {
        QRect target;
        QPoint cellAt;
    };
    const Case cases[] = {
        {{2, 3, 10, 8}, {4, 5}}, // (10 - 5) / 2 = 2, (8 - 3) / 2 = 2
        {{2, 3, 4, 1}, {2, 2}},  // (4 - 5) / 2 = 0, (1 - 3) / 2 = -1
    };
    // Two 5 × 3 cells; cell 2, the one drawn, is red 200 so its place can be found.
    const QImage image = Pixels(10, 3, [](int x, int) { return x < 5 ? qRgb(1, 1, 1) : qRgb(200, 0, 0); });
    for (const Case& c : cases) {
        const QImage canvas =
            Painted(16, 16, [&](QPainter& p) { DrawSkinCellCentered(p, c.target, image, false, 2, 2); });
        // The cell's top-left and bottom-right pixels (offset 4, 2) show it at its own size, and
        // the pixels just left and just right of it stay Background.
        EXPECT_EQ(canvas.pixel(c.cellAt), qRgb(200, 0, 0));
        // In the second case this pixel is (6, 4), outside the 4 × 1 target: the cell is drawn
        // whole, not cut to the target.
        EXPECT_EQ(canvas.pixel(c.cellAt + QPoint(4, 2)), qRgb(200, 0, 0));
        EXPECT_EQ(canvas.pixel(c.cellAt - QPoint(1, 0)), Background);
        EXPECT_EQ(canvas.pixel(c.cellAt + QPoint(5, 0)), Background);
    }
}

TEST(DrawSkinBar, CapsAtTheEndsCentredAcrossAndDroppedWhenTooShort)
{
    // One cell of 10 × 3 along the bar: cap A (2), middle M (5), cap C (3).
    const auto along = [](int i) { return i < 2 ? qRgb(1, 0, 0) : i < 7 ? qRgb(2, 0, 0) : qRgb(3, 0, 0); };
    const QImage horizontal = Pixels(10, 3, [&](int x, int) { return along(x); });
    const QImage vertical = Pixels(3, 10, [&](int, int y) { return along(y); });

    const QImage h = Painted(32, 12, [&](QPainter& p) {
        // The cell is 10 long with caps of 2 and 3; over the 30 columns the caps keep their size
        // at columns 1 to 2 and 28 to 30, and the middle fills 3 to 27.
        DrawSkinHBar(p, QRect(1, 1, 30, 9), horizontal, false, 1, 1, {2, 0, 3, 0});
    });
    EXPECT_EQ(h.pixel(1, 3), Background); // (9 - 3) / 2 = 3 rows down
    EXPECT_EQ(h.pixel(1, 4), qRgb(1, 0, 0));
    EXPECT_EQ(h.pixel(2, 6), qRgb(1, 0, 0));
    EXPECT_EQ(h.pixel(3, 5), qRgb(2, 0, 0));
    EXPECT_EQ(h.pixel(27, 5), qRgb(2, 0, 0));
    EXPECT_EQ(h.pixel(28, 5), qRgb(3, 0, 0));
    EXPECT_EQ(h.pixel(30, 5), qRgb(3, 0, 0));
    EXPECT_EQ(h.pixel(31, 5), Background);
    // Row 7 lies past the cell's three rows 4 to 6, so the bar is centred across its height, not
    // stretched across it.
    EXPECT_EQ(h.pixel(5, 7), Background);

    const QImage v = Painted(12, 32, [&](QPainter& p) {
        // The vertical bar is the same cell turned, with caps at the top and bottom, centred over
        // the 8 columns.
        DrawSkinVBar(p, QRect(1, 1, 8, 30), vertical, false, 1, 1, {0, 2, 0, 3});
    });
    EXPECT_EQ(v.pixel(2, 1), Background); // (8 - 3) / 2 = 2 columns in
    EXPECT_EQ(v.pixel(3, 1), qRgb(1, 0, 0));
    EXPECT_EQ(v.pixel(4, 15), qRgb(2, 0, 0));
    EXPECT_EQ(v.pixel(5, 30), qRgb(3, 0, 0));
    // Column 6 lies past columns 3 to 5, the three the bar covers.
    EXPECT_EQ(v.pixel(6, 15), Background);

    // One pixel along a bar with caps 1 + 1: the stretched whole cell, whose middle lands there.
    const QImage shortBar = Pixels(10, 1, [&](int x, int) {
        return x == 0 ? qRgb(1, 0, 0) : x == 9 ? qRgb(3, 0, 0) : qRgb(2, 0, 0);
    });
    const QImage s = Painted(3, 3, [&](QPainter& p) {
        // The bar is 1 pixel long, shorter than its caps of 1 + 1, so the caps are dropped and the
        // 10-pixel cell is stretched to 1 pixel.
        DrawSkinHBar(p, QRect(1, 1, 1, 1), shortBar, false, 1, 1, {1, 0, 1, 0});
    });
    EXPECT_EQ(s.pixel(1, 1), qRgb(2, 0, 0));
}

} // namespace

// The frames, strips and keyed cells are kept between paints: drawn again after the image changed, after
// another skin's image of the same size, at another size or for another cell, each shows what it shows
// made afresh, never what was kept; drawn again unchanged, nothing is made.
TEST(SkinDrawKept, NeverShowsAStaleImage)
{
    ASSERT_NE(QCoreApplication::instance(), nullptr) << "images are kept on the application's thread only";
    const QMargins edges(3, 2, 3, 2);
    using Draw = std::function<void(QPainter&, const QImage&, QSize, int)>;
    // Frame, strip, cell and centred cell each draw at (1, 1) with a count of 2 and the cell
    // given.
    const std::pair<const char*, Draw> draws[] = {
        {"frame",
         [&](QPainter& p, const QImage& image, QSize size, int k) {
             DrawSkinFrame(p, QRect(QPoint(1, 1), size), image, false, false, true, 2, k, edges);
         }},
        {"strip",
         [&](QPainter& p, const QImage& image, QSize size, int k) {
             DrawSkinStrip(p, QRect(QPoint(1, 1), size), image, false, true, 2, k, edges);
         }},
        {"cell", [&](QPainter& p, const QImage& image, QSize size,
                     int k) { DrawSkinCell(p, QRect(QPoint(1, 1), size), image, true, 2, k); }},
        {"centred cell",
         [&](QPainter& p, const QImage& image, QSize size, int k) {
             DrawSkinCellCentered(p, QRect(QPoint(1, 1), size), image, true, 2, k);
         }},
    };
    const QImage skin = SignatureImage(CellLayout(1, 2, {12, 10}, {3, 2, 3, 2}));
    // Same size as the skin but every pixel the key colour, so a kept image of the skin shown for
    // it would differ.
    QImage allMagenta = skin;
    allMagenta.fill(SkinKeyColor);
    struct Step {
        QImage image;
        QSize size;
        int cell;
    };
    struct Case {
        const char* what;
        Step first;
        Step second;
        bool changeInPlace;
    };
    // Each case draws once, then changes one thing (the pixels, the image, the size or the cell)
    // and draws again.
    const Case cases[] = {
        {"the image changed in place", {skin, {30, 20}, 1}, {skin, {30, 20}, 1}, true},
        {"another skin's image", {skin, {30, 20}, 1}, {allMagenta, {30, 20}, 1}, false},
        {"another size", {skin, {30, 20}, 1}, {skin, {40, 26}, 1}, false},
        {"another cell", {skin, {30, 20}, 1}, {skin, {30, 20}, 2}, false},
    };
    for (const auto& [name, draw] : draws)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + ", " + c.what);
            // A deep copy, so the pixel set in place below changes only this case's image and not
            // the skin the later cases share.
            QImage image = c.first.image.copy();
            Painted(50, 40, [&](QPainter& p) { draw(p, image, c.first.size, c.first.cell); });
            // The same QImage object is drawn again after one of its pixels became the key colour.
            if (c.changeInPlace)
                image.setPixel(0, 0, SkinKeyColor);
            else
                image = c.second.image;
            const QImage again =
                Painted(50, 40, [&](QPainter& p) { draw(p, image, c.second.size, c.second.cell); });
            // Off the application's thread nothing is kept: what the image shows made afresh.
            const QImage fresh = std::async(std::launch::async, [&] {
                                     return Painted(50, 40, [&](QPainter& p) {
                                         draw(p, image, c.second.size, c.second.cell);
                                     });
                                 }).get();
            ExpectSamePixels(again, fresh);
            // Made counts images built, so a third draw of unchanged input must leave it as it is
            // and still match the reference.
            const int made = SkinImageCounts().Made;
            const QImage kept =
                Painted(50, 40, [&](QPainter& p) { draw(p, image, c.second.size, c.second.cell); });
            EXPECT_EQ(SkinImageCounts().Made, made);
            ExpectSamePixels(kept, fresh);
        }
}

// A station paints for days: bars at every width and frames at every size never hold more than the
// bound, however many were drawn or however large.
TEST(SkinDrawKept, StaysWithinItsBound)
{
    const QImage image = SignatureImage(CellLayout(2, 1, {12, 10}, {3, 2, 3, 2}));
    struct Case {
        const char* what;
        int draws;
        QSize first;
        QSize step;
    };
    // The small frames each grow 1 column wider, more of them than the count bound; the large ones
    // are 2048 wide, each over two million pixels, to reach the byte bound.
    const Case cases[] = {
        {"many small", MaxKeptSkinImages + 100, {20, 10}, {1, 0}},
        {"a few large", 6, {2048, 1024}, {0, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the frames kept matter, not where they land.
        QImage canvas(1, 1, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&canvas);
        for (int i = 0; i < c.draws; ++i)
            DrawSkinFrame(painter, QRect(QPoint(0, 0), c.first + c.step * i), image, false, false, false, 1,
                          1, QMargins(3, 2, 3, 2));
        EXPECT_LE(SkinImageCounts().Kept, MaxKeptSkinImages);
        EXPECT_LE(SkinImageCounts().Bytes, MaxKeptSkinImageBytes);
        // Kept above zero shows frames were kept at all, so the bounds are not met by keeping
        // nothing.
        EXPECT_GT(SkinImageCounts().Kept, 0);
    }
}
