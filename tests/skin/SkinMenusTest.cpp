// The menus of a skinned window: the bar's background by the window's activation, item sizes, the
// pixels of selected, disabled and separator items, and the menu's 3-pixel frame band.
#include "skin/SkinMenus.h"
#include "PainterKit.h"
#include "SkinKit.h"
#include "platform_gui/Color.h"
#include "skin/SkinStyle.h"
#include "skin/WindowMenuPopup.h"
#include "skin/WindowSkinner.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A main window whose File menu holds an entry, a disabled entry, a separator and an entry with a
// shortcut, followed by a Help menu; the tests find each entry's place through the pointers kept
// here. Help comes after File, so stepping left from File wraps to Help.
struct MenuWindow : QMainWindow {
    QMenu* file;
    QAction* open;
    QAction* disabled;
    QAction* separator;
    QAction* quit;

    MenuWindow()
    {
        resize(400, 300);
        move(40, 50);
        // The ampersand gives File the Alt+F mnemonic, which the keyboard test uses to open it.
        file = menuBar()->addMenu("&File");
        open = file->addAction("&Open");
        disabled = file->addAction("Disabled");
        disabled->setEnabled(false);
        separator = file->addSeparator();
        quit = file->addAction("&Quit");
        quit->setShortcut(QKeySequence("Ctrl+Q"));
        menuBar()->addMenu("&Help");
    }
};

// The style the skin's proxy wraps; the skinned sizes and frames are checked against what this
// style alone gives.
const QStyle& Base()
{
    return *qobject_cast<const QProxyStyle*>(QApplication::style())->baseStyle();
}

// Reads "r,g,b" text as the fixture's Colours section stores it: "10,20,30" gives QColor(10, 20,
// 30).
QColor Colour(const QString& rgb)
{
    const QStringList parts = rgb.split(u',');
    return QColor(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
}

// The first key of that name in the fixture's Colours section decides the colour; with no such key
// the result is a default, invalid QColor.
QColor FixtureColour(skinbuilder::SkinFixture& fixture, const char* key)
{
    for (const auto& [name, value] : fixture.Section("Colours")->keys)
        if (name == QLatin1String(key))
            return Colour(value);
    return {};
}

// The menu opened under its bar item, painted.
QImage OpenMenu(MenuWindow& window, QAction* active = nullptr)
{
    // Opens the menu at the bottom-left of its bar item, in global coordinates, where a click on
    // the bar would open it.
    window.file->popup(window.menuBar()->mapToGlobal(
        window.menuBar()->actionGeometry(window.file->menuAction()).bottomLeft()));
    // The grab below must see the menu as shown, so the test waits for the window to be exposed
    // first.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.file));
    // The active action is set only after the menu is showing, so the grab paints that item as
    // selected.
    if (active)
        window.file->setActiveAction(active);
    return window.file->grab().toImage();
}

} // namespace

