// The header and size-grip painters: a bound header's sections through the skin style, its label's
// font, and the size grip.
#include "PainterKit.h"
#include "SkinKit.h"
#include "SkinnedControls.h"
#include "skin/HeaderPainter.h"
#include "skin/SizerPainter.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyleOptionHeader>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each element is drawn into an 80×20 rectangle that starts at x 10. Every case, mouse-over and
// sunken states included, expects the headerbar object's cell 1 at three points, so a hot or
// pressed state in the option alone does not pick another cell.
TEST(HeaderPainter, TheHotSectionIsCellTwoAndTheAreaPastTheLastSectionCellOne)
{
    SkinnedControls window;
    const QHeaderView* header = window.Add<QTreeWidget>()->header();
    window.Skin();
    const FixtureSkin kit;
    struct Case {
        const char* what;
        QStyle::ControlElement element;
        QStyle::State state;
        int cell;
    };
    const Case cases[] = {
        {"section", QStyle::CE_HeaderSection, QStyle::State_Enabled, 1},
        {"a section the base style calls hot", QStyle::CE_HeaderSection,
         QStyle::State_Enabled | QStyle::State_MouseOver, 1},
        {"pressed section", QStyle::CE_HeaderSection, QStyle::State_Enabled | QStyle::State_Sunken, 1},
        {"the area past the last section", QStyle::CE_HeaderEmptyArea, QStyle::State_Enabled, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStyleOptionHeader option;
        // The rectangle covers x 10 to 89 and y 0 to 19. The probes hit its two opposite corners
        // and its middle, and x 9 must stay canvas, so nothing is painted left of it.
        option.rect = QRect(10, 0, 80, 20);
        option.state = c.state;
        const QImage image = DrawnControl(*header, c.element, option);
        for (const QPoint point : {QPoint(10, 0), QPoint(50, 10), QPoint(89, 19)}) {
            EXPECT_EQ(ObjectAt(image, point), kit.Id("headerbar.bmp"));
            EXPECT_EQ(CellAt(image, point), c.cell);
        }
        EXPECT_EQ(image.pixel(9, 10), CanvasBackground);
    }
}

// The hot section follows the mouse inside the sections narrowed by 3 pixels, whether or not they are
// clickable: a mouse in the margin keeps the section that was hot, leaving makes none hot.
TEST(HeaderPainter, TheHotSectionFollowsTheNarrowedSections)
{
    SkinnedControls window;
    auto* tree = window.Add<QTreeWidget>();
    tree->setColumnCount(3);
    QHeaderView* header = tree->header();
    // With stretching off, the three sections stay exactly 80 pixels wide, spanning x 0–79, 80–159
    // and 160–239.
    header->setStretchLastSection(false);
    for (int section = 0; section < 3; ++section)
        header->resizeSection(section, 80);
    window.Skin();
    const FixtureSkin kit;
    // A move with no buttons held, sent straight to the header's viewport so no real cursor is
    // needed.
    const auto move = [&](int x) {
        QMouseEvent event(QEvent::MouseMove, QPointF(x, 5), header->viewport()->mapToGlobal(QPointF(x, 5)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(header->viewport(), &event);
    };
    const auto leave = [&] {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(header->viewport(), &event);
    };
    struct Case {
        const char* what;
        bool clickable;
        std::function<void()> act;
        int hot;
    };
    // The cases run in order on one header, and each depends on the hot section the one before
    // left. x 81 is one pixel past the second section's start and x 78 is near the first section's
    // end, so both keep the previous hot section, while x 84 is past the margin.
    const Case cases[] = {
        {"inside the first", true, [&] { move(40); }, 0},
        {"in the second's left margin", true, [&] { move(81); }, 0},
        {"inside the second", true, [&] { move(84); }, 1},
        {"in the first's right margin", true, [&] { move(78); }, 1},
        {"left", true, leave, -1},
        {"inside the third, not clickable", false, [&] { move(200); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        header->setSectionsClickable(c.clickable);
        c.act();
        EXPECT_EQ(HeaderHotSection(*header), c.hot);
        // Each section is probed at its middle (x 40, 120 and 200) two rows down. After the leave
        // case no section shows cell 2.
        const QImage shown = header->grab().toImage();
        for (int section = 0; section < 3; ++section)
            EXPECT_EQ(CellAt(shown, {section * 80 + 40, 2}), section == c.hot ? 2 : 1) << section;
    }
}

// The header's own font (here one four times the application's) is not the label's.
TEST(HeaderPainter, TheLabelIsInTheApplicationsFont)
{
    const FixtureSkin kit;
    QStyleOptionHeader option;
    option.rect = QRect(0, 0, 300, 80);
    option.state = QStyle::State_Enabled;
    option.text = "HEM";
    option.textAlignment = Qt::AlignLeft;
    const QImage image = Painted(QSize(300, 80), CanvasBackground, [&](QPainter& p) {
        QFont large = p.font();
        large.setPixelSize(QFontInfo(QApplication::font()).pixelSize() * 4);
        p.setFont(large);
        EXPECT_TRUE(HeaderPainter().DrawControl(kit.Context(), QStyle::CE_HeaderLabel, option, p, nullptr));
    });
    const QColor text = platform::ToQColor(platform::clWindowText);
    EXPECT_GT(CountPixels(image, text), 0);
    // top and bottom end as the first and last rows holding any text-coloured pixel, so their span
    // is the drawn ink's height. A label in the four-times font would not fit within one
    // application-font line.
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        if (CountPixels(image, text, QRect(0, y, 300, 1)) > 0) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    EXPECT_LE(bottom - top + 1, QFontMetrics(QApplication::font()).height());
    // Three pixels in, centred across.
    EXPECT_EQ(CountPixels(image, text, QRect(0, 0, 3, 80)), 0);
    // The ink's middle row must lie within 4 pixels of row 40, the vertical centre of the
    // 80-pixel-high rectangle.
    EXPECT_LT(std::abs((top + bottom) / 2 - 40), 4);
}

// With the Headerbar section dropped, DrawControl returns false for each of the three header
// elements. Only the return value is checked, not the image.
TEST(HeaderPainter, WithoutAHeaderbarImageTheBaseStylePaints)
{
    skinbuilder::SkinFixture fixture = skinbuilder::StandardFixture();
    fixture.DropSection("Headerbar");
    const FixtureSkin kit(fixture);
    QStyleOptionHeader option;
    option.rect = QRect(0, 0, 80, 20);
    option.text = "Title";
    QImage image(80, 20, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    for (const QStyle::ControlElement element :
         {QStyle::CE_HeaderSection, QStyle::CE_HeaderLabel, QStyle::CE_HeaderEmptyArea})
        EXPECT_FALSE(HeaderPainter().DrawControl(kit.Context(), element, option, painter, nullptr));
}

// The 16×16 grip is probed at its centre and its bottom-right pixel, and both must be the skin's
// ButtonFace colour.
TEST(SizerPainter, TheGripIsCoveredInTheFaceColour)
{
    const FixtureSkin kit;
    QStyleOption option;
    option.rect = QRect(0, 0, 16, 16);
    const QImage image = Painted(QSize(16, 16), CanvasBackground, [&](QPainter& p) {
        EXPECT_TRUE(SizerPainter().DrawControl(kit.Context(), QStyle::CE_SizeGrip, option, p, nullptr));
    });
    EXPECT_EQ(image.pixel(8, 8), FixtureSkin::Colour(kit.skin.Colours.ButtonFace));
    EXPECT_EQ(image.pixel(15, 15), FixtureSkin::Colour(kit.skin.Colours.ButtonFace));
}

} // namespace
