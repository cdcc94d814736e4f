#pragma once
// What an end-to-end test of the real station stands on: the program staged in the test's folder
// (started without its login), a private X server of the screen's size, and openbox on it when the test
// runs under a window manager.
#include "TempFolder.h"
#include "WindowManagerSession.h"
#include "XvfbServer.h"

#include <QFile>
#include <QSize>
#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

// Why this machine cannot run such a test ("" when it can).
inline QString MissingScreenTool(bool underWindowManager)
{
    if (QStandardPaths::findExecutable("Xvfb").isEmpty())
        return QStringLiteral("Xvfb is not installed");
    if (underWindowManager && !WindowManagerSession::Installed())
        return QStringLiteral("openbox is not installed");
    return {};
}

// The station's program in the test's folder, started without its login.
inline void StageStation(const TempFolder& folder)
{
    ASSERT_TRUE(folder.IsValid());
    ASSERT_TRUE(QFile::copy(SONVELAZODU_PROGRAM, folder.File("Sonvelazodu")));
    QFile(folder.File("nologin.txt")).open(QIODevice::WriteOnly);
}

// A private X server of the size and, when asked, openbox on it with the home given.
inline void StartScreen(QSize size, const QString& home, bool underWindowManager,
                        std::unique_ptr<testing_support::XvfbServer>& xvfb,
                        std::unique_ptr<WindowManagerSession>& windowManager)
{
    xvfb = std::make_unique<testing_support::XvfbServer>(size.width(), size.height());
    ASSERT_TRUE(xvfb->Running()) << qPrintable(xvfb->Error());
    if (underWindowManager) {
        windowManager = std::make_unique<WindowManagerSession>(xvfb->Display(), home);
        ASSERT_TRUE(windowManager->Running());
    }
}