// The skinned width minus the base width adds 4 for the MenuItem object's left edge when that
// section exists, and always 10. Without icons it also adds 25 for the icon column the base style
// leaves out. Window menus add 12 in place of 10, and 23 when there are no icons. For example,
// MenuItem present, no icons, a normal menu: 4 + 10 + 25 = 39.
TEST(SkinMenus, MenuItemsWidenByTheItemEdgeAndTheMissingIconColumnTheWindowMenusByTheirOwn)
{
    struct Case {
        bool menuItemObject;
        bool icons;
        bool windowMenu;
        int widening;
    };
    // The fixture's MenuItem has a left edge of 4.
    for (const Case& c :
         {Case{true, false, false, 4 + 10 + 25}, Case{true, true, false, 4 + 10},
          Case{false, false, false, 10 + 25}, Case{false, true, false, 10}, Case{true, true, true, 4 + 12},
          Case{true, false, true, 4 + 12 + 23}, Case{false, true, true, 12}}) {
        SCOPED_TRACE(testing::Message() << "MenuItem " << c.menuItemObject << ", icons " << c.icons
                                        << ", window menu " << c.windowMenu);
        SkinKit kit;
        skinbuilder::SkinFixture fixture = skinbuilder::StandardFixture();
        // Without the MenuItem section the item edge adds nothing, so the 4 drops out of the
        // expected widening.
        if (!c.menuItemObject)
            fixture.DropSection("MenuItem");
        MenuWindow window;
        QMenu windowMenu(&window);
        // This tag marks the menu as a window menu, which has widths of its own.
        windowMenu.setProperty("Tag", WindowMenuTag);
        QMenu* menu = c.windowMenu ? &windowMenu : window.file;
        kit.ShowSkinned(window, fixture);
        QStyleOptionMenuItem option;
        option.initFrom(menu);
        option.menuItemType = QStyleOptionMenuItem::Normal;
        option.text = "Open";
        option.font = menu->font();
        // A maxIconWidth of 0 means no item has an icon; 20 stands for a menu with an icon column.
        option.maxIconWidth = c.icons ? 20 : 0;
        const QSize contents(60, 16);
        const QSize skinned = menu->style()->sizeFromContents(QStyle::CT_MenuItem, &option, contents, menu);
        const QSize base = Base().sizeFromContents(QStyle::CT_MenuItem, &option, contents, menu);
        EXPECT_EQ(skinned.width() - base.width(), c.widening);
        // Only the width may change: the height has to stay the base style's.
        EXPECT_EQ(skinned.height(), base.height());
    }
}

// The width given for "&" with zero-wide contents must equal the width for a one-letter caption
// whose contents are exactly one space wide.
TEST(SkinMenus, AnEmptyCaptionIsMeasuredAsASpace)
{
    SkinKit kit;
    MenuWindow window;
    kit.ShowSkinned(window, skinbuilder::StandardFixture());
    QStyleOptionMenuItem option;
    option.initFrom(window.file);
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.font = window.file->font();
    option.maxIconWidth = 20;
    const QStyle* style = window.file->style();
    option.text = "&";
    const int ampersand =
        style->sizeFromContents(QStyle::CT_MenuItem, &option, QSize(0, 16), window.file).width();
    option.text = "x";
    const int space = QFontMetrics(option.font).horizontalAdvance(u' ');
    EXPECT_EQ(ampersand,
              style->sizeFromContents(QStyle::CT_MenuItem, &option, QSize(space, 16), window.file).width());
}

TEST(SkinMenus, SelectedItemsUseCellFourAndSeparatorsCellTwo)
{
    SkinKit kit;
    const skinbuilder::SkinFixture fixture = skinbuilder::StandardFixture();
    MenuWindow window;
    kit.ShowSkinned(window, fixture);
    const QImage picture = OpenMenu(window, window.quit);
    // ObjectAt and CellAt read back which fixture image, and which cell of it, painted a pixel;
    // this id is the one ObjectAt gives for menuitem.bmp.
    const int item = ObjectIdOf(fixture, "menuitem.bmp");

    const QRect quit = window.file->actionGeometry(window.quit);
    const QRect open = window.file->actionGeometry(window.open);
    const QRect separator = window.file->actionGeometry(window.separator);
    // Right of the text, left of the shortcut.
    const QPoint selectedPoint(quit.center().x(), quit.top() + 1);
    const QPoint normalPoint(open.center().x(), open.top() + 1);
    // Quit is the active action, so it shows cell 4, Open shows cell 1, and the separator shows
    // cell 2.
    EXPECT_EQ(ObjectAt(picture, selectedPoint), item);
    EXPECT_EQ(CellAt(picture, selectedPoint), 4);
    EXPECT_EQ(ObjectAt(picture, normalPoint), item);
    EXPECT_EQ(CellAt(picture, normalPoint), 1);
    EXPECT_EQ(ObjectAt(picture, separator.center()), item);
    EXPECT_EQ(CellAt(picture, separator.center()), 2);
}

