#pragma once
// The screens the station's end-to-end tests run it on (a station PC's sizes, bare and under a window
// manager), and its windows bar as the private X server shows it.
#include "XTopWindows.h"

#include <QList>
#include <QSize>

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
