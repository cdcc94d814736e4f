// The window menu: its commands enabled by the window's state and border icons, the application's
// commands after them, and each command run on the window.
#include "platform_gui/WindowMenu.h"
#include "platform/Messages.h"

#include <QDialog>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Looks up an item by Id. A missing item records a test failure and counts as disabled, so an
// absent command cannot pass silently.
bool Enabled(const std::vector<platform::WindowMenuItem>& items, unsigned id)
{
    for (const platform::WindowMenuItem& item : items)
        if (item.Id == id)
            return item.Enabled;
    ADD_FAILURE() << "no item " << id;
    return false;
}

} // namespace

TEST(WindowMenu, CommandsFollowStateAndBorderIcons)
{
    using namespace platform;
    QWidget window;
    window.resize(200, 100);
    window.show();
    // A sizeable border with all three flags set. A window that is shown but not maximized then
    // has every command enabled except Restore.
    const WindowMeta sizeable{BorderStyle::Sizeable, true, true, true};
    std::vector<WindowMenuItem> items = WindowMenuItems(&window, sizeable);
    EXPECT_FALSE(Enabled(items, SC_RESTORE));
    EXPECT_TRUE(Enabled(items, SC_MOVE));
    EXPECT_TRUE(Enabled(items, SC_SIZE));
    EXPECT_TRUE(Enabled(items, SC_MINIMIZE));
    EXPECT_TRUE(Enabled(items, SC_MAXIMIZE));
    EXPECT_TRUE(Enabled(items, SC_CLOSE));
    // Close is last in the built-in menu, with Alt+F4 as its shortcut.
    EXPECT_EQ(items.back().ShortCut, "Alt+F4");

    // With a Dialog border and the two later flags false, Size, Minimize and Maximize are
    // disabled.
    items = WindowMenuItems(&window, {BorderStyle::Dialog, true, false, false});
    EXPECT_FALSE(Enabled(items, SC_SIZE));
    EXPECT_FALSE(Enabled(items, SC_MINIMIZE));
    EXPECT_FALSE(Enabled(items, SC_MAXIMIZE));

    // Once maximized, Restore is enabled, while Move and Maximize are disabled.
    SysCommand(&window, SC_MAXIMIZE);
    items = WindowMenuItems(&window, sizeable);
    EXPECT_TRUE(window.isMaximized());
    EXPECT_TRUE(Enabled(items, SC_RESTORE));
    EXPECT_FALSE(Enabled(items, SC_MOVE));
    EXPECT_FALSE(Enabled(items, SC_MAXIMIZE));
    SysCommand(&window, SC_RESTORE);
    EXPECT_FALSE(window.isMaximized());
}

TEST(WindowMenu, TheApplicationsCommandsFollowASeparatorAndRun)
{
    using namespace platform;
    QWidget window;
    int ran = 0;
    // Registers an application command with a callback, to be run through SysCommand.
    AddWindowMenuItem(&window, SC_SETMAINWINDOW, "set as main window", [&] { ++ran; });
    const std::vector<WindowMenuItem> items = WindowMenuItems(&window, GetWindowMeta(&window));
    ASSERT_GE(items.size(), 2u);
    // An item with Id 0 sits just before the application's commands and separates them from the
    // built-in ones.
    EXPECT_EQ(items[items.size() - 2].Id, 0u);
    EXPECT_EQ(items.back().Id, SC_SETMAINWINDOW);
    EXPECT_EQ(items.back().Text, "set as main window");
    SysCommand(&window, SC_SETMAINWINDOW);
    EXPECT_EQ(ran, 1);
}

TEST(WindowMeta, DerivedFromTheFlagsUnlessSetExplicitly)
{
    using namespace platform;
    struct Case {
        const char* what;
        std::function<QWidget*()> make;
        WindowMeta meta;
    };
    // A fixed size turns a sizeable border into Single or Dialog and clears the last flag, as the
    // cases show.
    const auto fixed = [](QWidget* window) {
        window->setFixedSize(100, 50);
        return window;
    };
    // The meta follows the window flags, not the widget class: a QDialog shown with Qt::Window
    // reads as a plain window.
    const Case cases[] = {
        {"a plain window", [] { return new QWidget; }, {BorderStyle::Sizeable, true, true, true}},
        {"a fixed plain window",
         [&] { return fixed(new QWidget); },
         {BorderStyle::Single, true, true, false}},
        {"a dialog window that can be resized",
         [] { return new QWidget(nullptr, Qt::Dialog); },
         {BorderStyle::Sizeable, true, false, false}},
        {"a fixed dialog window",
         [&] { return fixed(new QDialog); },
         {BorderStyle::Dialog, true, false, false}},
        {"a dialog class shown as a plain window",
         [] { return new QDialog(nullptr, Qt::Window); },
         {BorderStyle::Sizeable, true, true, true}},
        {"a close box only",
         [] {
             return new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                             Qt::WindowCloseButtonHint);
         },
         {BorderStyle::Sizeable, true, false, false}},
    };
    for (const Case& c : cases) {
        // The unique_ptr deletes each window made by a case once that case is checked.
        std::unique_ptr<QWidget> window(c.make());
        EXPECT_EQ(GetWindowMeta(window.get()), c.meta) << c.what;
    }
    // A frameless window derives no border at all.
    QWidget frameless(nullptr, Qt::FramelessWindowHint);
    EXPECT_EQ(GetWindowMeta(&frameless).Border, BorderStyle::None);
    // An explicitly set meta overrides what the flags would give.
    SetWindowMeta(&frameless, {BorderStyle::ToolWindow, false, false, true});
    EXPECT_EQ(GetWindowMeta(&frameless), (WindowMeta{BorderStyle::ToolWindow, false, false, true}));
}