// Normal text uses MenuText, selected text uses HilightText, and disabled text uses ButtonShadow
// even when selected; each case also checks that the other two colours are absent.
TEST(SkinMenus, TextColoursFollowTheItemState)
{
    SkinKit kit;
    skinbuilder::SkinFixture fixture = skinbuilder::StandardFixture();
    MenuWindow window;
    kit.ShowSkinned(window, fixture);
    const QColor menuText = FixtureColour(fixture, "MenuText");
    const QColor hilightText = FixtureColour(fixture, "HilightText");
    const QColor shadow = FixtureColour(fixture, "ButtonShadow");

    struct Case {
        const char* name;
        QStyle::State state;
        QColor present;
        std::vector<QColor> absent;
    };
    // The two disabled cases leave State_Enabled out.
    const QStyle::State enabled = QStyle::State_Enabled;
    for (const Case& c :
         {Case{"normal", enabled, menuText, {hilightText, shadow}},
          Case{"selected", enabled | QStyle::State_Selected, hilightText, {menuText, shadow}},
          Case{"disabled", QStyle::State_None, shadow, {menuText, hilightText}},
          Case{"disabled and selected", QStyle::State_Selected, shadow, {menuText, hilightText}}}) {
        SCOPED_TRACE(c.name);
        QStyleOptionMenuItem option;
        option.initFrom(window.file);
        option.state = c.state;
        option.menuItemType = QStyleOptionMenuItem::Normal;
        option.text = "MMMM WWWW";
        option.font = window.file->font();
        // Without antialiasing, glyph pixels carry the exact text colour, so counting that colour
        // finds them. The 16-pixel wide letters give enough of them.
        option.font.setStyleStrategy(QFont::NoAntialias);
        option.font.setPixelSize(16);
        option.rect = QRect(0, 0, 200, 24);
        QImage image(200, 24, QImage::Format_ARGB32_Premultiplied);
        // A black ground cannot be mistaken for any of the three colours being counted.
        image.fill(Qt::black);
        QPainter painter(&image);
        window.file->style()->drawControl(QStyle::CE_MenuItem, &option, &painter, window.file);
        painter.end();
        EXPECT_GT(CountPixels(image, c.present), 0);
        for (const QColor& colour : c.absent)
            EXPECT_EQ(CountPixels(image, colour), 0);
    }
}

TEST(SkinMenus, TheBarShowsCellOneActiveAndCellTwoInactive)
{
    SkinKit kit;
    const skinbuilder::SkinFixture fixture = skinbuilder::StandardFixture();
    MenuWindow window;
    PlainWindow other;
    kit.ShowSkinned(window, fixture);
    QMenuBar* bar = window.menuBar();
    // 20 pixels in from the bar's right end, past the Help item, where only the bar's background
    // is painted.
    const QPoint empty(bar->width() - 20, bar->height() / 2);
    const int id = ObjectIdOf(fixture, "menubar.bmp");

    QImage picture = bar->grab().toImage();
    EXPECT_EQ(ObjectAt(picture, empty), id);
    EXPECT_EQ(CellAt(picture, empty), 1);
    // Behind the items too.
    const QRect item = bar->actionGeometry(window.file->menuAction());
    // The bar image also lies under the File item, not only in the empty part.
    EXPECT_EQ(ObjectAt(picture, item.topLeft() + QPoint(1, 1)), id);

    // Showing another window as active leaves the skinned window inactive, and the bar switches to
    // cell 2.
    SkinKit::ShowActive(&other);
    picture = bar->grab().toImage();
    EXPECT_EQ(CellAt(picture, empty), 2);
}

TEST(SkinMenus, TheFirstBarItemStartsAfterTheBarsLeftEdge)
{
    SkinKit kit;
    MenuWindow window;
    kit.ShowSkinned(window, skinbuilder::StandardFixture());
    // The fixture's menu bar has a left edge of 4.
    EXPECT_EQ(window.menuBar()->actionGeometry(window.file->menuAction()).left(), 4 + 4);
}

