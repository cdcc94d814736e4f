#pragma once
// The measures of a skinned menu bar and its menus' items, as pure functions of the skin objects.
#include "skin/core/SkinObjects.h"

// Where the bar's first item starts: after the MenuBar image's left edge (6 without an image), or 12
// pixels in when the bar is narrower than that.
int MenuBarStart(const TDataSkinObject* menuBar, int barWidth);

// What a menu item adds to the base style's width: the MenuItem image's left edge, 10, and 25 more
// when the menu has no icons; an item of the window menu 12, and 23 more without icons.
int MenuItemExtraWidth(const TDataSkinObject* menuItem, bool menuHasIcons, bool windowMenu = false);
