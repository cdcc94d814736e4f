#pragma once
// Brings a window to the top, as a window manager does with a window clicked, maximised or restored;
// on a bare X server nothing else would. Where no window manager keeps the program's stay-on-top
// windows above the others, they are raised over it again.
class QWidget;

namespace platform {

void RaiseWindow(QWidget* window);

} // namespace platform