// The band is 3 pixels wide: x = 0 and x = 2 on the left, y = 1 at the top and the bottom-right
// corner all belong to menubackground.bmp, and the first item starts at x = 3.
TEST(SkinMenus, TheMenuIsFramedByAThreePixelBandOfItsBackground)
{
    SkinKit kit;
    const skinbuilder::SkinFixture fixture = skinbuilder::StandardFixture();
    MenuWindow window;
    kit.ShowSkinned(window, fixture);
    const QImage picture = OpenMenu(window);
    EXPECT_EQ(window.file->style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, window.file), 3);
    const int id = ObjectIdOf(fixture, "menubackground.bmp");
    for (const QPoint point :
         {QPoint(0, picture.height() / 2), QPoint(2, picture.height() / 2), QPoint(picture.width() / 2, 1),
          QPoint(picture.width() - 1, picture.height() - 1)})
        EXPECT_EQ(ObjectAt(picture, point), id) << point.x() << "," << point.y();
    // The items start inside the band.
    EXPECT_EQ(window.file->actionGeometry(window.open).left(), 3);
}

// Without a MenuBackground section the skin leaves the menu frame alone: the panel width is the
// base style's, and the frame paints the same pixels as the base style.
TEST(SkinMenus, WithoutAMenuBackgroundTheMenuKeepsTheBaseFrame)
{
    SkinKit kit;
    skinbuilder::SkinFixture fixture = skinbuilder::StandardFixture();
    fixture.DropSection("MenuBackground");
    MenuWindow window;
    kit.ShowSkinned(window, fixture);
    OpenMenu(window);
    QMenu* menu = window.file;
    EXPECT_EQ(menu->style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, menu),
              Base().pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, menu));
    // Paints the panel, the empty area and the frame onto black with the given style, so the
    // skinned and the base style can be compared image to image.
    const auto frame = [menu](const QStyle& style) {
        QStyleOptionFrame option;
        option.initFrom(menu);
        option.rect = menu->rect();
        // Each style paints with its own panel width; the check above has already made the two
        // widths equal.
        option.lineWidth = style.pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, menu);
        QImage image(menu->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        style.drawPrimitive(QStyle::PE_PanelMenu, &option, &painter, menu);
        // What lies outside the items, the base style's border among it.
        QStyleOptionMenuItem empty;
        empty.initFrom(menu);
        empty.menuItemType = QStyleOptionMenuItem::EmptyArea;
        empty.rect = menu->rect();
        style.drawControl(QStyle::CE_MenuEmptyArea, &empty, &painter, menu);
        style.drawPrimitive(QStyle::PE_FrameMenu, &option, &painter, menu);
        return image;
    };
    EXPECT_EQ(frame(*menu->style()), frame(Base()));
}

// Each check reads SkinControls at the time of the call, so the flags can be changed between
// checks without loading again. The steps build on each other: each one starts from the flags the
// previous steps left.
TEST(SkinMenus, MenusFollowTheirGates)
{
    SkinKit kit;
    MenuWindow window;
    auto* popup = new QMenu(&window);
    auto* tagged = new QMenu(&window);
    tagged->setProperty("Tag", 99);
    auto* windowMenu = new QMenu(&window);
    windowMenu->setProperty("Tag", WindowMenuTag);
    // A menu with no parent window is not skinned even though the main-menu flag is on.
    QMenu orphan;
    kit.ShowSkinned(window, skinbuilder::StandardFixture());
    EXPECT_TRUE(MenuSkinOf(window.menuBar()));
    EXPECT_TRUE(MenuSkinOf(window.file));
    EXPECT_TRUE(MenuSkinOf(popup));
    EXPECT_FALSE(MenuSkinOf(tagged));
    EXPECT_FALSE(MenuSkinOf(&orphan));

    // Removing the popup flag affects only the menu that is neither on the bar nor a window menu.
    kit.data->SkinControls &= ~TSkinControlTypes(xcPopupMenu);
    EXPECT_TRUE(MenuSkinOf(window.file));
    EXPECT_FALSE(MenuSkinOf(popup));
    EXPECT_TRUE(MenuSkinOf(windowMenu)); // the window menu has a switch of its own
    kit.data->SkinControls &= ~TSkinControlTypes(xcSystemMenu);
    EXPECT_FALSE(MenuSkinOf(windowMenu));
    kit.data->SkinControls &= ~TSkinControlTypes(xcMainMenu);
    EXPECT_FALSE(MenuSkinOf(window.menuBar()));
    EXPECT_FALSE(MenuSkinOf(window.file));
    // With xcMainMenu off, the menu-item flag alone is enough to skin the bar's menu again.
    kit.data->SkinControls |= xcMenuItem;
    EXPECT_TRUE(MenuSkinOf(window.file));
}

