#pragma once
// A small window manager (openbox) on a test's private X server, for the end-to-end tests that run the
// programs under one as well as on the bare server: its home and configuration are the test's folder,
// so nothing of the machine's own is read. Started and waited for (bounded) until it manages the
// screen; ended when it goes.
#include <QProcess>
#include <QString>

class WindowManagerSession {
public:
    WindowManagerSession(const QString& display, const QString& home);
    ~WindowManagerSession();
    WindowManagerSession(const WindowManagerSession&) = delete;
    WindowManagerSession& operator=(const WindowManagerSession&) = delete;

    // It manages the screen.
    bool Running() const { return running_; }
    // openbox is installed (scripts/setup installs it); a test skips without it.
    static bool Installed();

private:
    QProcess process_;
    bool running_ = false;
};
