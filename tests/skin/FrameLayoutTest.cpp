// The frame's geometry rules by table: caption-button visibility and places, the title's place, and the
// hit test of a point.
#include "skin/BorderKind.h"

#include <gtest/gtest.h>

namespace {

// Builds a caption button from its action, alignment, position and two visibility codes. Image and
// Frames keep their defaults, so a test that depends on the button's size sets them itself.
TDataSkinSysButton Button(int action, int align, int x, int y, int visibility = 0, int visibility1 = 0)
{
    TDataSkinSysButton button;
    button.Action = action;
    button.Align = align;
    button.Xcoord = x;
    button.Ycoord = y;
    button.Visibility = visibility;
    button.Visibility1 = visibility1;
    return button;
}

} // namespace

TEST(FrameLayout, BorderKindsFollowTheWindowsBorderStyle)
{
    using platform::BorderStyle;
    EXPECT_EQ(BorderKindOf({BorderStyle::Sizeable}, false), bkSizable);
    EXPECT_EQ(BorderKindOf({BorderStyle::SizeToolWin}, false), bkSizable);
    EXPECT_EQ(BorderKindOf({BorderStyle::Single}, false), bkSingle);
    EXPECT_EQ(BorderKindOf({BorderStyle::ToolWindow}, false), bkSingle);
    EXPECT_EQ(BorderKindOf({BorderStyle::Dialog}, false), bkDialog);
    EXPECT_EQ(BorderKindOf({BorderStyle::None}, false), bkNone);
    // With the second argument true, a Sizeable border still maps to bkDialog rather than
    // bkSizable.
    EXPECT_EQ(BorderKindOf({BorderStyle::Sizeable}, true), bkDialog); // message boxes
}

// One cell per border. The left image is 12 wide in 2 frames, giving 6. The top is 48 high in 2
// stacked cells, giving 24. The right keeps the default Frames and so counts its whole 5. The
// bottom is 12 high in 3 frames, giving 4.
TEST(FrameLayout, FrameWidthsComeFromOneCellOfEachBorder)
{
    TDataSkinBorder left, top, right, bottom;
    left.Image = QImage(12, 40, QImage::Format_RGB32);
    left.Frames = 2;
    top.Image = QImage(60, 48, QImage::Format_RGB32); // two stacked cells
    top.Frames = 2;
    right.Image = QImage(5, 40, QImage::Format_RGB32);
    bottom.Image = QImage(40, 12, QImage::Format_RGB32);
    bottom.Frames = 3;
    EXPECT_EQ(ComputeFrameMetrics(left, top, right, bottom, bkSizable), (FrameMetrics{6, 24, 5, 4}));
    // With bkNone every width is zero, whatever the images hold.
    EXPECT_EQ(ComputeFrameMetrics(left, top, right, bottom, bkNone), FrameMetrics{});
    // An empty top image leaves no caption height, even on a dialog.
    top.Image = QImage();
    EXPECT_EQ(ComputeFrameMetrics(left, top, right, bottom, bkDialog).Caption, 0);
}

// Frames is left at its default, so each cell would be the whole 4096 pixels. The result is held
// to the Max constants instead.
TEST(FrameLayout, AFrameTakesNoMoreOfTheScreenThanItsBounds)
{
    TDataSkinBorder left, top, right, bottom;
    for (TDataSkinBorder* border : {&left, &top, &right, &bottom})
        border->Image = QImage(4096, 4096, QImage::Format_RGB32);
    EXPECT_EQ(ComputeFrameMetrics(left, top, right, bottom, bkSizable),
              (FrameMetrics{MaxBorderWidth, MaxCaptionHeight, MaxBorderWidth, MaxBorderWidth}));
}

