// The one owner of the windows' stacking: the layers a window belongs to, the order a raise leaves, and
// where no window manager runs, the order it puts the shown windows in at each showing and each raise.
#include "platform_gui/WindowStack.h"
#include "platform_gui/WorkArea.h"

#include <QCoreApplication>
#include <QDialog>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using platform::StackLayer;

namespace {

constexpr StackLayer N = StackLayer::Normal;
constexpr StackLayer S = StackLayer::StayOnTop;
constexpr StackLayer B = StackLayer::Bar;
constexpr StackLayer X = StackLayer::Box;

} // namespace

TEST(WindowStack, ARaisedWindowComesToTheTopOfItsOwnLayer)
{
    struct Case {
        const char* what;
        std::vector<StackLayer> layers;
        int raised;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"stay-on-top over normal, whatever came first", {S, N, N}, -1, {1, 2, 0}},
        {"the bar over the stay-on-top windows", {B, S, N}, -1, {2, 1, 0}},
        {"a box over the bar", {X, B, S}, -1, {2, 1, 0}},
        {"a raised normal window stays under the stay-on-top ones", {N, S, N}, 0, {2, 0, 1}},
        {"a raised stay-on-top window stays under the bar", {S, B, S}, 0, {2, 0, 1}},
        {"the order within a layer kept", {N, N, N, S, S}, 1, {0, 2, 1, 3, 4}},
        {"a raise out of range raises nothing", {N, N}, 5, {0, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::StackOrder(c.layers, c.raised), c.order) << c.what;
}

TEST(WindowStack, AWindowsLayerFollowsWhatItIs)
{
    QWidget normal;
    QWidget stayOnTop(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    QWidget bar(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    platform::MarkDockedBar(&bar);
    QDialog box(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
    box.setModal(true);
    QWidget menu(nullptr, Qt::Popup);
    QWidget tip(nullptr, Qt::ToolTip);
    const std::pair<QWidget*, StackLayer> cases[] = {
        {&normal, N},
        {&stayOnTop, S},
        {&bar, B},
        {&box, X},
        {&menu, StackLayer::Popup},
        {&tip, StackLayer::Popup},
    };
    for (const auto& [window, layer] : cases)
        EXPECT_EQ(platform::LayerOf(window), layer) << window->windowFlags();
}

// The order the owner's raises leave the windows in on the screen, as a window system would stack them:
// each raised comes over all the others.
class WindowStackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ =
            platform::WindowStack::Instance().SetRestacker([this](const std::vector<QWidget*>& raised) {
                for (QWidget* window : raised) {
                    std::erase(stacked, window);
                    stacked.push_back(window);
                }
            });
    }

    void TearDown() override { platform::WindowStack::Instance().SetRestacker(previous_); }

    // Shows the window and lets the owner restack, as it does once the event loop turns.
    static void Show(QWidget& window)
    {
        window.show();
        QCoreApplication::processEvents();
    }

    // The shown windows from the bottom, as the raises left them.
    std::vector<QWidget*> Shown() const
    {
        std::vector<QWidget*> shown;
        for (QWidget* window : stacked)
            if (window->isVisible())
                shown.push_back(window);
        return shown;
    }

    std::vector<QWidget*> stacked;
    QWidget bar{nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint};
    QWidget settings{nullptr, Qt::Window | Qt::WindowStaysOnTopHint};
    QWidget clock{nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint};
    QWidget folders;
    QWidget channel;

private:
    platform::WindowStack::Restacker previous_;
};

TEST_F(WindowStackTest, EachShowingAndRaiseKeepsTheLayers)
{
    platform::MarkDockedBar(&bar);
    Show(bar);
    Show(settings);
    // A stay-on-top window shown before a normal one stays over it (a clock saved as shown, then the
    // folders window at a restart).
    Show(clock);
    Show(folders);
    EXPECT_EQ(Shown(), (std::vector<QWidget*>{&folders, &settings, &clock, &bar}));
    Show(channel);
    EXPECT_EQ(Shown(), (std::vector<QWidget*>{&folders, &channel, &settings, &clock, &bar}));

    // The settings window raised (a click on its caption) stays under the bar.
    platform::RaiseWindow(&settings);
    EXPECT_EQ(Shown(), (std::vector<QWidget*>{&folders, &channel, &clock, &settings, &bar}));
    // A normal window raised comes over the other normal ones, under the stay-on-top ones.
    platform::RaiseWindow(&folders);
    EXPECT_EQ(Shown(), (std::vector<QWidget*>{&channel, &folders, &clock, &settings, &bar}));

    // Hidden and shown again, a window comes back at the top of its layer.
    channel.hide();
    Show(channel);
    EXPECT_EQ(Shown(), (std::vector<QWidget*>{&folders, &channel, &clock, &settings, &bar}));
    // Activated and raised by a window manager in its layer of the stay-on-top windows, the clock goes back
    // under the bar.
    std::erase(stacked, &clock);
    stacked.push_back(&clock);
    clock.activateWindow();
    // The activation comes through the window system's queue, the owner's restack a turn after.
    for (int turn = 0; turn < 2; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(Shown(), (std::vector<QWidget*>{&folders, &channel, &settings, &clock, &bar}));
}

TEST_F(WindowStackTest, AWindowBroughtForwardIsShownOnTopOfItsLayer)
{
    Show(folders);
    Show(settings);
    platform::BringForward(&channel);
    EXPECT_TRUE(channel.isVisible());
    EXPECT_EQ(Shown(), (std::vector<QWidget*>{&folders, &channel, &settings}));
}
