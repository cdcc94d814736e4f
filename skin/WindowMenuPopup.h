#pragma once
// The engine window menu: a popup menu of the window, marked with its own Tag, with the caption glyphs.
// The skin style draws it from the skin when the component skins the window menu (xcSystemMenu); it is
// the desktop's plain menu otherwise. A chosen command runs on the window once the menu has closed.
#include "platform_gui/WindowMenu.h"

#include <vector>

class QMenu;
class QWidget;

// The Tag of the window menu, by which the skin style tells it from the program's popup menus.
constexpr int WindowMenuTag = 33333;

// A new, empty window menu of the window, a child of it.
QMenu* NewWindowMenu(QWidget* window);
// The menu holds the items, and nothing else, from now on.
void FillWindowMenu(QMenu& menu, QWidget* window, const std::vector<platform::WindowMenuItem>& items);
