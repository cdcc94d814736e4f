/*
 * Resizes through a configure request that carries only width and height, so no position goes with
 * it.
 */
#include "platform_gui/XWindowSize.h"

#include "platform_gui/XAtoms.h"

#include <QWidget>

#include <algorithm>

namespace platform {

void ResizeInPlace(QWidget* window, const QSize& size)
{
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr || !window->testAttribute(Qt::WA_WState_Created)) {
        window->resize(size);
        return;
    }
    // X takes no zero size, so each dimension is at least 1: a 0x0 request is sent as 1x1.
    const uint32_t values[] = {uint32_t(std::max(1, size.width())), uint32_t(std::max(1, size.height()))};
    xcb_configure_window(connection, static_cast<xcb_window_t>(window->winId()),
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(connection);
}

} // namespace platform
