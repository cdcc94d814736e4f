#pragma once
// A bar docked at a screen edge asks the window manager, when one runs, to keep the bar's strip out of
// its work area (_NET_WM_STRUT_PARTIAL), so windows it maximises stay beside the bar as they do on a
// bare X server. The reservation follows the bar as it moves and goes when it hides.
class QWidget;

namespace platform {

void ReserveScreenEdge(QWidget* bar);

} // namespace platform
