/*
 * Reads what an X display shows through a new connection for each call, which is closed when the
 * call returns. ForEachTopWindow lists the root's children and skips those that are not viewable.
 * ClientOf then searches depth-first inside each one for the first window that has a _NET_WM_NAME
 * property, and TopWindows records that window's title and root rectangle along with the
 * top-level's rectangle. SettledTopWindows calls TopWindows again and again until the list meets a
 * condition and stays equal for a span. The other functions each open their own connection to send
 * WM_DELETE_WINDOW or read a root or window property.
 */
#include "XTopWindows.h"

#include "PollUntil.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using DisplayPtr = std::unique_ptr<Display, int (*)(Display*)>;

// A window may go between listing it and reading it: its error is no failure of the test.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

DisplayPtr Open(const QString& display)
{
    // Xlib keeps one error handler for the whole process, so this also covers every other Xlib
    // connection the process opens.
    XSetErrorHandler(IgnoreError);
    return {XOpenDisplay(display.toLocal8Bit().constData()), XCloseDisplay};
}

// The window's property of the type, its items of itemBytes each as the client library hands them;
// empty when it has none.
QByteArray PropertyOf(Display* display, Window window, const char* name, Atom type, int itemBytes)
{
    Atom found = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    QByteArray bytes;
    // The length of 1024 is counted in 32-bit units, so a longer property is cut off. Xlib hands
    // format-32 items as longs, which is why callers pass sizeof(Window) or sizeof(Atom) as
    // itemBytes rather than 4.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type, &found,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
        bytes = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count) * itemBytes);
        XFree(data);
    }
    return bytes;
}

QString TitleOf(Display* display, Window window)
{
    return QString::fromUtf8(
        PropertyOf(display, window, "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False), 1));
}

bool HasTitle(Display* display, Window window)
{
    // The property names are listed instead of reading the value, so a window whose title is empty
    // still counts as the program's own.
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    int count = 0;
    Atom* properties = XListProperties(display, window, &count);
    bool found = false;
    for (int i = 0; i < count; ++i)
        found = found || properties[i] == netName;
    if (properties != nullptr)
        XFree(properties);
    return found;
}

// The program's own window: the top-level itself, or the first titled one inside a manager's frame.
Window ClientOf(Display* display, Window window, int depth = 0)
{
    if (HasTitle(display, window))
        return window;
    // Titles are checked from depth 0 to depth 4, so a titled window up to four levels below the
    // top-level is found. The first match in depth-first order wins.
    if (depth > 3)
        return None;
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = None;
    if (XQueryTree(display, window, &root, &parent, &children, &count) != 0) {
        for (unsigned i = 0; i < count && found == None; ++i)
            found = ClientOf(display, children[i], depth + 1);
        if (children != nullptr)
            XFree(children);
    }
    return found;
}

QRect ScreenRect(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0)
        return {};
    int x = 0;
    int y = 0;
    Window child = None;
    // Translating the origin gives the window's place on the root. For a window inside a manager's
    // frame, that place includes the frame's offset.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

void ForEachTopWindow(Display* display, const std::function<void(Window top, Window client)>& visit)
{
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    // XQueryTree lists children in stacking order, bottom first, and the result keeps that order.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // A top-level that has vanished (the attribute read fails) is skipped, as is one that is
        // not viewable.
        if (XGetWindowAttributes(display, children[i], &attributes) == 0 ||
            attributes.map_state != IsViewable)
            continue;
        if (const Window client = ClientOf(display, children[i]); client != None)
            visit(children[i], client);
    }
    if (children != nullptr)
        XFree(children);
}

} // namespace

QList<XTopWindow> TopWindows(const QString& display)
{
    QList<XTopWindow> windows;
    const DisplayPtr connection = Open(display);
    if (!connection)
        return windows;
    // Without a window manager, top and client are the same window, so outer equals client.
    ForEachTopWindow(connection.get(), [&](Window top, Window client) {
        windows.append({TitleOf(connection.get(), client), ScreenRect(connection.get(), client),
                        ScreenRect(connection.get(), top), client});
    });
    return windows;
}

QList<XTopWindow> SettledTopWindows(const QString& display,
                                    const std::function<bool(const QList<XTopWindow>&)>& ready, int stableMs,
                                    int waitMs)
{
    QList<XTopWindow> windows;
    QElapsedTimer unchanged;
    PollUntil(
        [&] {
            const QList<XTopWindow> now = TopWindows(display);
            if (!ready(now)) {
                // The timer restarts when the list first becomes ready and whenever it changes.
                // For example, with stableMs 500, a list that is ready at 0 ms and changes at 300
                // ms is done no earlier than 800 ms.
                unchanged.invalidate();
            } else if (!unchanged.isValid() || now != windows) {
                unchanged.start();
            }
            // This is kept on every poll, so the caller gets the last list read even when it never
            // settled.
            windows = now;
            return unchanged.isValid() && unchanged.elapsed() >= stableMs;
        },
        waitMs);
    return windows;
}

XTopWindow TopWindowStarting(const QList<XTopWindow>& windows, const QString& start)
{
    for (const XTopWindow& window : windows)
        if (window.title.startsWith(start, Qt::CaseInsensitive))
            return window;
    // The default XTopWindow has id 0 and an empty title.
    return {};
}

bool AskToClose(const QString& display, const XTopWindow& window)
{
    const DisplayPtr connection = Open(display);
    if (!connection)
        return false;
    Display* x = connection.get();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window.id;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask, the event goes to the client that created the window. XSync makes
    // sure it reaches the server before the connection closes. The function returns true whether
    // or not the window takes part in the protocol.
    XSendEvent(x, window.id, False, NoEventMask, &event);
    XSync(x, False);
    return true;
}

bool WindowManagerRunning(const QString& display)
{
    const DisplayPtr connection = Open(display);
    // Only the root's property is read, and it must hold exactly one window. The check window's
    // own copy of the property is not looked at.
    return connection && PropertyOf(connection.get(), DefaultRootWindow(connection.get()),
                                    "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, sizeof(Window))
                                 .size() == sizeof(Window);
}

bool HasWindowState(const QString& display, unsigned long window, const char* state)
{
    const DisplayPtr connection = Open(display);
    if (!connection)
        return false;
    const QByteArray states = PropertyOf(connection.get(), window, "_NET_WM_STATE", XA_ATOM, sizeof(Atom));
    const auto* atoms = reinterpret_cast<const Atom*>(states.constData());
    // An empty or missing property makes atoms equal to end, which gives false.
    const auto* end = atoms + states.size() / qsizetype(sizeof(Atom));
    return std::find(atoms, end, XInternAtom(connection.get(), state, False)) != end;
}
