// Tabs, the pane and tab sheets painted from the skin's Tabs object, on every side of the control.
#include "skin/TabPainter.h"
#include "Drawing.h"
#include "PainterKit.h"
#include "SkinKit.h"
#include "SkinnedControls.h"
#include "platform/Messages.h"
#include "platform_gui/PageControl.h"
#include "skin/TabCloseGlyphs.h"

#include <QStyleOptionTab>
#include <QStyleOptionToolButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace skinbuilder;

namespace {

// The canvas colour under every painted test image; any pixel still this colour was left
// unpainted.
const QColor Parent(10, 90, 30);
const QColor Face(200, 200, 200); // the fixture's ButtonFace
const QColor NormalText(1, 2, 3); // the fixture's Tabs text colours
const QColor CurrentText(4, 5, 6);

// The fixture's images carry the cell part that painted a pixel in its blue channel, read here to
// compare with the CellPart values below.
int PartAt(const QImage& image, QPoint point)
{
    return qBlue(image.pixel(point));
}

// Integer forms of the cell parts, comparable with PartAt's result.
constexpr int EdgePart = static_cast<int>(CellPart::Edge);
constexpr int CentrePart = static_cast<int>(CellPart::Centre);

// Paints one tab straight through TabPainter with no widget, so only the option's shape, size and
// selection state steer it.
QImage PaintedTab(const TSkinDescription& skin, QTabBar::Shape shape, QSize size, bool current,
                  QStyle::ControlElement element = QStyle::CE_TabBarTab)
{
    QStyleOptionTab option;
    option.rect = QRect(QPoint(0, 0), size);
    option.shape = shape;
    // A current tab is marked by State_Selected alone.
    option.state = QStyle::State_Enabled | (current ? QStyle::State_Selected : QStyle::State_None);
    option.text = QStringLiteral("WWW");
    return Painted(size, Parent, [&](QPainter& p) {
        p.setFont(PinnedFont(13).ToQFont());
        // A true result means the skin painted the element; a false one, as with no Tabs image,
        // hands it back to the base style.
        EXPECT_TRUE(TabPainter().DrawControl(PaintContext(skin), element, option, p, nullptr));
    });
}

} // namespace

TEST(TabPainter, TheCurrentTabTakesCellTwoAndItsTextColour)
{
    const TSkinDescription skin = FixtureDescription();
    const int tabsId = ObjectIdOf(StandardFixture(), "tabs.bmp");
    for (const bool current : {false, true}) {
        SCOPED_TRACE(current ? "current" : "other");
        const QImage image = PaintedTab(skin, QTabBar::RoundedNorth, {60, 20}, current);
        // The probe at (4, 10) lies past the fixture's 3-pixel fixed edges, inside the tab's
        // middle.
        EXPECT_EQ(ObjectAt(image, {4, 10}), tabsId);
        EXPECT_EQ(CellAt(image, {4, 10}), current ? 2 : 1);
        EXPECT_GT(CountPixels(image, current ? CurrentText : NormalText), 10);
        // The other text colour must not appear at all, so both states are painted with exactly
        // one colour set.
        EXPECT_EQ(CountPixels(image, current ? NormalText : CurrentText), 0);
    }
}

