// Push buttons painted from the skin's Buttons object: the state cell, the text colour of each state,
// the "||" line break and the transparent corners, for dialog buttons and the library's own button.
#include "skin/ButtonPainter.h"
#include "Drawing.h"
#include "PainterKit.h"
#include "SkinKit.h"
#include "SkinnedControls.h"
#include "controls/LXButton.h"
#include "skin/SkinBinding.h"

#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <optional>

using namespace skinbuilder;

namespace {

// One size serves both the options built here and the corner checks below, which read the pixels
// at (0, 0) and (79, 39).
constexpr QSize ButtonSize(80, 40);
// The colour PaintedButton puts under the button, so any pixel the painter leaves unpainted
// (transparent corners, or the face when only the label is drawn) reads as this colour.
const QColor Parent(10, 90, 30);
const QColor NormalText(0, 0, 128); // the fixture's [Buttons] text colours
const QColor HotText(0, 0, 255);
const QColor PressedText(255, 255, 255);
// Every disabled case expects its text in this platform shadow colour rather than in a colour
// taken from the fixture.
const QColor ShadowText = platform::ToQColor(platform::clBtnShadow);

QStyleOptionButton ButtonOption(QStyle::State state, const QString& text)
{
    return PinnedButtonOption<QPushButton>(ButtonSize, state, text);
}

// Paints one element of the button with a fresh ButtonPainter over a Parent-coloured background;
// the whole push button is painted unless another element is passed.
QImage PaintedButton(const TSkinPaintContext& context, const QStyleOptionButton& option,
                     QStyle::ControlElement element = QStyle::CE_PushButton)
{
    return PaintedControl(ButtonPainter(), context, element, option, Parent);
}

} // namespace

// Checks which Buttons cell each style state picks and the text colour that goes with it, first
// through the style and then as the widget paints itself.
TEST(ButtonPainter, StateGivesTheCellAndTheTextColourThroughTheStyle)
{
    SkinnedControl<QPushButton> window(ButtonSize, QStringLiteral("WWW"));
    window.Skin();
    QPushButton* button = window.control;
    using S = QStyle::StateFlag;
    struct Case {
        const char* what;
        QStyle::State state;
        int cell;
        QColor text;
    };
    // The cells are 1 normal, 2 pressed, 3 disabled and 4 hot. Sunken or On outranks hover and
    // focus, focus alone counts as hot, and a missing State_Enabled picks cell 3 whatever else is
    // set.
    const Case cases[] = {
        {"normal", S::State_Enabled, 1, NormalText},
        {"hot", S::State_Enabled | S::State_MouseOver, 4, HotText},
        {"focused alone", S::State_Enabled | S::State_HasFocus, 4, HotText},
        {"pressed", S::State_Enabled | S::State_Sunken, 2, PressedText},
        {"pressed while hot and focused",
         S::State_Enabled | S::State_Sunken | S::State_MouseOver | S::State_HasFocus, 2, PressedText},
        {"a toggle held down", S::State_Enabled | S::State_On, 2, PressedText},
        {"disabled while hot", S::State_MouseOver, 3, ShadowText},
        {"disabled while pressed", S::State_Sunken, 3, ShadowText},
    };
    // The object id at (6, 6) shows that the cell came from the skin's button image and not from
    // some other drawing.
    const int buttonId = ObjectIdOf(StandardFixture(), "button.bmp");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage image = DrawnButton(*button, QStyle::CE_PushButton, c.state);
        EXPECT_EQ(CellAt(image, {6, 6}), c.cell);
        EXPECT_EQ(ObjectAt(image, {6, 6}), buttonId);
        EXPECT_GT(CountPixels(image, c.text), 10);
    }
    // As the button paints itself, and as it paints once the skin is switched off for it.
    QImage shown = button->grab().toImage();
    EXPECT_EQ(CellAt(shown, {6, 6}), 1);
    EXPECT_EQ(ObjectAt(shown, {6, 6}), buttonId);
    button->setDown(true);
    EXPECT_EQ(CellAt(button->grab().toImage(), {6, 6}), 2);
    // Once the binding is switched off for this button, its own paint no longer draws from the
    // skin's button image.
    SkinBindings().SetEnabled(button, false);
    EXPECT_NE(ObjectAt(button->grab().toImage(), {6, 6}), buttonId);
}

