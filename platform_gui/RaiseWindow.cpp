/*
 * Raises a widget's top-level window. When no window manager runs and that window is not itself
 * stay-on-top, every other shown stay-on-top window is raised over it again.
 */
#include "platform_gui/RaiseWindow.h"

#include "platform_gui/WindowStates.h"

#include <QApplication>
#include <QWidget>

namespace platform {

void RaiseWindow(QWidget* window)
{
    window = window->window();
    window->raise();
    if (WindowManagerRuns() || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != window && top->isVisible() && top->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            top->raise();
}

} // namespace platform
