#pragma once
// The screens the station's end-to-end tests run it on (a station PC's sizes, bare and under a window
// manager), and its windows bar and windows as the private X server shows them.
#include "XTopWindows.h"

#include <QList>
#include <QSize>
#include <QString>

#include <gtest/gtest.h>

#include <string>

struct ScreenCase {
    QSize size;
    bool windowManager;
};

inline std::string Name(const ::testing::TestParamInfo<ScreenCase>& info)
{
    return std::to_string(info.param.size.width()) + "x" + std::to_string(info.param.size.height()) +
           (info.param.windowManager ? "WithWindowManager" : "Bare");
}

// The windows bar: the one window along a whole edge of the screen.
inline XTopWindow Bar(const QList<XTopWindow>& windows, const QSize& screen)
{
    for (const XTopWindow& window : windows)
        if (window.outer.width() >= screen.width() - 2 && window.outer.height() < 80)
            return window;
    return {};
}

// The station's windows: the settings window's title is the program's name (the windows bar's too),
// and how the others' begin.
inline const QString Settings = QStringLiteral("Sonvela Zodu");
inline const QString Folders = QStringLiteral("Sonvela Zodu - Folders");
inline const QString Combinations = QStringLiteral("Sonvela Zodu - Combinations");
inline const QString Channel1 = QStringLiteral("Sonvela Zodu - Channel");

// The settings window: titled as the bar is, told from it by its shape.
inline XTopWindow SettingsWindow(const QList<XTopWindow>& windows, const QSize& screen)
{
    const QRect bar = Bar(windows, screen).outer;
    for (const XTopWindow& window : windows)
        if (window.title == Settings && window.outer != bar)
            return window;
    return {};
}

// The station's window of the title (the start of the others' in any case: untranslated, a title keeps
// its key's small letters).
inline XTopWindow Find(const QList<XTopWindow>& windows, const QString& title, const QSize& screen)
{
    return title == Settings ? SettingsWindow(windows, screen) : TopWindowStarting(windows, title);
}