TEST(ButtonPainter, TextColoursApplyOnlyWhereTheSkinGivesThem)
{
    SkinFixture fixture = StandardFixture();
    // With this key removed, the hot state has no skin text colour, so the option palette's
    // ButtonText (90, 20, 160) must be used instead.
    fixture.RemoveKey("Buttons", "MouseOverColour2");
    const TSkinDescription skin = FixtureDescription(fixture);
    QStyleOptionButton option = ButtonOption(QStyle::State_Enabled | QStyle::State_MouseOver, "WWW");
    option.palette.setColor(QPalette::ButtonText, QColor(90, 20, 160));
    const QImage image = PaintedButton(PaintContext(skin), option);
    EXPECT_EQ(CountPixels(image, HotText), 0);
    EXPECT_GT(CountPixels(image, QColor(90, 20, 160)), 10);
}

TEST(ButtonPainter, TheFirstDoubleBarBreaksTheLine)
{
    const TSkinDescription skin = FixtureDescription();
    struct Case {
        const char* caption;
        int lines;
    };
    // A single bar is kept as text, and only the first "||" breaks, so "A||B||C" still gives two
    // lines. The line count is read from RowRuns on the normal text colour.
    for (const Case& c : {Case{"A||B", 2}, Case{"AB", 1}, Case{"A|B", 1}, Case{"A||B||C", 2}}) {
        SCOPED_TRACE(c.caption);
        const QImage image =
            PaintedButton(PaintContext(skin), ButtonOption(QStyle::State_Enabled, c.caption));
        EXPECT_EQ(RowRuns(image, NormalText), c.lines);
    }
}

TEST(ButtonPainter, TransparentCornersShowTheParent)
{
    const TSkinDescription skin = FixtureDescription();
    const QColor face(200, 200, 200); // the fixture's ButtonFace
    struct Case {
        const char* what;
        bool transparent;
        TSkinOptions options;
        QColor corner;
    };
    // An opaque button fills its corners with the face colour. Either the transparent flag of the
    // paint context or the xoTransparent option leaves the corners showing Parent.
    for (const Case& c : {Case{"opaque", false, {}, face}, Case{"tag 5555", true, {}, Parent},
                          Case{"xoTransparent", false, xoTransparent, Parent}}) {
        SCOPED_TRACE(c.what);
        const QImage image = PaintedButton(PaintContext(skin, c.transparent, c.options),
                                           ButtonOption(QStyle::State_Enabled, "OK"));
        EXPECT_EQ(image.pixelColor(0, 0), c.corner);
        EXPECT_EQ(image.pixelColor(ButtonSize.width() - 1, ButtonSize.height() - 1), c.corner);
        EXPECT_EQ(CellAt(image, {2, 2}), 1); // just inside the magenta corner
    }
}

TEST(ButtonPainter, FocusRectangleUnlessTheSkinOptionsForbidIt)
{
    const TSkinDescription skin = FixtureDescription();
    const QStyleOptionButton option = ButtonOption(QStyle::State_Enabled | QStyle::State_HasFocus, "WWW");
    const QImage withRect = PaintedButton(PaintContext(skin), option);
    const QImage without = PaintedButton(PaintContext(skin, false, xoNoFocusRect), option);
    // The focused state draws in the hot text colour, so the rectangle shows up as extra HotText
    // pixels over what the same state gives with xoNoFocusRect.
    EXPECT_GT(CountPixels(withRect, HotText), CountPixels(without, HotText));
}

TEST(ButtonPainter, WithoutAButtonImageTheBaseStylePaints)
{
    SkinFixture fixture = StandardFixture();
    fixture.RemoveKey("Buttons", "Bitmap");
    const TSkinDescription skin = FixtureDescription(fixture);
    QImage image(ButtonSize, QImage::Format_RGB32);
    QPainter painter(&image);
    // With no button bitmap in the skin, DrawControl returns false for each push-button element,
    // which leaves that element to the base style.
    for (const QStyle::ControlElement element :
         {QStyle::CE_PushButton, QStyle::CE_PushButtonBevel, QStyle::CE_PushButtonLabel})
        EXPECT_FALSE(ButtonPainter().DrawControl(
            PaintContext(skin), element, ButtonOption(QStyle::State_Enabled, "OK"), painter, nullptr));
}

