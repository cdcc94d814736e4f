/*
 * Runs a built program and watches its screen. Session writes the settings file naming the saved
 * skin, starts the program, waits until its record file holds the up line, hands a connected
 * XTestInput to the session and then terminates the program. With builds on Session to take one
 * screen image: either the first screen the caller's test accepts, or the screen once the top
 * windows have stood still. Every wait is bounded by WaitMs.
 */
#include "ProgramScreen.h"

#include "FileBytes.h"
#include "PollUntil.h"
#include "StationEnvironment.h"
#include "XTestInput.h"
#include "XTopWindows.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {
// Bound for each wait, in milliseconds.
constexpr int WaitMs = 30000;
// With nothing to wait for, how long the windows stand still once shown: the time a skin or a late paint
// would have taken to show.
constexpr int SettleMs = 1500;
} // namespace

QImage ScreenWhen(XTestInput& x, const std::function<bool(const QImage&)>& ready)
{
    QImage screen;
    // Assigning inside the predicate keeps the last screen polled, even when the wait runs out.
    PollUntil([&] { return ready(screen = x.Screen()); }, WaitMs);
    return screen;
}

bool ProgramScreen::Session(const QString& savedSkin, const std::function<void(XTestInput&)>& session) const
{
    // Rewritten on each run: a [main] section with the skin line, then the caller's settings, all
    // CR LF ended.
    EXPECT_TRUE(WriteBytes(programFolder + "Sonvelazodu.ini",
                           ("[main]\r\nskin=" + savedSkin + "\r\n" + settings).toUtf8()));
    const QString record = programFolder + "record.txt";
    // Removed first, so an up line from an earlier run cannot be taken for this one.
    QFile::remove(record);
    QProcess process;
    process.setProcessEnvironment(StationEnvironment(display, programFolder));
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, {});
    EXPECT_TRUE(process.waitForStarted());
    const bool up = PollUntil([&] { return ReadBytes(record).contains(upLine.toUtf8()); }, WaitMs);
    EXPECT_TRUE(up) << ReadBytes(record).constData();
    if (up) {
        XTestInput x(display);
        EXPECT_TRUE(x.Connected());
        session(x);
    }
    process.terminate();
    EXPECT_TRUE(process.waitForFinished(WaitMs));
    return up;
}

QImage ProgramScreen::With(const QString& savedSkin, const std::function<bool(const QImage&)>& ready) const
{
    QImage screen;
    Session(savedSkin, [&](XTestInput& x) {
        if (ready) {
            screen = ScreenWhen(x, ready);
        } else {
            // With no test to wait for, waits until at least one top window shows and the windows
            // have stayed unchanged for SettleMs.
            SettledTopWindows(
                display, [](const QList<XTopWindow>& windows) { return !windows.isEmpty(); }, SettleMs,
                WaitMs);
            screen = x.Screen();
        }
    });
    return screen;
}
