// Where a glyph button's glyph and caption stand, by layout, margin and spacing.
#include "skin/GlyphLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(GlyphLayout, MarginAndSpacingShareTheRoomAlongTheLayout)
{
    const QSize glyph(16, 16);
    const QSize text(30, 12);
    const QRect wide(0, 0, 100, 40);
    const QRect tall(0, 0, 60, 80);
    struct Case {
        const char* what;
        QRect rect;
        TGlyphSide side;
        int margin;
        int spacing;
        bool centred;
        QSize text;
        QPoint glyphAt;
        QPoint textAt;
    };
    // With spacing 4, (100 - 16 - 30 - 4) / 2 = 25 on each side, and the text follows at 25 + 16 +
    // 4 = 45. With margin 5, 49 pixels are left, and the text lands at 45. Centred ignores the
    // margin and shares as with both unset. On top: (80 - 16 - 12) / 3 = 17, so the text is at 17
    // + 16 + 17 = 50. At the bottom: 80 - 3 - 16 = 61, and 61 - 2 - 12 = 47. Alone: (100 - 16) / 2
    // = 42.
    const Case cases[] = {
        // (100 - 16 - 30) / 3 = 18 each; across, (40 - 16 + 1) / 2 and (40 - 12 + 1) / 2.
        {"both shared", wide, TGlyphSide::Left, -1, -1, false, text, {18, 12}, {52, 14}},
        {"spacing set", wide, TGlyphSide::Left, -1, 4, false, text, {25, 12}, {45, 14}},
        {"margin set", wide, TGlyphSide::Left, 5, -1, false, text, {5, 12}, {45, 14}},
        {"both set, glyph at the right", wide, TGlyphSide::Right, 5, 4, false, text, {79, 12}, {45, 14}},
        {"centred shares both", wide, TGlyphSide::Left, 5, -1, true, text, {18, 12}, {52, 14}},
        {"glyph on top", tall, TGlyphSide::Top, -1, -1, false, text, {22, 17}, {15, 50}},
        {"glyph at the bottom", tall, TGlyphSide::Bottom, 3, 2, false, text, {22, 61}, {15, 47}},
        // No caption: no spacing, the glyph centred.
        {"glyph alone", wide, TGlyphSide::Left, -1, -1, false, QSize(), {42, 12}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TGlyphPlaces places =
            PlaceGlyphAndText({c.rect, glyph, c.text, c.side, c.margin, c.spacing, c.centred});
        EXPECT_EQ(places.glyph, QRect(c.glyphAt, glyph));
        // An empty caption size yields an empty text rect.
        EXPECT_EQ(places.text, c.text.isEmpty() ? QRect() : QRect(c.textAt, c.text));
    }
}

TEST(GlyphLayout, TheButtonsOffsetCarriesOver)
{
    // The rect's (10, 20) offset is added to every place. The glyph is at 10 + 5 and 20 + 12. The
    // text is at 15 + 16 + 4 and 20 + 14.
    const TGlyphPlaces places = PlaceGlyphAndText(
        {QRect(10, 20, 100, 40), QSize(16, 16), QSize(30, 12), TGlyphSide::Left, 5, 4, false});
    EXPECT_EQ(places.glyph.topLeft(), QPoint(15, 32));
    EXPECT_EQ(places.text.topLeft(), QPoint(35, 34));
}

} // namespace