// Keys and mouse on the skinned bar still behave as Qt's own: Alt+F opens File, and Left from the
// first item moves to Help.
TEST(SkinMenus, TheBarsKeysAndMouseStayQts)
{
    SkinKit kit;
    MenuWindow window;
    kit.ShowSkinned(window, skinbuilder::StandardFixture());
    QMenuBar* bar = window.menuBar();
    QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.file->isVisible(); }));
    // Left from the first item wraps to the last.
    QTest::keyClick(window.file, Qt::Key_Left);
    ASSERT_TRUE(
        QTest::qWaitFor([bar] { return bar->activeAction() && bar->activeAction()->text() == "&Help"; }));
    // Escape closes whichever popup is open at this point, so no menu is left open when the window
    // goes.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
}

// A hot or pressed bar item is framed in ButtonHilight whether enabled or not.
TEST(SkinMenus, AHotBarItemIsFramedEvenWhenDisabled)
{
    SkinKit kit;
    skinbuilder::SkinFixture fixture = skinbuilder::StandardFixture();
    MenuWindow window;
    kit.ShowSkinned(window, fixture);
    const QColor frame = FixtureColour(fixture, "ButtonHilight");
    QMenuBar* bar = window.menuBar();
    struct Case {
        const char* what;
        QStyle::State state;
        bool framed;
    };
    // A hot or pressed item is framed with or without State_Enabled; only the enabled case with
    // neither state is left unframed.
    for (const Case& c : {Case{"hot", QStyle::State_Enabled | QStyle::State_Selected, true},
                          Case{"hot, disabled", QStyle::State_Selected, true},
                          Case{"pressed, disabled", QStyle::State_Sunken, true},
                          Case{"neither", QStyle::State_Enabled, false}}) {
        SCOPED_TRACE(c.what);
        QStyleOptionMenuItem option;
        option.initFrom(bar);
        option.state = c.state;
        option.menuItemType = QStyleOptionMenuItem::Normal;
        option.text = "File";
        option.rect = QRect(0, 0, 60, 20);
        QImage image(60, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        bar->style()->drawControl(QStyle::CE_MenuBarItem, &option, &painter, bar);
        painter.end();
        // One pixel on the top edge (x = 30) and one on the left edge (y = 10) must both have the
        // ButtonHilight colour.
        EXPECT_EQ(image.pixelColor(30, 0) == frame && image.pixelColor(0, 10) == frame, c.framed);
    }
}

// The glyph box stands one pixel below the item's top; a checked entry's image lies on the system's
// face and highlight pattern, not the skin's.
TEST(SkinMenus, TheGlyphBoxStandsAtTheTopOnTheSystemsPattern)
{
    SkinKit kit;
    skinbuilder::SkinFixture fixture = skinbuilder::StandardFixture();
    // With MenuItem dropped, the item is drawn on the base pattern, so the only skin colour that
    // could reach the glyph box is ButtonHilight.
    fixture.DropSection("MenuItem");
    MenuWindow window;
    kit.ShowSkinned(window, fixture);
    const QColor ink(250, 10, 240);
    QPixmap dot(16, 16);
    dot.fill(Qt::transparent);
    // A 4 by 4 square at (6, 6) in a 16 by 16 icon: 16 ink pixels and nothing else.
    QPainter(&dot).fillRect(6, 6, 4, 4, ink);
    QStyleOptionMenuItem option;
    option.initFrom(window.file);
    option.state = QStyle::State_Enabled;
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.checkType = QStyleOptionMenuItem::NonExclusive;
    option.checked = true;
    option.icon = QIcon(dot);
    option.maxIconWidth = 20;
    option.text = "Loop";
    option.rect = QRect(0, 0, 200, 30);
    QImage image(200, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    window.file->style()->drawControl(QStyle::CE_MenuItem, &option, &painter, window.file);
    painter.end();
    // The glyph box starts one pixel in from the item's top-left corner and is as large as the
    // icon.
    const QRect box(1, 1, 16, 16);
    EXPECT_EQ(CountPixels(image, ink), 16);
    // QRect(1, 1, 16, 16) shrunk by 6 on each side is QRect(7, 7, 4, 4). Finding all 16 ink pixels
    // there means the icon is drawn at (1, 1) without scaling.
    EXPECT_EQ(CountPixels(image, ink, box.adjusted(6, 6, -6, -6)), 16);
    // More than 20 pixels of the system's button highlight colour inside the box show the system
    // pattern behind a checked entry; none of the skin's ButtonHilight may appear there.
    EXPECT_GT(CountPixels(image, platform::ToQColor(platform::clBtnHighlight), box), 20);
    EXPECT_EQ(CountPixels(image, FixtureColour(fixture, "ButtonHilight"), box), 0);
}

// Unlike a menu item, an empty caption on the bar is not measured as a space: with zero-wide
// contents its width stays 0.
TEST(SkinMenus, AnEmptyBarCaptionAddsNoWidth)
{
    SkinKit kit;
    MenuWindow window;
    kit.ShowSkinned(window, skinbuilder::StandardFixture());
    QMenuBar* bar = window.menuBar();
    QStyleOptionMenuItem option;
    option.initFrom(bar);
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.font = bar->font();
    option.text = "";
    EXPECT_EQ(bar->style()->sizeFromContents(QStyle::CT_MenuBarItem, &option, QSize(0, 16), bar).width(), 0);
}

// A separator between two items shows the skin's separator cell even where the cell keeps its line
// above a few rows of key colour (as the demo skin does): the item is tall enough to show it.
TEST(SkinMenus, ASeparatorIsTallEnoughForTheSkinsSeparatorCell)
{
    SkinKit kit;
    skinbuilder::SkinFixture fixture = skinbuilder::StandardFixture();
    // The key-colour rectangle covers rows 14 to 17 of the 18-row cell, leaving the separator's
    // line above 4 rows of key colour.
    fixture.Image("menuitem.bmp")->magenta = {QRect(0, 14, 30, 4)}; // the bottom 4 of 18 rows
    MenuWindow window;
    kit.ShowSkinned(window, fixture);
    const QImage picture = OpenMenu(window);
    const QRect separator = window.file->actionGeometry(window.separator);
    // At least 9 pixels of height give the separator enough rows to show the cell's line above the
    // key-colour rows.
    EXPECT_GE(separator.height(), 9);
    int cellTwo = 0;
    for (int y = separator.top(); y <= separator.bottom(); ++y)
        for (int x = separator.left(); x <= separator.right(); ++x)
            cellTwo += ObjectAt(picture, {x, y}) == ObjectIdOf(fixture, "menuitem.bmp") &&
                       CellAt(picture, {x, y}) == 2;
    // More cell-2 pixels than the separator is wide means more than a single row of the cell
    // shows.
    EXPECT_GT(cellTwo, separator.width());
}
