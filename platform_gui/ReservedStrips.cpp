/*
 * Collects the screen strips that other clients' viewable top-level windows reserve through
 * _NET_WM_STRUT_PARTIAL or _NET_WM_STRUT. ReservedStrips lists the root's children and skips the
 * program's own windows. It sends every attribute and property request before reading any reply.
 * ReservationOf prefers the partial property, and StripsOf turns each reservation into rectangles
 * on the first root screen.
 */
#include "platform_gui/ReservedStrips.h"

#include "platform_gui/XAtoms.h"

#include <QApplication>
#include <QSet>
#include <QWidget>

#include <utility>
#include <vector>

namespace platform {

namespace {

// The reservation on the window, the partial one first; empty when it has none.
std::vector<uint32_t> ReservationOf(xcb_connection_t* connection, xcb_get_property_cookie_t partial,
                                    xcb_get_property_cookie_t whole)
{
    std::vector<uint32_t> values;
    // Both replies are read whatever the first held. The second counts only when the first gave no
    // 32-bit CARDINAL values.
    for (const xcb_get_property_cookie_t cookie : {partial, whole}) {
        const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr),
                                                       &std::free);
        if (values.empty() && reply && reply->format == 32 && reply->type == XCB_ATOM_CARDINAL) {
            const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
            // The value length is in bytes, hence the division by 4 for 32-bit values.
            values.assign(data, data + xcb_get_property_value_length(reply.get()) / 4);
        }
    }
    return values;
}

} // namespace

QList<QRect> StripsOf(std::span<const uint32_t> reservation, const QSize& screen)
{
    // Four values are the left, right, top and bottom widths; twelve add an inclusive first/last
    // pair along each side. Any other count gives no strips.
    if (reservation.size() != 4 && reservation.size() != 12)
        return {};
    const bool partial = reservation.size() == 12;
    const auto along = [&](int side, int length) {
        const int first = partial ? static_cast<int>(reservation[4 + 2 * side]) : 0;
        // Without the partial values a strip spans its whole side. A first/last of 100..299 gives
        // a length of 200.
        const int last = partial ? static_cast<int>(reservation[5 + 2 * side]) : length - 1;
        return std::pair{first, last - first + 1};
    };
    QList<QRect> strips;
    const int w = screen.width();
    const int h = screen.height();
    for (int side = 0; side < 4; ++side) {
        // A strip past the screen's middle would leave the windows no room: not kept out of.
        const uint32_t width = reservation[side];
        // Sides 0 and 1 are measured against the width, and 2 and 3 against the height. On a
        // 1920-wide screen a left width of 961 is skipped and 960 kept.
        if (width == 0 || width > static_cast<uint32_t>(side < 2 ? w / 2 : h / 2))
            continue;
        const auto [first, length] = along(side, side < 2 ? h : w);
        // A last value before the first gives no strip.
        if (length <= 0)
            continue;
        const int t = static_cast<int>(width);
        // A width of 30 on the right of a 1920×1080 screen, spanning the whole side, gives
        // QRect(1890, 0, 30, 1080).
        const QRect bySide[] = {QRect(0, first, t, length), QRect(w - t, first, t, length),
                                QRect(first, 0, length, t), QRect(first, h - t, length, t)};
        strips.append(bySide[side]);
    }
    return strips;
}

QList<QRect> ReservedStrips()
{
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr)
        return {};
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr)
        return {};
    const ReplyPtr<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root), nullptr), &std::free);
    if (!tree)
        return {};
    // Own windows are matched by native id; widgets with no native window add nothing.
    QSet<xcb_window_t> own;
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (const WId id = window->internalWinId())
            own.insert(static_cast<xcb_window_t>(id));
    const xcb_atom_t partialAtom = InternAtom(connection, "_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t wholeAtom = InternAtom(connection, "_NET_WM_STRUT");
    struct Asked {
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_property_cookie_t partial;
        xcb_get_property_cookie_t whole;
    };
    // Every request first, then the replies: one wait on the server for all the windows.
    std::vector<Asked> asked;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (own.contains(children[i]))
            continue;
        asked.push_back({xcb_get_window_attributes(connection, children[i]),
                         xcb_get_property(connection, 0, children[i], partialAtom, XCB_ATOM_CARDINAL, 0, 12),
                         xcb_get_property(connection, 0, children[i], wholeAtom, XCB_ATOM_CARDINAL, 0, 4)});
    }
    QList<QRect> strips;
    const QSize size(screen->width_in_pixels, screen->height_in_pixels);
    for (const Asked& a : asked) {
        const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, a.attributes, nullptr), &std::free);
        const std::vector<uint32_t> reservation = ReservationOf(connection, a.partial, a.whole);
        // The reservation's replies are collected even for windows that are not viewable, but only
        // viewable ones add strips.
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            strips.append(StripsOf(reservation, size));
    }
    return strips;
}

} // namespace platform