TEST(ButtonPainter, BevelAndLabelApart)
{
    const TSkinDescription skin = FixtureDescription();
    const QStyleOptionButton option = ButtonOption(QStyle::State_Enabled, "WWW");
    // The bevel alone draws the face cell but no text. The label alone draws text without a face,
    // so Parent still shows at (6, 6).
    const QImage bevel = PaintedButton(PaintContext(skin), option, QStyle::CE_PushButtonBevel);
    EXPECT_EQ(CellAt(bevel, {6, 6}), 1);
    EXPECT_EQ(CountPixels(bevel, NormalText), 0);
    const QImage label = PaintedButton(PaintContext(skin), option, QStyle::CE_PushButtonLabel);
    EXPECT_EQ(label.pixelColor(6, 6), Parent);
    EXPECT_GT(CountPixels(label, NormalText), 10);
}

TEST(ButtonPainter, TheLibraryButtonPaintsThroughTheIntercept)
{
    SkinnedControls window;
    auto* button = window.Place<TLXButton>(ButtonSize);
    // The font is pinned so that the two lines of "Windows||Mixer" measure the same on every
    // machine.
    button->SetParentFont(false);
    button->SetFont(PinnedFont(13));
    button->SetCaption(QStringLiteral("Windows||Mixer"));
    window.Skin();
    struct Case {
        const char* what;
        bool enabled;
        bool down;
        int cell;
        QColor text;
    };
    // These states are set on the library button itself and read back from its own paint, not
    // through a style option, so the intercept binding must pick the cell and the colour.
    for (const Case& c :
         {Case{"normal", true, false, 1, NormalText}, Case{"down", true, true, 2, PressedText},
          Case{"disabled", false, false, 3, ShadowText}}) {
        SCOPED_TRACE(c.what);
        button->setEnabled(c.enabled);
        button->setDown(c.down);
        const QImage image = button->grab().toImage();
        EXPECT_EQ(CellAt(image, {6, 6}), c.cell);
        EXPECT_EQ(RowRuns(image, c.text), 2);
    }
}

namespace {

// A colour none of the text colours use, so the glyph's pixels can be counted apart from the
// caption.
const QColor GlyphInk(250, 10, 240);

// The first column holding the colour; -1 when none does.
int LeftmostOf(const QImage& image, QColor colour)
{
    // Scans the columns from left to right and counts the colour in each one-pixel-wide strip of
    // the full height.
    for (int x = 0; x < image.width(); ++x)
        if (CountPixels(image, colour, QRect(x, 0, 1, image.height())) > 0)
            return x;
    return -1;
}

// One colour over all 16 x 16 pixels, so a glyph drawn unscaled and in colour shows exactly 256
// pixels of it.
QIcon SolidGlyph(QColor colour = GlyphInk)
{
    QPixmap glyph(16, 16);
    glyph.fill(colour);
    return QIcon(glyph);
}

} // namespace

// A glyph button: its glyph and its caption beside each other on the face, the caption in the cell's text
// colour; disabled, the glyph greyed and the text in the shadow colour.
TEST(ButtonPainter, AGlyphButtonShowsItsGlyphBesideTheCaption)
{
    SkinnedControl<QPushButton> window(QSize(120, 40), QStringLiteral("Search"));
    QPushButton* button = window.control;
    button->setIcon(SolidGlyph());
    button->setIconSize(QSize(16, 16));
    window.Skin();
    const int buttonId = ObjectIdOf(StandardFixture(), "button.bmp");
    struct Case {
        const char* what;
        bool enabled;
        int cell;
        QColor text;
        int glyphInk;
    };
    for (const Case& c :
         {Case{"enabled", true, 1, NormalText, 16 * 16}, Case{"disabled", false, 3, ShadowText, 0}}) {
        SCOPED_TRACE(c.what);
        button->setEnabled(c.enabled);
        const QImage shown = button->grab().toImage();
        EXPECT_EQ(ObjectAt(shown, {6, 6}), buttonId);
        EXPECT_EQ(CellAt(shown, {6, 6}), c.cell);
        EXPECT_GT(CountPixels(shown, c.text), 10);
        EXPECT_EQ(CountPixels(shown, GlyphInk), c.glyphInk);
        if (c.enabled) {
            // The glyph covers 16 columns from its leftmost one, so the caption has to start after
            // those columns end.
            EXPECT_LT(LeftmostOf(shown, GlyphInk) + 16, LeftmostOf(shown, c.text))
                << "the glyph left of the text";
        }
    }
}

