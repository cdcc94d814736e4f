/*
 * Asks the X server small questions over the toolkit's own xcb connection: XConnection finds that
 * connection, InternAtom turns a name into an atom, and SelectionOwned uses both to learn whether
 * any client owns a selection.
 */
#include "platform_gui/XAtoms.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

namespace platform {

xcb_connection_t* XConnection()
{
    const auto* x11 = qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t InternAtom(xcb_connection_t* connection, const QByteArray& name)
{
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData()),
            nullptr),
        &std::free);
    // A failed request gives a null reply, which becomes XCB_ATOM_NONE; the ReplyPtr frees the
    // reply with std::free.
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

std::optional<bool> SelectionOwned(const QByteArray& name)
{
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr)
        return std::nullopt;
    const xcb_atom_t atom = InternAtom(connection, name);
    if (atom == XCB_ATOM_NONE)
        return std::nullopt;
    const ReplyPtr<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom), nullptr),
        &std::free);
    // A missing owner reply counts as unowned, the same as XCB_NONE.
    return owner && owner->owner != XCB_NONE;
}

} // namespace platform
