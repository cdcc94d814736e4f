/*
 * Draws and measures the menu bars and menus of skinned windows for a style that hands its
 * requests here. MenuSkinOf decides whether a widget gets the skin and yields the component and
 * skinner. DrawMenuControl, DrawMenuPrimitive, MenuContentsSize and MenuMetric then answer a
 * request, or return false or nothing so the base style handles it. The menu panel, its band and
 * the items' backgrounds are cut from one MenuBackground image built at the menu's size, so their
 * pieces line up. The last three functions send a style change, a repaint or a bar-item opening to
 * a window's bars.
 */
#include "skin/SkinMenus.h"

#include "platform_gui/Color.h"
#include "skin/SkinBinding.h"
#include "skin/SkinControlDraw.h"
#include "skin/SkinData.h"
#include "skin/SkinManager.h"
#include "skin/WindowMenuPopup.h"
#include "skin/WindowSkinner.h"
#include "skin/core/MenuLayout.h"
#include "skin/core/SkinDraw.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <qdrawutil.h>

#include <algorithm>
#include <vector>

namespace {

// The band of the menu background that frames a menu, whatever the image's edges.
constexpr int MenuBand = 3;
// The menu-item image: normal, separator, -, selected, -.
constexpr int ItemCells = 5;
// Cell numbers count from 1 in the order listed above: DrawMenuItem passes 1 for a normal item, 4
// when selected and 2 for a separator.
constexpr int SelectedCell = 4;
constexpr int SeparatorCell = 2;
// The glyph column's width in a menu without icons, and its minimum for a checked item.
constexpr int GlyphBox = 16;
// A separator item is at least half a classic menu line high: a skin draws its separator low in a cell
// that stands on the item's bottom, which a thinner item would cut away.
constexpr int SeparatorHeight = 9;

// A missing Tag property reads as 0 through toInt, so the comparison needs no check that the
// property exists.
bool Tagged(const QWidget& widget, const TSkinData& data)
{
    return widget.property("Tag").toInt() == data.DisableTag;
}

// A null widget is never the window menu.
bool IsWindowMenu(const QWidget* widget)
{
    return widget && widget->property("Tag").toInt() == WindowMenuTag;
}

// An object counts only when the optional holds one and its image is loaded. Callers take nullptr
// as "no such skin object" and fall back to colours or to the base style.
const TDataSkinObject* Present(const std::optional<TDataSkinObject>& object)
{
    return object && !object->Image.isNull() ? &*object : nullptr;
}

// The whole MenuBackground image built at a menu's size: the panel, the band and the items' pieces
// are cut from it. Menus of one size share it until the skin's image changes.
QImage MenuFrameImage(const TDataSkinObject& background, QSize size)
{
    return KeptSkinFrameBitmap(size, background.Image, background.Edges(), false, background.Tile == 1, 1, 1);
}

// The menu's frame image when the skin has a MenuBackground and the widget is a menu.
std::optional<QImage> FrameImageOf(const TMenuSkin& skin, const QWidget* widget)
{
    // The frame image needs both a MenuBackground image and a QMenu, so a menu bar never gets it
    // and keeps its own MenuBar drawing.
    const TDataSkinObject* background = Present(skin.Data.Description().MenuBackground);
    if (!background || !qobject_cast<const QMenu*>(widget))
        return std::nullopt;
    return MenuFrameImage(*background, widget->size());
}

void DrawBarBackground(const TMenuSkin& skin, QPainter& painter, const QRect& bar, const QWidget* widget)
{
    const TSkinDescription& description = skin.Data.Description();
    const TDataSkinObject* object = Present(description.MenuBar);
    if (!object) {
        painter.fillRect(bar, platform::ToQColor(description.Colours.Menubar));
        return;
    }
    // The bar image has two cells: 1 while the bar's window is active, and 2 when it is inactive
    // or there is no widget.
    const int cell = widget && widget->window()->isActiveWindow() ? 1 : 2;
    // Tile 1 frames the bar with the object's edges; any other value draws it as a strip.
    if (object->Tile == 1)
        DrawSkinFrame(painter, bar, object->Image, true, false, false, 2, cell, object->Edges());
    else
        DrawSkinStrip(painter, bar, object->Image, true, false, 2, cell, object->Edges());
}

QColor DisabledMenuText(const TSkinColours& colours)
{
    // A skin whose shadow equals its menu text would hide disabled captions, so the system button
    // shadow is used instead.
    return platform::SameColor(colours.ButtonShadow, colours.MenuText)
               ? platform::ToQColor(platform::clBtnShadow)
               : platform::ToQColor(colours.ButtonShadow);
}

void DrawBarItem(const TMenuSkin& skin, const QStyleOptionMenuItem& option, QPainter& painter,
                 const QWidget* widget, const QStyle& base)
{
    const TSkinColours& colours = skin.Data.Description().Colours;
    // The whole bar's background is drawn but clipped to this item, so the item shows exactly the
    // part of the bar image behind it. Restoring drops the clip before the frame and text.
    painter.save();
    painter.setClipRect(option.rect);
    DrawBarBackground(skin, painter, widget ? widget->rect() : option.menuRect, widget);
    painter.restore();
    const bool enabled = option.state & QStyle::State_Enabled;
    // A hot or pressed item is framed, enabled or not.
    if (option.state & (QStyle::State_Selected | QStyle::State_Sunken)) {
        painter.setPen(platform::ToQColor(colours.ButtonHilight));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    // Disabled bar text takes the system button shadow, not a skin colour.
    painter.setPen(enabled ? platform::ToQColor(colours.MenuBarText)
                           : platform::ToQColor(platform::clBtnShadow));
    painter.drawText(option.rect, Qt::AlignCenter | Qt::TextSingleLine | MnemonicFlag(base, option, widget),
                     option.text);
}

// The glyph column, the caption, the shortcut and the submenu arrow of a menu item.
void DrawItemContent(const TMenuSkin& skin, const QStyleOptionMenuItem& option, QPainter& painter,
                     const QWidget* widget, const QStyle& base, int leftWidth)
{
    const TSkinColours& colours = skin.Data.Description().Colours;
    const QRect& item = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const bool enabled = option.state & QStyle::State_Enabled;
    // The images' width in a menu that has them (at least 16 when checked), else 16, one pixel down.
    int glyph =
        option.maxIconWidth > 0 ? base.pixelMetric(QStyle::PM_SmallIconSize, &option, widget) : GlyphBox;
    if (option.checked)
        glyph = std::max(glyph, GlyphBox);
    // The box starts one pixel in, past the item image's left edge. With LeftWidth 4 on an item at
    // x 0, the box starts at x 5.
    const QRect box(item.left() + 1 + leftWidth, item.top() + 1, glyph, glyph);
    if (!option.icon.isNull()) {
        // The system's face and highlight, whatever the skin's colours.
        if (option.checked) {
            painter.fillRect(box, platform::ToQColor(platform::clBtnFace));
            painter.fillRect(box, QBrush(platform::ToQColor(platform::clBtnHighlight), Qt::Dense4Pattern));
            qDrawShadeRect(&painter, box.adjusted(-1, -1, 1, 1), option.palette, true);
        }
        const QIcon::Mode mode = enabled ? QIcon::Normal : QIcon::Disabled;
        painter.drawPixmap(box, option.icon.pixmap(box.size(), painter.device()->devicePixelRatio(), mode));
    } else if (option.checked) {
        // The base style draws the check mark with Selected cleared and every text role set to the
        // system button text, so a highlighted row does not recolour it.
        QStyleOptionMenuItem mark = option;
        mark.rect = box;
        mark.state &= ~QStyle::State_Selected;
        mark.palette.setColor(QPalette::Text, platform::ToQColor(platform::clBtnText));
        mark.palette.setColor(QPalette::WindowText, platform::ToQColor(platform::clBtnText));
        mark.palette.setColor(QPalette::ButtonText, platform::ToQColor(platform::clBtnText));
        base.drawPrimitive(QStyle::PE_IndicatorMenuCheckMark, &mark, &painter, widget);
    }
    // The caption area starts 3 pixels right of the glyph box and ends one pixel before the item's
    // right edge. For an item spanning 0..199 with a box ending at 16, the area spans 20..198.
    const QRect area(box.right() + 1 + 3, item.top(), item.right() - 1 - (box.right() + 3), item.height());
    if (option.menuItemType == QStyleOptionMenuItem::Separator) {
        // The etched line: shadow over light, 4 pixels into the area.
        const int y = area.top() + 4;
        painter.setPen(platform::ToQColor(colours.ButtonShadow));
        painter.drawLine(area.left(), y, area.right(), y);
        painter.setPen(platform::ToQColor(colours.ButtonHilight));
        painter.drawLine(area.left(), y + 1, area.right(), y + 1);
        return;
    }
    QString caption = option.text;
    QString shortcut;
    // Text after the first tab is the shortcut, drawn right-aligned. The caption keeps only what
    // comes before the tab.
    if (const qsizetype tab = caption.indexOf(u'\t'); tab >= 0) {
        shortcut = caption.mid(tab + 1);
        caption.truncate(tab);
    }
    QFont font = option.font;
    // The default item is bold; every other item explicitly drops bold.
    font.setBold(option.menuItemType == QStyleOptionMenuItem::DefaultItem);
    painter.setFont(font);
    QColor text = selected ? platform::ToQColor(colours.HilightText) : platform::ToQColor(colours.MenuText);
    if (!enabled)
        text = DisabledMenuText(colours);
    painter.setPen(text);
    const int flags =
        Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs | MnemonicFlag(base, option, widget);
    painter.drawText(area, flags | Qt::AlignLeft, caption);
    if (!shortcut.isEmpty())
        painter.drawText(QRect(area.left(), area.top(), item.right() - 10 - area.left() + 1, area.height()),
                         flags | Qt::AlignRight, shortcut);
    if (option.menuItemType == QStyleOptionMenuItem::SubMenu) {
        QStyleOption arrow = option;
        arrow.rect = QRect(item.right() - 12, item.top(), 10, item.height());
        // The arrow takes the caption's colour, so selected and disabled items tint it the same
        // way.
        arrow.palette.setColor(QPalette::ButtonText, text);
        arrow.palette.setColor(QPalette::WindowText, text);
        base.drawPrimitive(QStyle::PE_IndicatorArrowRight, &arrow, &painter, widget);
    }
}

void DrawSeparatorImage(const TDataSkinObject& object, QPainter& painter, const QRect& item)
{
    const QRect cell = SkinCellRect(object.Image, false, ItemCells, SeparatorCell);
    // An image taller than the item stands on the item's bottom.
    const int top = cell.height() > item.height() ? item.bottom() + 1 - cell.height() : item.top();
    painter.save();
    painter.setClipRect(item);
    DrawSkinFrame(painter, QRect(item.left(), top, item.width(), cell.height()), object.Image, false, false,
                  true, ItemCells, SeparatorCell, QMargins(object.LeftWidth, 0, object.RightWidth, 0));
    painter.restore();
}

void DrawMenuItem(const TMenuSkin& skin, const QStyleOptionMenuItem& option, QPainter& painter,
                  const QWidget* widget, const QStyle& base)
{
    const TSkinDescription& description = skin.Data.Description();
    const TDataSkinObject* object = Present(description.MenuItem);
    const bool selected = option.state & QStyle::State_Selected;
    const QRect& item = option.rect;
    // Without a MenuItem image, a selected item is filled with the highlight colour and every
    // other item, separators included, with the menu colour. The glyph column then starts at the
    // item's edge.
    if (!object) {
        painter.fillRect(item,
                         platform::ToQColor(selected && option.menuItemType != QStyleOptionMenuItem::Separator
                                                ? description.Colours.Hilight
                                                : description.Colours.Menu));
        DrawItemContent(skin, option, painter, widget, base, 0);
        return;
    }
    // The item first gets the piece of the menu's frame image at its own coordinates, so the item
    // cell's open parts show the same background as the panel. Without a MenuBackground, the menu
    // colour is used.
    if (const std::optional<QImage> frame = FrameImageOf(skin, widget))
        painter.drawImage(item, *frame, item);
    else
        painter.fillRect(item, platform::ToQColor(description.Colours.Menu));
    if (option.menuItemType == QStyleOptionMenuItem::Separator) {
        DrawSeparatorImage(*object, painter, item);
        return;
    }
    // Cell 4 is drawn for a selected item and cell 1 for any other, with the object's Tile and
    // Trans flags passed on.
    DrawSkinFrame(painter, item, object->Image, false, object->Tile == 1, object->Trans == 1, ItemCells,
                  selected ? SelectedCell : 1, object->Edges());
    DrawItemContent(skin, option, painter, widget, base, object->LeftWidth);
}

} // namespace

std::optional<TMenuSkin> MenuSkinOf(const QWidget* widget)
{
    if (!widget || !SkinManager)
        return std::nullopt;
    bool fromBar = false;
    const QWidget* owner = nullptr;
    if (qobject_cast<const QMenuBar*>(widget)) {
        owner = widget;
        fromBar = true;
    } else if (const auto* menu = qobject_cast<const QMenu*>(widget)) {
        // Up through the menus that opened this one to the bar or window it belongs to.
        const QMenu* root = menu;
        // The loop climbs parent widgets while they are menus, so root is the outermost menu of a
        // cascade. Its parent, possibly null, is the owner unless a bar claims it.
        for (auto* parent = qobject_cast<const QMenu*>(root->parentWidget()); parent;
             parent = qobject_cast<const QMenu*>(root->parentWidget()))
            root = parent;
        owner = root->parentWidget();
        // When the root menu's action is placed on a menu bar, that bar becomes the owner. If
        // several bars hold it, the last one listed wins.
        for (QObject* user : root->menuAction()->associatedObjects())
            if (qobject_cast<QMenuBar*>(user)) {
                fromBar = true;
                owner = static_cast<QWidget*>(user);
            }
    }
    if (!owner)
        return std::nullopt;
    // The skinner is looked up by the owner's top-level window, so menus are skinned only in
    // windows the manager took over.
    const TWndSkinForm* skinner = SkinManager->FindSkinner(owner->window());
    if (!SkinnerPaints(skinner))
        return std::nullopt;
    const TSkinData& data = *skinner->Data();
    const TSkinControlTypes controls = data.SkinControls;
    // Example: a submenu reached from the bar is skinned with xcMenuItem alone, while the bar
    // itself needs xcMainMenu.
    const bool gate = qobject_cast<const QMenuBar*>(widget) ? controls.testFlag(xcMainMenu)
                      : fromBar ? (controls.testFlag(xcMainMenu) || controls.testFlag(xcMenuItem))
                      : IsWindowMenu(widget) ? controls.testFlag(xcSystemMenu)
                                             : controls.testFlag(xcPopupMenu);
    if (!gate)
        return std::nullopt;
    // Every menu or bar from the widget up to its window is checked, so a DisableTag on a parent
    // menu also turns the skin off for the submenus it opens.
    for (const QWidget* menu = widget; menu && menu != owner->window(); menu = menu->parentWidget())
        if ((qobject_cast<const QMenu*>(menu) || qobject_cast<const QMenuBar*>(menu)) && Tagged(*menu, data))
            return std::nullopt;
    return TMenuSkin{data, *skinner};
}

bool DrawMenuControl(const TMenuSkin& skin, QStyle::ControlElement element, const QStyleOption& option,
                     QPainter& painter, const QWidget* widget, const QStyle& base)
{
    switch (element) {
    case QStyle::CE_MenuBarEmptyArea:
        DrawBarBackground(skin, painter, option.rect, widget);
        return true;
    case QStyle::CE_MenuBarItem:
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(&option)) {
            DrawBarItem(skin, *item, painter, widget, base);
            return true;
        }
        return false;
    case QStyle::CE_MenuItem:
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(&option)) {
            // Scroller and tear-off items stay with the base style.
            if (item->menuItemType == QStyleOptionMenuItem::Scroller ||
                item->menuItemType == QStyleOptionMenuItem::TearOff)
                return false;
            DrawMenuItem(skin, *item, painter, widget, base);
            return true;
        }
        return false;
    case QStyle::CE_MenuEmptyArea:
        // Without a background image the base style's panel stays, with the border it draws there.
        if (const std::optional<QImage> frame = FrameImageOf(skin, widget)) {
            painter.drawImage(option.rect, *frame, option.rect);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool DrawMenuPrimitive(const TMenuSkin& skin, QStyle::PrimitiveElement element, const QStyleOption& option,
                       QPainter& painter, const QWidget* widget)
{
    if (element != QStyle::PE_PanelMenu && element != QStyle::PE_FrameMenu)
        return false;
    const std::optional<QImage> frame = FrameImageOf(skin, widget);
    if (!frame)
        return false;
    // widget is non-null here, because a frame image exists only for a QMenu.
    const QRect all = widget->rect();
    if (element == QStyle::PE_PanelMenu) {
        // The panel copies the frame image's piece at the requested rectangle, so partial repaints
        // line up with the rest.
        painter.drawImage(option.rect, *frame, option.rect);
        return true;
    }
    // Only the band: the items lie on their own pieces of the same image.
    const QRegion band = QRegion(all).subtracted(all.adjusted(MenuBand, MenuBand, -MenuBand, -MenuBand));
    painter.save();
    painter.setClipRegion(band);
    painter.drawImage(all, *frame, all);
    painter.restore();
    return true;
}

std::optional<QSize> MenuContentsSize(const TMenuSkin& skin, QStyle::ContentsType type,
                                      const QStyleOption& option, QSize contents, const QWidget* widget,
                                      const QStyle& base)
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(&option);
    if (!item)
        return std::nullopt;
    // With no tab, indexOf gives -1 and left(-1) keeps the whole text. Ampersands are removed, so
    // a caption of only "&" counts as empty.
    QString caption = item->text.left(item->text.indexOf(u'\t'));
    caption.remove(u'&');
    // An empty menu-item caption, or one of "&" only, is measured as a space; an empty bar caption
    // adds no width.
    if (caption.isEmpty() && type == QStyle::CT_MenuItem &&
        item->menuItemType != QStyleOptionMenuItem::Separator)
        contents.rwidth() += QFontMetrics(item->font).horizontalAdvance(u' ');
    QSize size = base.sizeFromContents(type, &option, contents, widget);
    if (type == QStyle::CT_MenuBarItem) {
        // Each bar item also adds the bar's offset within its window, as the original bar did.
        const int offset = widget ? widget->mapTo(widget->window(), QPoint()).x() : 0;
        size.setWidth(contents.width() > 0 ? contents.width() + offset + 10 : 0);
        return size;
    }
    if (type != QStyle::CT_MenuItem)
        return std::nullopt;
    // The extra width depends on the MenuItem image, on whether the menu shows icons, and on
    // whether this is the window menu.
    size.rwidth() += MenuItemExtraWidth(Present(skin.Data.Description().MenuItem), item->maxIconWidth != 0,
                                        IsWindowMenu(widget));
    if (item->menuItemType == QStyleOptionMenuItem::Separator)
        size.setHeight(std::max(size.height(), SeparatorHeight));
    return size;
}

std::optional<int> MenuMetric(const TMenuSkin& skin, QStyle::PixelMetric metric, const QWidget* widget,
                              const QStyle& base)
{
    switch (metric) {
    case QStyle::PM_MenuPanelWidth:
        // The panel width equals the band DrawMenuPrimitive paints, so items start just inside the
        // band. Without a background image, the base value stays.
        if (qobject_cast<const QMenu*>(widget) && Present(skin.Data.Description().MenuBackground))
            return MenuBand;
        return std::nullopt;
    case QStyle::PM_MenuBarHMargin:
        if (!qobject_cast<const QMenuBar*>(widget))
            return std::nullopt;
        // MenuBarStart gives where the first item should begin. The base style's panel width and
        // item spacing are subtracted because Qt adds them itself. The result never goes below 0.
        return std::max(0, MenuBarStart(Present(skin.Data.Description().MenuBar), widget->width()) -
                               base.pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, widget) -
                               base.pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, widget));
    default:
        return std::nullopt;
    }
}

void RestyleMenus(QWidget* window)
{
    if (!window)
        return;
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        // A StyleChange event makes bars and menus re-measure their items. Bars are also repainted
        // now, while menus repaint when next shown.
        QEvent change(QEvent::StyleChange);
        QCoreApplication::sendEvent(bar, &change);
        bar->update();
    }
    for (QMenu* menu : window->findChildren<QMenu*>()) {
        QEvent change(QEvent::StyleChange);
        QCoreApplication::sendEvent(menu, &change);
    }
}

void RepaintMenuBars(QWidget* window)
{
    if (window)
        for (QMenuBar* bar : window->findChildren<QMenuBar*>())
            bar->update();
}

void OpenMenuBarItemAt(QWidget* window, QPoint globalPoint)
{
    if (!window)
        return;
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        // findChildren also finds bars inside child windows, so only visible bars whose own window
        // is this one are used.
        if (bar->window() != window || !bar->isVisible())
            continue;
        QAction* item = bar->actionAt(bar->mapFromGlobal(globalPoint));
        // Only an enabled item with a menu is opened. The first bar with one under the point wins,
        // and setActiveAction opens its menu.
        if (item && item->menu() && item->isEnabled()) {
            bar->setActiveAction(item);
            return;
        }
    }
}
