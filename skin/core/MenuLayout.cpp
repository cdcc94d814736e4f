/*
 * Pure arithmetic on LeftWidth: a 10-pixel edge starts the bar at 14, and an item without icons
 * always adds LeftWidth + 35.
 */
#include "skin/core/MenuLayout.h"

int MenuBarStart(const TDataSkinObject* menuBar, int barWidth)
{
    const int start = menuBar ? menuBar->LeftWidth + 4 : 6;
    return barWidth < start ? 12 : start;
}

int MenuItemExtraWidth(const TDataSkinObject* menuItem, bool menuHasIcons, bool windowMenu)
{
    const int base = windowMenu ? 12 : 10;
    return (menuItem ? menuItem->LeftWidth : 0) + base + (menuHasIcons ? 0 : 35 - base);
}
