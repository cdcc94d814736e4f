/*
 * Reads a window's client rectangle from the X server itself. Attributes and geometry are asked
 * for together, and the client's origin is then translated into root coordinates.
 */
#include "platform_gui/XShownGeometry.h"

#include "platform_gui/XAtoms.h"

#include <QWidget>

namespace platform {

std::optional<QRect> ShownGeometry(QWidget* window)
{
    // A hidden window has no shown place on any platform; without X, the toolkit's geometry is
    // returned as it is.
    if (!window->isVisible())
        return std::nullopt;
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr)
        return window->geometry();
    // A window with no native window has no X id to ask yet, and calling winId would create one.
    if (!window->testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->winId());
    // Both requests go out before either reply is awaited, so their round trips overlap.
    const xcb_get_window_attributes_cookie_t attributesAsked = xcb_get_window_attributes(connection, id);
    const xcb_get_geometry_cookie_t geometryAsked = xcb_get_geometry(connection, id);
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, attributesAsked, nullptr), &std::free);
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, geometryAsked, nullptr), &std::free);
    // An unmapped window, or one under an unmapped parent, is not viewable and so has no place on
    // the screen yet.
    if (!attributes || !geometry || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;
    // Under a window manager the window's parent is the manager's frame: its place on the screen is
    // asked of the root window.
    const ReplyPtr<xcb_translate_coordinates_reply_t> corner(
        xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, id, geometry->root, 0, 0), nullptr),
        &std::free);
    if (!corner)
        return std::nullopt;
    // Width and height are the client's own and leave out any frame; only the corner comes from
    // the translation.
    return QRect(corner->dst_x, corner->dst_y, geometry->width, geometry->height);
}

} // namespace platform
