#pragma once
// What a private X server shows, window by window, read on a connection of the test's own: each mapped
// top-level window with its title, where its client stands and the outer rectangle of what holds it on
// the screen (a window manager's frame, else the window itself).
#include <QList>
#include <QRect>
#include <QString>

#include <functional>

struct XTopWindow {
    QString title;
    QRect client;
    QRect outer;
    // The program's own window.
    unsigned long id = 0;

    bool operator==(const XTopWindow&) const = default;
};

// The mapped top-level windows, bottom to top; empty when the display cannot be opened.
QList<XTopWindow> TopWindows(const QString& display);
// Polls the top-level windows until ready holds of them and they have stood unchanged (each title, id
// and place) for stableMs, for where a program or a window manager still moves what it showed; bounded by
// waitMs. The windows as they stand then, settled or not.
QList<XTopWindow> SettledTopWindows(const QString& display,
                                    const std::function<bool(const QList<XTopWindow>&)>& ready, int stableMs,
                                    int waitMs);
// The first of them whose title starts with the text, in any case (a window's title may change as its
// program translates it); null rectangles when none.
XTopWindow TopWindowStarting(const QList<XTopWindow>& windows, const QString& start);
// Asks the window to close, as a window manager's close box does (WM_DELETE_WINDOW); false when the
// display cannot be opened.
bool AskToClose(const QString& display, const XTopWindow& window);
// A window manager is running on the display (it announces itself on the root window).
bool WindowManagerRunning(const QString& display);
// The window's _NET_WM_STATE holds the state (the atom's name, "_NET_WM_STATE_HIDDEN"); false when the
// display cannot be opened.
bool HasWindowState(const QString& display, unsigned long window, const char* state);