TEST(FrameLayout, ACaptionButtonIsNoTallerThanTheCaption)
{
    // A 90-wide image in 3 frames gives 30-wide cells. Its 400-pixel height is the part the
    // caption must cut.
    TDataSkinSysButton tall = Button(0, 0, 4, 2);
    tall.Image = QImage(90, 400, QImage::Format_RGB32);
    tall.Frames = 3;
    // Action 3 without an image falls back to the 16 by 16 small icon.
    TDataSkinSysButton icon = Button(3, 0, 40, 2);
    struct Case {
        const char* what;
        int caption;
        QSize close;
        QSize icon;
    };
    // Widths never change. Each height is the smaller of the button's own and the caption's, so a
    // zero caption gives zero-high buttons.
    const Case cases[] = {
        {"a caption of the skin's height", 24, {30, 24}, {16, 16}},
        {"a caption lower than the icon", 10, {30, 10}, {16, 10}},
        {"no caption: nothing shows", 0, {30, 0}, {16, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the caption height varies between cases: the window width stays 300 and the text 50
        // by 14.
        const CaptionLayout layout = PlaceCaption({tall, icon}, TDataSkinTitle(), CaptionState(), 300,
                                                  c.caption, {50, 14}, false, true);
        ASSERT_EQ(layout.Buttons.size(), 2u);
        EXPECT_EQ(layout.Buttons[0].size(), c.close);
        EXPECT_EQ(layout.Buttons[1].size(), c.icon);
    }
}

TEST(FrameLayout, AnIconButtonTakesItsWholeImageOrTheSmallIcon)
{
    struct Case {
        const char* what;
        QSize image;
        int frames;
        QSize size;
    };
    // An icon button takes its whole image, not one cell. A 60-wide image in 3 frames stays 60
    // wide.
    const Case cases[] = {
        {"no image: the small icon", {}, 0, {16, 16}},
        {"an image of three frames: one cell all the same", {60, 20}, 3, {60, 20}},
        {"an image of one frame", {20, 18}, 1, {20, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TDataSkinSysButton icon = Button(3, 0, 4, 2);
        if (!c.image.isEmpty())
            icon.Image = QImage(c.image, QImage::Format_RGB32);
        icon.Frames = c.frames;
        const CaptionLayout layout =
            PlaceCaption({icon}, TDataSkinTitle(), CaptionState(), 300, 24, {50, 14}, false, true);
        // Align 0 puts the button at its own X and Y, here (4, 2).
        EXPECT_EQ(layout.Buttons[0], QRect(QPoint(4, 2), c.size));
    }
}

// LeftWidth 24 is where the strip starts and TXTBackleft 4 its left cap, so the text starts at 28.
// The text's 100 pixels plus the right cap of 6 end the strip at 133.
TEST(FrameLayout, ButtonsBesideTheTitleStandBesideItsStripsCaps)
{
    TDataSkinTitle title;
    title.LeftWidth = 24;
    title.RightWidth = 70;
    title.TXTBackleft = 4;
    title.TXTBackRight = 6;
    // Align 2 stands before the title and 9 after it. Each image is 30 wide in 3 frames, so each
    // button is 10 wide.
    TDataSkinSysButton before = Button(50, 2, 3, 2);
    TDataSkinSysButton after = Button(51, 9, 3, 2);
    for (TDataSkinSysButton* button : {&before, &after}) {
        button->Image = QImage(30, 10, QImage::Format_RGB32); // three 10-pixel cells
        button->Frames = 3;
    }
    const CaptionLayout layout =
        PlaceCaption({before, after}, title, CaptionState(), 400, 24, {100, 14}, false, true);
    // The text runs from 28 to 127, its strip from 24 to 133.
    ASSERT_EQ(layout.Title.Text, QRect(28, 5, 100, 14));
    // Strip left 24, minus the 10-pixel width, minus X 3, gives 11.
    EXPECT_EQ(layout.Buttons[0].left(), 24 - 10 - 3);
    // One past the strip's right edge, 134, plus X 3, gives 137.
    EXPECT_EQ(layout.Buttons[1].left(), 134 + 3);
}

TEST(FrameLayout, CaptionButtonVisibilityTable)
{
    struct Case {
        int visibility;
        int visibility1;
        int action;
        bool maximized;
        bool active;
        bool maxBox;
        bool minBox;
        TBorderKind kind;
        bool messageBox;
        bool shown;
    };
    // Codes in these rows: 0 always shows. 1 shows only while maximised, 2 only while not. 3 shows
    // only on an active window, and 4 still shows on an inactive one. 6 needs a maximise box and 7
    // does not; 8 needs a minimise box and 9 does not. 200 shows on a dialog but not on a message
    // box. 500 shows on a sizable frame. Code 5 and -1 hide the button. As Visibility1, 200 and -1
    // hide it. Actions 1 and 2 also need their boxes, and action 3 hides on dialogs.
    const Case cases[] = {
        {0, 0, 0, false, true, true, true, bkSizable, false, true},
        {1, 1, 22, false, true, true, true, bkSizable, false, false}, // only while maximised
        {1, 1, 22, true, true, true, true, bkSizable, false, true},
        {2, 2, 22, true, true, true, true, bkSizable, false, false},
        {3, 3, 50, false, false, true, true, bkSizable, false, false}, // only while active
        {4, 4, 50, false, false, true, true, bkSizable, false, true},
        {6, 6, 50, false, true, false, true, bkSizable, false, false}, // needs a maximise box
        {7, 7, 50, false, true, false, true, bkSizable, false, true},
        {8, 8, 50, false, true, true, false, bkSizable, false, false}, // needs a minimise box
        {9, 9, 50, false, true, true, false, bkSizable, false, true},
        {200, 0, 50, false, true, true, true, bkDialog, false, true},
        {200, 0, 50, false, true, true, true, bkDialog, true, false},    // not on message boxes
        {200, 200, 50, false, true, true, true, bkDialog, false, false}, // Visibility1 200 never holds
        {500, 0, 50, false, true, true, true, bkSizable, false, true},
        {-1, -1, 50, false, true, true, true, bkSizable, false, false}, // Visibility1 -1 never holds
        {5, 0, 50, false, true, true, true, bkSizable, false, false},   // an undefined code
        {100, 100, 7, true, true, true, true, bkSizable, false, false}, // MDI only
        {0, 0, 1, false, true, false, true, bkSizable, false, false},   // maximise needs its box
        {0, 0, 2, false, true, true, false, bkSizable, false, false},   // minimise needs its box
        {0, 0, 3, false, true, true, true, bkDialog, false, false},     // no window menu on dialogs
    };
    for (const Case& c : cases) {
        // A fresh state for each case leaves AskWindow unset and every other field at the case's
        // value.
        CaptionState state;
        state.Kind = c.kind;
        state.MessageBox = c.messageBox;
        state.Maximized = c.maximized;
        state.Active = c.active;
        state.MaximizeBox = c.maxBox;
        state.MinimizeBox = c.minBox;
        // Alignment and position play no part in visibility, so every case uses align 1 at (0, 0).
        EXPECT_EQ(CaptionButtonShown(Button(c.action, 1, 0, 0, c.visibility, c.visibility1), state), c.shown)
            << "Visibility " << c.visibility << "/" << c.visibility1 << " action " << c.action;
    }
}

TEST(FrameLayout, CodesFrom1000AskTheWindowWithVisibilityAndAction)
{
    CaptionState state;
    int askedVisibility = 0;
    int askedAction = 0;
    // The callback records what it was asked and answers true, so a shown button proves its answer
    // was used.
    state.AskWindow = [&](int visibility, int action) {
        askedVisibility = visibility;
        askedAction = action;
        return true;
    };
    EXPECT_TRUE(CaptionButtonShown(Button(40, 1, 0, 0, 1500, 0), state));
    EXPECT_EQ(askedVisibility, 1500);
    EXPECT_EQ(askedAction, 40);
    // The same code as Visibility1 hides the button, even though the callback would answer true.
    EXPECT_FALSE(CaptionButtonShown(Button(40, 1, 0, 0, 1500, 1500), state)); // never as Visibility1
    state.AskWindow = [](int, int) { return false; };
    // The callback's false hides the button.
    EXPECT_FALSE(CaptionButtonShown(Button(40, 1, 0, 0, 1500, 0), state));
}

TEST(FrameLayout, CaptionButtonPlacesByAlign)
{
    const QSize size(16, 14);
    // The text's right edge is 129, so a button after it starts from 130.
    const QRect title(30, 4, 100, 16); // text from 30 to 129
    struct Case {
        int align;
        QRect place;
    };
    // Align 1 puts the left edge at 300 - 7. Aligns 2 and 8 end X pixels before the text. Aligns 3
    // and 9 begin X pixels after it. Aligns 100 and 4 give an empty rect.
    const Case cases[] = {
        {0, QRect(7, 5, 16, 14)},       // at (X, Y)
        {1, QRect(300 - 7, 5, 16, 14)}, // X from the right edge
        {2, QRect(30 - 16 - 7, 5, 16, 14)},
        {8, QRect(30 - 16 - 7, 5, 16, 14)},
        {3, QRect(130 + 7, 5, 16, 14)},
        {9, QRect(130 + 7, 5, 16, 14)},
        {100, QRect()}, // the menu bar's, not built
        {4, QRect()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaptionButtonRect(Button(0, c.align, 7, 5), size, 300, title), c.place)
            << "Align " << c.align;
}

TEST(FrameLayout, TitlePlacementByAlignment)
{
    TDataSkinTitle title;
    title.LeftWidth = 24;  // TextShift
    title.TopHeight = 3;   // TextShiftVert: moved down by 1
    title.RightWidth = 70; // TextRightClip
    title.TXTBackleft = 4;
    title.TXTBackRight = 6;
    const QSize text(100, 14); // 110 wide with the caps
    struct Case {
        int alignment;
        TBorderKind kind;
        bool rightToLeft;
        int left;
    };
    // The strip is 110 wide. Left alignment starts at LeftWidth 24. Centred gives (400 - 110) / 2
    // = 145. Right alignment ends at the RightWidth clip, so 400 - 70 - 110 = 220. On a dialog the
    // left start moves 16 in, to 8. Right-to-left turns left alignment into 220.
    const Case cases[] = {
        {0, bkSizable, false, 24},
        {1, bkSizable, false, (400 - 110) / 2},
        {2, bkSizable, false, 400 - 70 - 110},
        {0, bkDialog, false, 24 - 16}, // dialogs show no icon
        {1, bkDialog, false, (400 - 110) / 2},
        {0, bkSizable, true, 400 - 70 - 110},
    };
    for (const Case& c : cases) {
        title.TextAlignment = c.alignment;
        const TitlePlacement placed = PlaceTitle(title, text, 400, 24, c.kind, c.rightToLeft, 0);
        EXPECT_EQ(placed.Back, QRect(c.left, 0, 110, 24)) << "alignment " << c.alignment;
        // The text sits inside the left cap of 4. It is centred down the 24-pixel caption and
        // moved 1 lower: (24 - 14) / 2 + 1 = 6.
        EXPECT_EQ(placed.Text, QRect(c.left + 4, (24 - 14) / 2 + 1, 100, 14)) << "alignment " << c.alignment;
    }
}

TEST(FrameLayout, TitleClipsAtTheRightClipOrBeforeTheButtonsOfADialog)
{
    TDataSkinTitle title;
    title.LeftWidth = 24;
    title.RightWidth = 70;
    const QSize text(500, 14);
    // A 500-wide text is cut at the right clip, so the strip ends at 400 - 70 = 330.
    EXPECT_EQ(PlaceTitle(title, text, 400, 24, bkSizable, false, 0).Back.right() + 1, 400 - 70);
    // On a dialog, with 350 as the last argument, the strip stops 5 short of it, at 345.
    EXPECT_EQ(PlaceTitle(title, text, 400, 24, bkDialog, false, 350).Back.right() + 1, 345);
    // With 5 as the last argument, the dialog's strip ends at the right clip's 330 instead.
    EXPECT_EQ(PlaceTitle(title, text, 400, 24, bkDialog, false, 5).Back.right() + 1, 400 - 70);
}

TEST(FrameLayout, HitTestTable)
{
    const FrameMetrics frame{6, 24, 6, 6};
    const QSize window(200, 150);
    // The second button's empty rect takes no hits, so only index 0 can be reported.
    const std::vector<QRect> buttons{QRect(178, 5, 16, 16), QRect()};
    struct Case {
        QPoint point;
        bool sizable;
        bool maximized;
        HitResult hit;
    };
    // The 200 by 150 window has 6-pixel sides and bottom, so x 194 and up is the right border and
    // y 144 and up the bottom. Rows 6 to 23 of the top are caption; (180, 10) falls in button 0's
    // rect, 178 to 193 by 5 to 20.
    const Case cases[] = {
        {{100, 80}, true, false, {HitPart::Client}},
        {{100, 1}, true, false, {HitPart::Top}},
        {{2, 1}, true, false, {HitPart::TopLeft}},
        {{198, 2}, true, false, {HitPart::TopRight}},
        {{100, 10}, true, false, {HitPart::Caption}},
        {{180, 10}, true, false, {HitPart::Button, 0}},
        {{2, 80}, true, false, {HitPart::Left}},
        {{197, 80}, true, false, {HitPart::Right}},
        {{100, 147}, true, false, {HitPart::Bottom}},
        {{2, 147}, true, false, {HitPart::BottomLeft}},
        {{198, 148}, true, false, {HitPart::BottomRight}},
        // A fixed window resizes nowhere; its top rows are caption.
        {{100, 1}, false, false, {HitPart::Caption}},
        {{2, 80}, false, false, {HitPart::Border}},
        {{100, 147}, false, false, {HitPart::Border}},
        {{180, 10}, false, false, {HitPart::Button, 0}},
        // Maximised: no resizing, and the caption does not move the window.
        {{100, 1}, true, true, {HitPart::Menu}},
        {{100, 10}, true, true, {HitPart::Menu}},
        {{2, 80}, true, true, {HitPart::Border}},
        {{180, 10}, true, true, {HitPart::Button, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTest(c.point, window, frame, c.sizable, c.maximized, buttons), c.hit)
            << c.point.x() << "," << c.point.y() << " sizable " << c.sizable << " maximised " << c.maximized;
}

// The sizing edge is 4 pixels deep on a 20-pixel border. x 0 to 3 resizes, while x 4 to 19 is
// plain Border. A corner reaches along each edge for about the frame's width, so (298, 190) and
// (1, 10) are still corners.
TEST(FrameLayout, AWideBorderSizesOnlyFromItsThinOuterEdge)
{
    const FrameMetrics frame{20, 30, 20, 20};
    const QSize window(300, 200);
    struct Case {
        QPoint point;
        HitResult hit;
    };
    const Case cases[] = {
        {{1, 100}, {HitPart::Left}},        {{3, 100}, {HitPart::Left}},
        {{4, 100}, {HitPart::Border}},      {{12, 100}, {HitPart::Border}},
        {{296, 100}, {HitPart::Right}},     {{290, 100}, {HitPart::Border}},
        {{150, 197}, {HitPart::Bottom}},    {{150, 185}, {HitPart::Border}},
        {{150, 2}, {HitPart::Top}},         {{150, 6}, {HitPart::Caption}},
        {{10, 10}, {HitPart::Caption}},     {{1, 10}, {HitPart::TopLeft}},
        {{10, 198}, {HitPart::BottomLeft}}, {{298, 190}, {HitPart::BottomRight}},
        {{290, 1}, {HitPart::TopRight}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTest(c.point, window, frame, true, false, {}), c.hit)
            << c.point.x() << "," << c.point.y();
}
