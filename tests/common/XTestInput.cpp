/*
 * Drives and reads an X display over a connection of its own. XTest fakes pointer and key input,
 * the keyboard mapping and key grabs can be changed, and the pixels of the screen or of a popup
 * are read back into QImages. Most calls end in XSync, so the server has handled the request
 * before the test goes on.
 */
#include "XTestInput.h"

#include <QDeadlineTimer>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

// XOpenDisplay gives null when the display cannot be opened; the destructor closes only a
// connection that opened.
XTestInput::XTestInput(const QString& display) : display_(XOpenDisplay(display.toLocal8Bit().constData())) {}

XTestInput::~XTestInput()
{
    if (display_ != nullptr)
        XCloseDisplay(display_);
}

void XTestInput::MoveTo(QPoint screen)
{
    // Screen 0, absolute coordinates.
    XTestFakeMotionEvent(display_, 0, screen.x(), screen.y(), CurrentTime);
    XSync(display_, False);
}

// With flush false the event stays buffered and goes out with the next synced request.
void XTestInput::Button(int button, bool down, bool flush)
{
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), down ? True : False, CurrentTime);
    if (flush)
        XSync(display_, False);
}

void XTestInput::Press(int button)
{
    Button(button, true, true);
}

void XTestInput::Release(int button)
{
    Button(button, false, true);
}

void XTestInput::Click(QPoint at, int button)
{
    MoveTo(at);
    // The pause lets the program see the pointer arrive before the press.
    QThread::msleep(50);
    Press(button);
    Release(button);
}

void XTestInput::ClickInOneBatch(int button)
{
    // The press stays buffered and goes out with the release, so the server gets both in one
    // batch.
    Button(button, true, false);
    Button(button, false, true);
}

void XTestInput::Drag(QPoint from, QPoint by)
{
    MoveTo(from);
    QThread::msleep(50);
    Press(1);
    // Eight steps from `from` to `from + by`; a `by` of (80, 0) moves 10 pixels a step.
    for (int step = 1; step <= 8; ++step) {
        MoveTo(from + by * step / 8);
        QThread::msleep(30);
    }
    // The pointer rests before the release.
    QThread::msleep(200);
    Release(1);
}

void XTestInput::TypeKey(const char* keysym)
{
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym));
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XSync(display_, False);
}

void XTestInput::Key(const char* keysym, bool down)
{
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, XStringToKeysym(keysym)), down ? True : False,
                      CurrentTime);
    XSync(display_, False);
}

bool XTestInput::KeyReachesFocusedWindow(const char* keysym)
{
    // A 100 by 100 window of its own, listening for key presses and for its mapping.
    const Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 100, 100, 0, 0, 0);
    XSelectInput(display_, window, KeyPressMask | StructureNotifyMask);
    XMapWindow(display_, window);
    XEvent event;
    // Focus is set only after MapNotify, since X refuses focus to a window that is not yet
    // viewable.
    do
        XNextEvent(display_, &event);
    while (event.type != MapNotify);
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XSync(display_, False);
    TypeKey(keysym);
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym));
    bool pressed = false;
    const QDeadlineTimer deadline(2000);
    // Polls for up to 2 s; true only when the press reached this focused window, not when
    // something else took the key.
    while (!pressed && !deadline.hasExpired()) {
        while (!pressed && XPending(display_) > 0) {
            XNextEvent(display_, &event);
            pressed = event.type == KeyPress && event.xkey.keycode == code;
        }
        QThread::msleep(10);
    }
    XDestroyWindow(display_, window);
    XSync(display_, False);
    return pressed;
}

bool XTestInput::PointerGrabbable()
{
    // Succeeds only when no other client holds the pointer; a grab that succeeds is released at
    // once.
    const int result = XGrabPointer(display_, DefaultRootWindow(display_), False, ButtonPressMask,
                                    GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    if (result == GrabSuccess)
        XUngrabPointer(display_, CurrentTime);
    XSync(display_, False);
    return result == GrabSuccess;
}

int XTestInput::KeycodeOf(const char* keysym)
{
    return XKeysymToKeycode(display_, XStringToKeysym(keysym));
}

int XTestInput::UnusedKeycode()
{
    int first = 0;
    int last = 0;
    XDisplayKeycodes(display_, &first, &last);
    int perCode = 0;
    KeySym* symbols = XGetKeyboardMapping(display_, KeyCode(first), last - first + 1, &perCode);
    int unused = 0;
    // From the highest keycode down, the first whose every keysym is NoSymbol; 0 when all are
    // mapped.
    for (int code = last; code >= first && unused == 0; --code) {
        bool any = false;
        for (int i = 0; i < perCode; ++i)
            any = any || symbols[(code - first) * perCode + i] != NoSymbol;
        if (!any)
            unused = code;
    }
    XFree(symbols);
    return unused;
}

void XTestInput::MapKeycode(int keycode, const char* keysym)
{
    // A null keysym clears the keycode's mapping.
    KeySym symbol = keysym ? XStringToKeysym(keysym) : NoSymbol;
    XChangeKeyboardMapping(display_, keycode, 1, &symbol, 1);
    XSync(display_, False);
}

void XTestInput::GrabWithCtrl(int keycode)
{
    // On the root window, with Control as the only modifier.
    XGrabKey(display_, keycode, ControlMask, DefaultRootWindow(display_), False, GrabModeAsync,
             GrabModeAsync);
    XSync(display_, False);
}

namespace {

// The window's pixels; null when they cannot be read.
QImage ImageOf(Display* display, Window window, int width, int height)
{
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage pixels(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.setPixel(x, y, static_cast<QRgb>(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return pixels;
}

} // namespace

QImage XTestInput::Screen()
{
    const Window root = DefaultRootWindow(display_);
    XWindowAttributes attributes;
    XGetWindowAttributes(display_, root, &attributes);
    // The root window's size is the whole screen.
    return ImageOf(display_, root, attributes.width, attributes.height);
}

QImage XTestInput::PopupAt(QPoint screen, QRect* where)
{
    // A popup may close between listing it and reading it: that is no failure of the test.
    const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0)
        return {};
    QImage popup;
    // Top-most first.
    for (unsigned i = count; i-- > 0 && popup.isNull();) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, children[i], &attributes) == 0 ||
            attributes.map_state != IsViewable || !attributes.override_redirect)
            continue;
        const QRect rect(attributes.x, attributes.y, attributes.width, attributes.height);
        if (!rect.contains(screen))
            continue;
        // A window that closed meanwhile gives a null image and the search goes on.
        popup = ImageOf(display_, children[i], attributes.width, attributes.height);
        if (where != nullptr)
            *where = rect;
    }
    if (children != nullptr)
        XFree(children);
    // Syncing first delivers any errors from reading a closed window to the ignoring handler
    // before the previous one comes back.
    XSync(display_, False);
    XSetErrorHandler(previous);
    return popup;
}