TEST(TabPainter, EachSideTurnsTheTabThroughTheStyle)
{
    SkinKit kit;
    PlainWindow window;
    window.setFont(PinnedFont(13).ToQFont());
    // Owned by the window, which deletes it with the rest of its children.
    auto* tabs = new QTabWidget(&window);
    tabs->setGeometry(10, 10, 260, 160);
    for (const char* caption : {"Sound", "Log", "Skins"})
        tabs->addTab(new QWidget, QString::fromLatin1(caption));
    kit.ShowSkinned(window);
    QTabBar* bar = tabs->tabBar();
    // The fixture's tab cell is 24 x 20 with fixed edges 3 at the left, top and right, none at the bottom:
    // the top edge is the tab's outer side, which faces away from the pane on every side.
    struct Case {
        const char* what;
        QTabBar::Shape shape;
        QSize size;
        QPoint outer;  // a pixel of the outer side
        QPoint inner;  // a pixel toward the pane
        QPoint before; // top tabs sit a pixel lower: what shows above them
    };
    // The top edge of the cell is the outer side: row 2 for top tabs, row 18 for bottom tabs
    // turned upside down, column 1 for left and column 18 for right; only top tabs, a pixel lower,
    // leave row 0 showing.
    const Case cases[] = {
        {"top, a pixel lower", QTabBar::RoundedNorth, {60, 20}, {30, 2}, {30, 18}, {30, 0}},
        {"bottom, upside down", QTabBar::RoundedSouth, {60, 20}, {30, 18}, {30, 1}, {-1, -1}},
        {"left, turned", QTabBar::RoundedWest, {20, 60}, {1, 30}, {18, 30}, {-1, -1}},
        {"right, turned", QTabBar::RoundedEast, {20, 60}, {18, 30}, {1, 30}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStyleOptionTab option;
        // initFrom takes the bar's state, palette and direction, so the shape is drawn as the bar
        // itself would ask for it.
        option.initFrom(bar);
        option.rect = QRect(QPoint(0, 0), c.size);
        option.shape = c.shape;
        // Drawn through the bar's own style, which is the skinned one after ShowSkinned.
        const QImage image = DrawnControl(*bar, QStyle::CE_TabBarTabShape, option);
        EXPECT_EQ(PartAt(image, c.outer), EdgePart);
        EXPECT_EQ(PartAt(image, c.inner), CentrePart);
        EXPECT_EQ(CellAt(image, c.inner), 1);
        // A negative point marks the sides with nothing to check before the tab.
        if (c.before.x() >= 0) {
            EXPECT_EQ(image.pixel(c.before), CanvasBackground);
        }
    }

    // As the tab widget paints itself: the current tab in cell 2, the strip beside the tabs in the face,
    // the pane's edges round the page.
    tabs->setCurrentIndex(1);
    QImage shown(tabs->size(), QImage::Format_RGB32);
    shown.fill(Parent);
    tabs->render(&shown);
    // Tab rectangles are in the bar's coordinates, so the bar's position in the tab widget is
    // added before probing past the fixed edges.
    const auto probe = [&](int index) { return bar->tabRect(index).topLeft() + bar->pos() + QPoint(4, 10); };
    EXPECT_EQ(CellAt(shown, probe(0)), 1);
    EXPECT_EQ(CellAt(shown, probe(1)), 2);
    // Near the top-right corner, past the last tab, lies the strip beside the tabs.
    EXPECT_EQ(shown.pixelColor(tabs->width() - 5, 5), Face);
    // The pane's left edge at mid-height belongs to the Tabs border image.
    EXPECT_EQ(ObjectAt(shown, {1, tabs->height() / 2}), ObjectIdOf(StandardFixture(), "tabpane.bmp"));
}

TEST(TabPainter, SideTabsTurnTheirText)
{
    const TSkinDescription skin = FixtureDescription();
    const QImage level = PaintedTab(skin, QTabBar::RoundedNorth, {60, 20}, false, QStyle::CE_TabBarTabLabel);
    const QImage turned = PaintedTab(skin, QTabBar::RoundedWest, {20, 60}, false, QStyle::CE_TabBarTabLabel);
    // The ink of each label is its pixels unlike the canvas: wider than high when level, higher
    // than wide when turned.
    const QRect across = InkBounds(level, platform::FromQColor(Parent));
    const QRect down = InkBounds(turned, platform::FromQColor(Parent));
    EXPECT_GT(across.width(), across.height());
    EXPECT_GT(down.height(), down.width());
    // Only the label is drawn, so the corner where the tab's shape would be stays canvas.
    EXPECT_EQ(turned.pixelColor(1, 1), Parent); // the label alone leaves the shape to others
}

TEST(TabPainter, PaneEdgesByStyle)
{
    struct Case {
        const char* what;
        const char* style;
        const char* paneFile;
        int left; // the edges' thickness
        int top;
    };
    // Style 0: the Tabs border image with edges 4, 5, 4, 4; Style 1: Tab.Pane with its own, the left one
    // 8 kept to 4, the top 3.
    for (const Case& c :
         {Case{"Style 0", "0", "tabpane.bmp", 4, 5}, Case{"Style 1", "1", "tab.pane.bmp", 4, 3}}) {
        SCOPED_TRACE(c.what);
        SkinFixture fixture = StandardFixture();
        fixture.SetKey("Tabs", "Style", c.style);
        const TSkinDescription skin = FixtureDescription(fixture);
        const int paneId = ObjectIdOf(fixture, c.paneFile);
        QStyleOptionTabWidgetFrame option;
        option.shape = QTabBar::RoundedNorth;
        // The pane starts at row 20, leaving rows 0 to 19 for the tabs above.
        option.rect = QRect(0, 20, 200, 100);
        const QImage image = Painted({200, 120}, Parent, [&](QPainter& p) {
            EXPECT_TRUE(TabPainter().DrawPrimitive(PaintContext(skin), QStyle::PE_FrameTabWidget, option, p,
                                                   nullptr));
        });
        // The page area's side toward the tabs gives up a pixel: the top edge starts at row 21.
        EXPECT_EQ(image.pixelColor(100, 20), Parent);
        EXPECT_EQ(ObjectAt(image, {100, 21}), paneId);
        EXPECT_EQ(ObjectAt(image, {100, 21 + c.top - 1}), paneId);
        EXPECT_EQ(image.pixelColor(100, 21 + c.top), Parent);
        // Columns 0 to left-1 are the left edge, with canvas just inside it.
        EXPECT_EQ(ObjectAt(image, {c.left - 1, 70}), paneId);
        EXPECT_EQ(image.pixelColor(c.left, 70), Parent);
        // The right column and the bottom row, on the pane's far sides, belong to the pane as
        // well.
        EXPECT_EQ(ObjectAt(image, {199, 70}), paneId);
        EXPECT_EQ(ObjectAt(image, {100, 119}), paneId);
    }
}

TEST(TabPainter, StripBesideThePaneTakesTheFace)
{
    const TSkinDescription skin = FixtureDescription();
    HostWindow host;
    // A real tab widget is given as the painted widget, with the 200 x 120 size of the canvas.
    QTabWidget tabs(&host.Window);
    tabs.setGeometry(0, 0, 200, 120);
    struct Case {
        const char* what;
        QTabBar::Shape shape;
        QRect pane;
        QPoint strip;
    };
    // The strip is the space beside the pane where the tabs run: above a pane starting at row 20,
    // below one ending at row 99, left of one starting at column 30.
    for (const Case& c : {Case{"top", QTabBar::RoundedNorth, QRect(0, 20, 200, 100), {100, 10}},
                          Case{"bottom", QTabBar::RoundedSouth, QRect(0, 0, 200, 100), {100, 110}},
                          Case{"left", QTabBar::RoundedWest, QRect(30, 0, 170, 120), {10, 60}}}) {
        SCOPED_TRACE(c.what);
        QStyleOptionTabWidgetFrame option;
        option.shape = c.shape;
        option.rect = c.pane;
        const QImage image = Painted({200, 120}, Parent, [&](QPainter& p) {
            EXPECT_TRUE(
                TabPainter().DrawPrimitive(PaintContext(skin), QStyle::PE_FrameTabWidget, option, p, &tabs));
        });
        EXPECT_EQ(image.pixelColor(c.strip), Face);
        // The pane's middle is left unpainted for the page to show through.
        EXPECT_EQ(image.pixelColor(c.pane.center()), Parent);
    }
}

TEST(TabPainter, WithoutATabsImageTheBaseStylePaints)
{
    SkinFixture fixture = StandardFixture();
    // With the Tabs section gone both the tab and the pane are refused, so the base style paints
    // them instead.
    fixture.DropSection("Tabs");
    const TSkinDescription skin = FixtureDescription(fixture);
    QImage image(200, 120, QImage::Format_RGB32);
    QPainter painter(&image);
    QStyleOptionTab tab;
    tab.rect = QRect(0, 0, 60, 20);
    EXPECT_FALSE(TabPainter().DrawControl(PaintContext(skin), QStyle::CE_TabBarTab, tab, painter, nullptr));
    QStyleOptionTabWidgetFrame frame;
    frame.rect = QRect(0, 20, 200, 100);
    EXPECT_FALSE(
        TabPainter().DrawPrimitive(PaintContext(skin), QStyle::PE_FrameTabWidget, frame, painter, nullptr));
}

TEST(TabPainter, ThePageControlOfTheFoldersWindow)
{
    const TSkinDescription skin = FixtureDescription();
    HostWindow host;
    platform::TPageControl pages(&host.Window);
    pages.setFont(PinnedFont(13).ToQFont());
    pages.setGeometry(0, 0, 300, 150);
    for (const char* caption : {"Jingles", "Songs", "Promos"})
        pages.AddPage(new QWidget, QString::fromLatin1(caption));
    // Page 1 is active, so the middle tab is the current one in every case.
    pages.SetActivePageIndex(1);
    struct Case {
        const char* what;
        platform::TTabPosition position;
    };
    for (const Case& c :
         {Case{"top", platform::TTabPosition::tpTop}, Case{"bottom", platform::TTabPosition::tpBottom},
          Case{"left", platform::TTabPosition::tpLeft}}) {
        SCOPED_TRACE(c.what);
        // The same control is repainted for each tab position, so the tab rectangles are read
        // again each time.
        pages.SetTabPosition(c.position);
        const QImage image = Painted(pages.size(), Parent, [&](QPainter& p) {
            EXPECT_TRUE(TabPainter().PaintWidget(PaintContext(skin), pages, p));
        });
        const QList<QRect> tabs = pages.TabRects();
        ASSERT_EQ(tabs.size(), 3);
        // Beside the caption, inside the fixed edges.
        const auto probe = [](const QRect& tab) { return tab.topLeft() + QPoint(4, 10); };
        EXPECT_EQ(CellAt(image, probe(tabs[0])), 1);
        EXPECT_EQ(CellAt(image, probe(tabs[1])), 2);
        // Text colours are counted only inside each tab, so the current and the other tab are told
        // apart.
        EXPECT_GT(CountPixels(image, CurrentText, tabs[1]), 5);
        EXPECT_GT(CountPixels(image, NormalText, tabs[2]), 5);
        const QRect strip = pages.TabStripRect();
        // The strip's far corner, past the last tab, takes the face colour.
        EXPECT_EQ(image.pixelColor(strip.bottomRight()), Face);
    }
}

TEST(TabSheetPainter, SheetsTakeTheFace)
{
    const TSkinDescription skin = FixtureDescription();
    HostWindow host;
    QWidget sheet(&host.Window);
    sheet.setGeometry(0, 0, 50, 40);
    const QImage image = Painted(sheet.size(), Parent, [&](QPainter& p) {
        EXPECT_TRUE(TabSheetPainter().PaintWidget(PaintContext(skin), sheet, p));
    });
    // Every one of the 50 x 40 = 2000 pixels takes the face colour, no border included.
    EXPECT_EQ(CountPixels(image, Face), 50 * 40);
}

TEST(TabPainter, ScrollArrowsTakeUpDownHalves)
{
    const TSkinDescription skin = FixtureDescription();
    const int horzId = ObjectIdOf(StandardFixture(), "updown.horz.bmp");
    struct Case {
        const char* what;
        Qt::ArrowType arrow;
        QStyle::State state;
        int cell;
    };
    // Left arrows take cells 1 to 3 as normal, pressed and disabled; a missing State_Enabled means
    // disabled even when sunken; right arrows begin at cell 5.
    const Case cases[] = {
        {"left", Qt::LeftArrow, QStyle::State_Enabled, 1},
        {"left pressed", Qt::LeftArrow, QStyle::State_Enabled | QStyle::State_Sunken, 2},
        {"left disabled", Qt::LeftArrow, QStyle::State_Sunken, 3},
        {"right", Qt::RightArrow, QStyle::State_Enabled, 5},
        {"right pressed", Qt::RightArrow, QStyle::State_Enabled | QStyle::State_Sunken, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStyleOptionToolButton option;
        option.rect = QRect(0, 0, 16, 20);
        option.arrowType = c.arrow;
        option.state = c.state;
        const QImage image = Painted({16, 20}, Parent, [&](QPainter& p) {
            EXPECT_TRUE(TabPainter().DrawComplexControl(PaintContext(skin), QStyle::CC_ToolButton, option, p,
                                                        nullptr));
        });
        // (1, 1) lies inside both halves' images, so object and cell are read the same way for
        // each case.
        EXPECT_EQ(ObjectAt(image, {1, 1}), horzId);
        EXPECT_EQ(CellAt(image, {1, 1}), c.cell);
    }

    SkinFixture fixture = StandardFixture();
    // With the UpDown.Horz section gone the arrows are refused, leaving them to the base style.
    fixture.DropSection("UpDown.Horz");
    const TSkinDescription without = FixtureDescription(fixture);
    QStyleOptionToolButton option;
    option.rect = QRect(0, 0, 16, 20);
    option.arrowType = Qt::LeftArrow;
    QImage image(16, 20, QImage::Format_RGB32);
    QPainter painter(&image);
    EXPECT_FALSE(TabPainter().DrawComplexControl(PaintContext(without), QStyle::CC_ToolButton, option,
                                                 painter, nullptr));
}

TEST(TabPainter, ATabBarsScrollArrowsAreSkinnedWithIt)
{
    SkinKit kit;
    PlainWindow window;
    auto* tabs = new QTabWidget(&window);
    // A 120-pixel-wide widget with five captions is too narrow for its tabs, so the bar shows its
    // two scroll arrows.
    tabs->setGeometry(10, 10, 120, 100);
    for (const char* caption : {"Sound", "Languages", "Log", "Skins", "Launchers"})
        tabs->addTab(new QWidget, QString::fromLatin1(caption));
    kit.ShowSkinned(window);
    // The arrows are the bar's own QToolButton children; two are expected, one per direction.
    const QList<QToolButton*> arrows = tabs->tabBar()->findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 2);
    const int horzId = ObjectIdOf(StandardFixture(), "updown.horz.bmp");
    for (QToolButton* arrow : arrows) {
        SCOPED_TRACE(arrow->arrowType() == Qt::LeftArrow ? "left" : "right");
        ASSERT_TRUE(arrow->isVisible());
        // grab paints the arrow as it shows on screen, through the skinned style.
        const QImage shown = arrow->grab().toImage();
        EXPECT_EQ(ObjectAt(shown, {1, 1}), horzId);
        // The left arrow cannot go further left at first: disabled, cell 3; the right one normal, cell 5.
        EXPECT_EQ(CellAt(shown, {1, 1}), arrow->arrowType() == Qt::LeftArrow ? 3 : 5);
    }
}

namespace {

// How many pixels of the pane object run in from the point by the step, none of them the image's
// centre: the thickness of the pane's fixed edge there.
int EdgeRun(const QImage& image, QPoint from, QPoint step, int paneId)
{
    // Stops at the image's border, at a pixel of another object or at the pane's centre part,
    // whichever comes first.
    int run = 0;
    for (QPoint p = from;
         image.rect().contains(p) && ObjectAt(image, p) == paneId && PartAt(image, p) != CentrePart;
         p += step)
        ++run;
    return run;
}

} // namespace

// Style 1 takes Tab.Pane's edges (left 8 kept to 4, top 3, right 3, bottom 3), turned with the image on
// every side; without a Tab.Pane object nothing is drawn for the pane, not even the base style's frame.
TEST(TabPainter, ThePaneEdgesTurnWithTheImageAndStyleOneNeedsTabPane)
{
    SkinFixture fixture = StandardFixture();
    // Style 1 takes its edges from the Tab.Pane object, not from the Tabs border image.
    fixture.SetKey("Tabs", "Style", "1");
    const TSkinDescription skin = FixtureDescription(fixture);
    const int paneId = ObjectIdOf(fixture, "tab.pane.bmp");
    struct Case {
        const char* what;
        QTabBar::Shape shape;
        QMargins edges;
    };
    // The edges turn with the tabs' side: the image's left edge of 4 stays left for top and bottom
    // tabs, falls to the bottom for left tabs and rises to the top for right tabs.
    for (const Case& c : {Case{"top", QTabBar::RoundedNorth, {4, 3, 3, 3}},
                          Case{"bottom", QTabBar::RoundedSouth, {4, 3, 3, 3}},
                          Case{"left", QTabBar::RoundedWest, {3, 3, 3, 4}},
                          Case{"right", QTabBar::RoundedEast, {3, 4, 3, 3}}}) {
        SCOPED_TRACE(c.what);
        QStyleOptionTabWidgetFrame option;
        option.shape = c.shape;
        option.rect = QRect(10, 10, 180, 100);
        const QImage image = Painted({200, 120}, Parent, [&](QPainter& p) {
            EXPECT_TRUE(TabPainter().DrawPrimitive(PaintContext(skin), QStyle::PE_FrameTabWidget, option, p,
                                                   nullptr));
        });
        // The side toward the tabs gives up a pixel: probe from just inside the drawn pane.
        const QRect drawn = option.rect;
        const QPoint middle = drawn.center();
        // Exactly one of these is 1, moving the probe of the side facing the tabs a pixel inward,
        // past the pixel that side gives up.
        const int towardTop = c.shape == QTabBar::RoundedNorth ? 1 : 0;
        const int towardBottom = c.shape == QTabBar::RoundedSouth ? 1 : 0;
        const int towardLeft = c.shape == QTabBar::RoundedWest ? 1 : 0;
        const int towardRight = c.shape == QTabBar::RoundedEast ? 1 : 0;
        EXPECT_EQ(EdgeRun(image, {drawn.left() + towardLeft, middle.y()}, {1, 0}, paneId), c.edges.left());
        EXPECT_EQ(EdgeRun(image, {middle.x(), drawn.top() + towardTop}, {0, 1}, paneId), c.edges.top());
        EXPECT_EQ(EdgeRun(image, {drawn.right() - towardRight, middle.y()}, {-1, 0}, paneId),
                  c.edges.right());
        EXPECT_EQ(EdgeRun(image, {middle.x(), drawn.bottom() - towardBottom}, {0, -1}, paneId),
                  c.edges.bottom());
    }

    // Tab.Pane removed while Style is still 1.
    fixture.DropSection("Tab.Pane");
    const TSkinDescription withoutPane = FixtureDescription(fixture);
    QStyleOptionTabWidgetFrame option;
    option.shape = QTabBar::RoundedNorth;
    option.rect = QRect(0, 20, 200, 100);
    const QImage image = Painted({200, 120}, Parent, [&](QPainter& p) {
        EXPECT_TRUE(TabPainter().DrawPrimitive(PaintContext(withoutPane), QStyle::PE_FrameTabWidget, option,
                                               p, nullptr));
    });
    // Drawing still reports true, yet all 200 x 100 = 20000 pixels of the pane stay canvas: the
    // base style's frame is not drawn either.
    EXPECT_EQ(CountPixels(image, Parent, option.rect), option.rect.width() * option.rect.height());
}

// The program's own page control keeps its pages inside the pane, whose edges show round an open page.
TEST(TabPainter, ThePageControlsPaneShowsRoundItsPage)
{
    SkinnedControls window;
    auto* pages = window.Place<platform::TPageControl>(QSize(260, 160));
    pages->AddPage(new QWidget, QStringLiteral("Music"));
    window.Skin();
    const QImage shown = pages->grab().toImage();
    const int paneId = ObjectIdOf(StandardFixture(), "tabpane.bmp");
    // PaneRect is where the pane is drawn, with the open page inside it.
    const QRect pane = pages->PaneRect();
    // Probes one pixel in from the left, bottom and right sides; the top, toward the tabs, is not
    // probed.
    for (const QPoint point :
         {QPoint(pane.left() + 1, pane.center().y()), QPoint(pane.center().x(), pane.bottom() - 1),
          QPoint(pane.right() - 1, pane.center().y())})
        EXPECT_EQ(ObjectAt(shown, point), paneId) << point.x() << "," << point.y();
    // At the pane's centre lies the page, not the pane image.
    EXPECT_NE(ObjectAt(shown, pane.center()), paneId) << "the page inside";
}

namespace {

// A window that answers the close glyph's question: 1 (keep the page) for the first tab.
struct ClosingWindow : SkinnedControls {
    // Registered under its class name, as skinned windows are found by it.
    ClosingWindow() { platform::RegisterWindow(this, QStringLiteral("TClosingWindow")); }
    bool event(QEvent* event) override
    {
        // Only the close-glyph message is answered here; every other event goes on to the base
        // window.
        if (auto* message = platform::AsMessage(event); message && message->Msg() == WM_SKINTABCLOSE) {
            asked.append({message->WParamValue(), message->LParamValue()});
            // The lParam is the tab's index: index 0 is answered 1, which keeps the page, and any
            // other index 0, which lets it go.
            message->SetResult(message->LParamValue() == 0 ? 1 : 0);
            return true;
        }
        return SkinnedControls::event(event);
    }
    // Each question as its wParam and lParam, in the order asked.
    QList<QPair<platform::WParam, platform::LParam>> asked;
};

} // namespace

// Page controls tagged 7777 with top tabs show a crossed box on each tab; a click in it asks the window
// and frees the page unless the window answers otherwise; a click beside it only picks the tab.
TEST(TabPainter, TaggedPageControlsCloseTheirPagesByTheGlyph)
{
    ClosingWindow window;
    window.setFont(PinnedFont(13).ToQFont());
    auto* tabs = window.Place<QTabWidget>(QSize(260, 120));
    auto* pages = window.Place<platform::TPageControl>(QSize(260, 120));
    pages->move(10, 140);
    auto* untagged = window.Place<QTabWidget>(QSize(260, 40));
    untagged->move(10, 270);
    for (const char* caption : {"Sound", "Log", "Skins"}) {
        tabs->addTab(new QWidget, QString::fromLatin1(caption));
        pages->AddPage(new QWidget, QString::fromLatin1(caption));
        untagged->addTab(new QWidget, QString::fromLatin1(caption));
    }
    // Only the tab widget and the page control are tagged; the third control stays untagged to
    // show it gets no glyph.
    tabs->setProperty("Tag", 7777);
    pages->setProperty("Tag", 7777);
    window.resize(300, 320);
    window.Skin();

    QTabBar* bar = tabs->tabBar();
    // Puts both kinds of page control behind one set of calls, so the same clicks and checks run
    // on each.
    struct Control {
        const char* what;
        QWidget* clicked;
        QWidget* pageControl;
        std::function<QList<QRect>()> tabRects;
        std::function<int()> count;
    };
    const Control controls[] = {
        {"tab widget", bar, tabs,
         [&] {
             QList<QRect> rects;
             for (int i = 0; i < bar->count(); ++i)
                 rects.append(bar->tabRect(i));
             return rects;
         },
         [&] { return tabs->count(); }},
        {"page control", pages, pages, [&] { return pages->TabRects(); }, [&] { return pages->PageCount(); }},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.what);
        window.asked.clear();
        const QImage shown = c.clicked->grab().toImage();
        for (const QRect& tab : c.tabRects()) {
            // Tab rectangles are moved down a pixel, as top tabs are drawn a pixel lower, to find
            // where the glyph really stands.
            const QRect box = CloseGlyphBox(tab.translated(0, 1));
            EXPECT_EQ(shown.pixelColor(box.topLeft()), QColor(Qt::black));
            // The corner and the centre are both black: a box with diagonals crossing in the
            // middle.
            EXPECT_EQ(shown.pixelColor(box.center()), QColor(Qt::black)); // the diagonals cross
        }
        // The first tab's glyph asks with index 0, the window answers 1, and all three pages stay.
        QTest::mouseClick(c.clicked, Qt::LeftButton, {},
                          CloseGlyphBox(c.tabRects()[0].translated(0, 1)).center());
        EXPECT_EQ(c.count(), 3) << "the window kept the first page";
        // The second tab's glyph asks with index 1; answered 0, that page is freed and two remain.
        QTest::mouseClick(c.clicked, Qt::LeftButton, {},
                          CloseGlyphBox(c.tabRects()[1].translated(0, 1)).center());
        EXPECT_EQ(c.count(), 2);
        // Clicking inside the new second tab but clear of its glyph only selects it and sends no
        // question.
        QTest::mouseClick(c.clicked, Qt::LeftButton, {}, c.tabRects()[1].topLeft() + QPoint(4, 10));
        EXPECT_EQ(c.count(), 2) << "beside the glyph a click only picks the tab";
        // Two questions only, each carrying the control's own pointer as wParam and the tab index
        // as lParam; the click beside the glyph added none.
        const QList<QPair<platform::WParam, platform::LParam>> expected{
            {reinterpret_cast<platform::WParam>(c.pageControl), 0},
            {reinterpret_cast<platform::WParam>(c.pageControl), 1}};
        EXPECT_EQ(window.asked, expected);
    }
    const QImage plain = untagged->tabBar()->grab().toImage();
    const QRect box = CloseGlyphBox(untagged->tabBar()->tabRect(0).translated(0, 1));
    // The untagged control's tab has no glyph, so the box's centre is not black.
    EXPECT_NE(plain.pixelColor(box.center()), QColor(Qt::black));
}
