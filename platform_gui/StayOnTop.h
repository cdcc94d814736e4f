#pragma once
// A window that stays on top of the others (the windows bar, the CUE player, the folders' progress
// message) is kept there by a window manager. A bare X server stacks windows in the order they are
// mapped or raised, so there the program keeps them on top itself: whenever another of its windows shows
// or is raised, its stay-on-top windows are raised over it again in their own order, and a modal box and
// an open menu over them.
namespace platform {

// For the program's life; installed once, before its first window shows.
void KeepStayOnTopWindowsAbove();

} // namespace platform