// A speed button: flat, it shows its parent until the mouse is over it or it is down; otherwise the
// Buttons cell of its state, its glyph laid out as a glyph button's.
TEST(ButtonPainter, SpeedButtonsShowTheirFaceWhenHotOrDownOrNotFlat)
{
    SkinnedControls window;
    auto* flat = window.Place<QToolButton>(QSize(40, 30));
    flat->setAutoRaise(true);
    flat->setIcon(SolidGlyph());
    flat->setIconSize(QSize(16, 16));
    window.Skin();
    const int buttonId = ObjectIdOf(StandardFixture(), "button.bmp");
    using S = QStyle::StateFlag;
    struct Case {
        const char* what;
        QStyle::State state;
        std::optional<int> cell;
    };
    // Focus alone leaves a flat button undrawn, although it picks the hot cell on a push button.
    // Sunken and On both select cell 2.
    const Case cases[] = {
        {"flat", S::State_Enabled | S::State_AutoRaise, std::nullopt},
        {"flat, focused", S::State_Enabled | S::State_AutoRaise | S::State_HasFocus, std::nullopt},
        {"flat, hot", S::State_Enabled | S::State_AutoRaise | S::State_MouseOver, 4},
        {"flat, pressed", S::State_Enabled | S::State_AutoRaise | S::State_Sunken, 2},
        {"flat, down", S::State_Enabled | S::State_AutoRaise | S::State_On, 2},
        {"not flat", S::State_Enabled, 1},
        {"not flat, disabled while hot", S::State_MouseOver, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The option is built by hand so that each case's state is exactly what gets painted,
        // whatever state the widget itself is in.
        QStyleOptionToolButton option;
        option.initFrom(flat);
        option.rect = QRect(0, 0, 40, 30);
        option.state = c.state;
        option.icon = flat->icon();
        option.iconSize = QSize(16, 16);
        option.toolButtonStyle = Qt::ToolButtonIconOnly;
        option.subControls = QStyle::SC_ToolButton;
        const QImage image = DrawnComplex(*flat, QStyle::CC_ToolButton, option);
        if (c.cell) {
            EXPECT_EQ(ObjectAt(image, {6, 6}), buttonId);
            EXPECT_EQ(CellAt(image, {6, 6}), *c.cell);
        } else {
            // Nothing drawn at (6, 6): the canvas that DrawnComplex paints on still shows there.
            EXPECT_EQ(image.pixel(6, 6), CanvasBackground);
        }
        // The glyph alone, centred.
        const bool enabled = c.state & S::State_Enabled;
        // The glyph is centred at ((40 - 16) / 2, (30 - 16) / 2) = (12, 7), and all 256 pixels
        // appear only while the button is enabled.
        EXPECT_EQ(CountPixels(image, GlyphInk, QRect(12, 7, 16, 16)), enabled ? 16 * 16 : 0);
    }
    // As the flat button paints itself, away from the mouse.
    EXPECT_NE(ObjectAt(flat->grab().toImage(), {6, 6}), buttonId);
}

// The class map's "bitbtn" (the library's button) shows the button's own glyph beside its caption.
TEST(ButtonPainter, TheLibraryButtonShowsItsGlyphByTheClassMap)
{
    SkinnedControls window;
    auto* button = window.Place<TLXButton>(QSize(120, 40));
    button->SetParentFont(false);
    button->SetFont(PinnedFont(13));
    button->SetCaption(QStringLiteral("Save"));
    QImage strip(16, 16, QImage::Format_RGB32);
    strip.fill(GlyphInk);
    // One pixel in the transparent colour, so the expected ink is 16 * 16 - 1 = 255 pixels, and no
    // green may show.
    strip.setPixelColor(0, 15, Qt::green); // the bottom-left pixel's colour is transparent
    platform::TBitmap glyph;
    glyph.SetImage(strip);
    button->SetGlyph(glyph);
    window.Skin();
    // Only the binding's glyph flag puts the button's own glyph on the skinned face, so the checks
    // below are pointless without it.
    ASSERT_TRUE(SkinBindings().Find(button)->Glyph);
    const QImage shown = button->grab().toImage();
    EXPECT_EQ(CountPixels(shown, GlyphInk), 16 * 16 - 1);
    EXPECT_EQ(CountPixels(shown, Qt::green), 0);
    EXPECT_GT(CountPixels(shown, NormalText), 10);
}
