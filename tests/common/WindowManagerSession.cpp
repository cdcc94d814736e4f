/*
 * Starts the window manager in the test's environment with session management off. Running is true
 * only if the process started and the display reported a window manager within WaitMs. The
 * destructor terminates it, then kills it after the same wait.
 */
#include "WindowManagerSession.h"

#include "PollUntil.h"
#include "StationEnvironment.h"
#include "XTopWindows.h"

#include <QStandardPaths>

namespace {
constexpr int WaitMs = 30000;
} // namespace

WindowManagerSession::WindowManagerSession(const QString& display, const QString& home)
{
    process_.setProcessEnvironment(StationEnvironment(display, home));
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.start("openbox", {"--sm-disable"});
    running_ = process_.waitForStarted() && PollUntil([&] { return WindowManagerRunning(display); }, WaitMs);
}

WindowManagerSession::~WindowManagerSession()
{
    // Nothing to end when it never started or has already exited.
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(WaitMs))
        process_.kill();
}

bool WindowManagerSession::Installed()
{
    return !QStandardPaths::findExecutable("openbox").isEmpty();
}
