#pragma once
// Small questions and settings on the X server the program's windows are on, through the toolkit's own
// connection. Without one (another platform) there is nothing to ask.
#include <QByteArray>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace platform {

// A reply of the X server, which the caller frees.
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// The toolkit's X connection; null when the program does not run on X.
xcb_connection_t* XConnection();
// The atom of the name, made when missing; XCB_ATOM_NONE when the server gave none.
xcb_atom_t InternAtom(xcb_connection_t* connection, const QByteArray& name);
// Whether a client owns the selection of the name (a window manager owns WM_S<screen>, a compositing
// manager _NET_WM_CM_S<screen>); nothing when there is no X server to ask.
std::optional<bool> SelectionOwned(const QByteArray& name);

} // namespace platform
