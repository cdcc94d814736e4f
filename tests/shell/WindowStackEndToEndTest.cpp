// The real station under a private X server, bare and under a window manager, used through its windows
// bar as an operator does: the stay-on-top windows stand over the others and under the bar whatever the
// operator raises, lays out or starts with, a window the program opens takes the keyboard, and one opened
// with no place of its own leaves the other windows' captions in sight. Each row starts the station with
// its settings, acts, and waits on the windows' state for what must hold.
#include "PictureSearch.h"
#include "PollUntil.h"
#include "ProgramScreen.h"
#include "StationScreen.h"
#include "StationScreenCase.h"
#include "StationScreenLayout.h"
#include "TempFolder.h"
#include "WindowManagerSession.h"
#include "XTestInput.h"
#include "XTopWindows.h"
#include "XvfbServer.h"
#include "shell/BarGlyphs.h"
#include "shell/WindowsBar.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

namespace {

constexpr int WaitMs = 30000;
const QSize Screen(1280, 1024);
const QString Clock = QStringLiteral("Clock");
const QString Search = QStringLiteral("Sonvela Zodu - Searching files");
// The signature skin's frame: 6 pixels at the sides and the bottom, a 24-pixel caption.
const QMargins SkinFrame(6, 24, 6, 6);

// The station at places that fit the screen, none over another: the settings window, the folders and
// combinations windows shown, channel 1 hidden unless asked; the lines a row adds come last.
const QSize SettingsClient(260, 200);
const QSize FoldersClient(500, 400);
const QSize CombinationsClient(300, 200);

QString Layout(bool channel, const QString& more)
{
    return QString("firstinstall=0\r\nmainwindow=1\r\n") +
           QString(
               "left=650\r\ntop=500\r\nwidth=%1\r\nheight=%2\r\nvisible=1\r\n[WindowsBar]\r\nposition=1\r\n")
               .arg(SettingsClient.width())
               .arg(SettingsClient.height()) +
           Place("folders", QRect(QPoint(40, 60), FoldersClient)) +
           Place("combinations", QRect(QPoint(40, 560), CombinationsClient)) +
           Place("channel1", {620, 60, 600, 400}, channel) + more;
}

// Where the window stands in the stacking, from the bottom; -1 when it is not shown.
int StackedAt(const QList<XTopWindow>& windows, const QString& title)
{
    const XTopWindow window = Find(windows, title, Screen);
    for (int i = 0; i < windows.size(); ++i)
        if (!window.client.isEmpty() && windows[i].id == window.id)
            return i;
    return -1;
}

// "" when the window stands over each of the others; else what is over what.
QString Over(const QList<XTopWindow>& windows, const QString& title, const QStringList& under)
{
    const int at = StackedAt(windows, title);
    for (const QString& other : under)
        if (at < 0 || StackedAt(windows, other) > at)
            return other + " over " + title;
    return {};
}

// The station as the operator meets it: its windows and its bar's buttons, and real input.
class Desk {
public:
    Desk(const QString& display, XTestInput& x) : display_(display), x_(x) {}

    // The windows once the bar shows its buttons and the shown windows their frames (bounded).
    bool Ready(bool skinned)
    {
        return PollUntil(
            [&] {
                const QList<XTopWindow> windows = Windows();
                bar_ = Bar(windows, Screen).outer;
                // Skinned, each window wears the skin's frame around its saved client size: its caption
                // takes presses from then on.
                const std::pair<QString, QSize> saved[] = {
                    {Settings, SettingsClient}, {Folders, FoldersClient}, {Combinations, CombinationsClient}};
                for (const auto& [title, client] : saved) {
                    const XTopWindow window = Find(windows, title, Screen);
                    if (window.client.isEmpty() ||
                        (skinned &&
                         (window.client != window.outer || window.outer.size() != client.grownBy(SkinFrame))))
                        return false;
                }
                folders_ = FindPicture(x_.Screen(), BarGlyph("BFolders").pixmap(16, 16).toImage(), bar_);
                return folders_.has_value();
            },
            WaitMs);
    }

    QList<XTopWindow> Windows() const { return TopWindows(display_); }
    XTopWindow Window(const QString& title) const { return Find(Windows(), title, Screen); }

    // The windows once the condition holds of them (bounded); as they stand then either way.
    QList<XTopWindow> Until(const std::function<bool(const QList<XTopWindow>&)>& holds) const
    {
        QList<XTopWindow> windows;
        PollUntil([&] { return holds(windows = Windows()); }, WaitMs);
        return windows;
    }

    // A click on the middle of the bar's button of that slot, counted from the folders window's: the
    // buttons stand one after the other, the window buttons first.
    void ClickBar(int slot) { x_.Click(*folders_ + QPoint(8 + slot * 22, 8)); }

    XTestInput& Input() { return x_; }
    QRect BarRect() const { return bar_; }

private:
    QString display_;
    XTestInput& x_;
    QRect bar_;
    std::optional<QPoint> folders_;
};

// The bar's buttons by their slot.
constexpr int ClockSlot = 6;
constexpr int MainSlot = 8;
constexpr int SearchSlot = 9;
constexpr int CascadeSlot = 10;

struct StackRow {
    const char* name;
    bool skinned;
    bool channel;
    QString settings;
    // Acts on the desk and waits for what must hold: "" when it held, else what the operator met.
    std::function<QString(Desk&)> run;
};

// Waits for the windows at the cascade's places and, as long as a window manager may still restack them,
// stacked as the stacked condition says (bounded).
QList<XTopWindow> Cascaded(Desk& desk, const std::function<bool(const QList<XTopWindow>&)>& stacked)
{
    const WindowRects cascade = CascadeLayout(QRect(QPoint(0, 0), Screen), desk.BarRect());
    // The stay-on-top settings window takes the top of the pile.
    const std::pair<QString, QRect> places[] = {{Folders, cascade.Main},
                                                {Combinations, cascade.A},
                                                {Channel1, cascade.B},
                                                {Settings, cascade.Channel1}};
    return desk.Until([&](const QList<XTopWindow>& w) {
        return stacked(w) && std::all_of(std::begin(places), std::end(places), [&](const auto& place) {
                   return Find(w, place.first, Screen).outer.topLeft() == place.second.topLeft();
               });
    });
}

const StackRow Rows[] = {
    {"SettingsRaisedByItsCaptionStaysUnderTheBar",
     true,
     false,
     {},
     [](Desk& desk) {
         // Pressed on its caption and dragged up over the bar.
         const QRect settings = desk.Window(Settings).outer;
         const QPoint caption(settings.center().x(), settings.top() + SkinFrame.top() / 2);
         desk.Input().Drag(caption, QPoint(0, desk.BarRect().center().y() - caption.y()));
         const QList<XTopWindow> moved = desk.Until([&](const QList<XTopWindow>& w) {
             return Find(w, Settings, Screen).outer.top() < settings.top();
         });
         if (Find(moved, Settings, Screen).outer.top() >= settings.top())
             return QString("the settings window did not move");
         const int bar = std::find_if(moved.begin(), moved.end(),
                                      [&](const XTopWindow& w) { return w.outer == desk.BarRect(); }) -
                         moved.begin();
         return bar > StackedAt(moved, Settings) ? QString() : QString("the settings window over the bar");
     }},
    {"SkinnedCascadeKeepsTheSettingsWindowOverTheOthers",
     true,
     true,
     {},
     [](Desk& desk) {
         desk.ClickBar(CascadeSlot);
         const auto inFront = [](const QList<XTopWindow>& w) {
             return Over(w, Settings, {Folders, Combinations, Channel1});
         };
         return inFront(Cascaded(desk, [&](const QList<XTopWindow>& w) { return inFront(w).isEmpty(); }));
     }},
    {"CascadePutsChannel1OverTheOtherNormalWindowsAndTheMainButtonHidesTheSettingsWindowInFront",
     false,
     true,
     {},
     [](Desk& desk) {
         desk.ClickBar(CascadeSlot);
         const QList<XTopWindow> cascaded = Cascaded(desk, [](const QList<XTopWindow>& w) {
             return Over(w, Channel1, {Folders, Combinations}).isEmpty() &&
                    Over(w, Settings, {Folders, Combinations, Channel1}).isEmpty();
         });
         if (const QString fault = Over(cascaded, Channel1, {Folders, Combinations}); !fault.isEmpty())
             return fault;
         if (const QString fault = Over(cascaded, Settings, {Folders, Combinations, Channel1});
             !fault.isEmpty())
             return fault;
         // The settings window in front: its button hides it at one press, and the next brings it back.
         desk.ClickBar(MainSlot);
         if (StackedAt(desk.Until([](const QList<XTopWindow>& w) { return StackedAt(w, Settings) < 0; }),
                       Settings) >= 0)
             return QString("the main button did not hide the settings window");
         desk.ClickBar(MainSlot);
         return Over(desk.Until([](const QList<XTopWindow>& w) {
             return Over(w, Settings, {Folders, Combinations, Channel1}).isEmpty();
         }),
                     Settings, {Folders, Combinations, Channel1});
     }},
    {"ClockSavedShownStandsOverTheFoldersAtAStartAndItsButtonHidesItAtOnePress", false, false,
     Place("Clock", {200, 200, 237, 30}, true),
     [](Desk& desk) {
         const QList<XTopWindow> started =
             desk.Until([](const QList<XTopWindow>& w) { return Over(w, Clock, {Folders}).isEmpty(); });
         if (const QString fault = Over(started, Clock, {Folders}); !fault.isEmpty())
             return fault;
         desk.ClickBar(ClockSlot);
         return StackedAt(desk.Until([](const QList<XTopWindow>& w) { return StackedAt(w, Clock) < 0; }),
                          Clock) < 0
                    ? QString()
                    : QString("the clock's button did not hide it");
     }},
    {"ClockOpenedWithNoPlaceLeavesTheFoldersCaptionAndTabsInSight", true, false, "[Clock]\r\nvisible=0\r\n",
     [](Desk& desk) {
         desk.ClickBar(ClockSlot);
         // Over the skin's caption of the folders window or the row of tabs under it.
         const auto overHead = [](const QList<XTopWindow>& w) {
             const QRect folders = Find(w, Folders, Screen).outer;
             return Find(w, Clock, Screen)
                 .outer.intersects(QRect(folders.topLeft(), QSize(folders.width(), SkinFrame.top() + 24)));
         };
         // Waited for clear of it, as long as the program may still place it.
         const QList<XTopWindow> shown =
             desk.Until([&](const QList<XTopWindow>& w) { return StackedAt(w, Clock) >= 0 && !overHead(w); });
         if (StackedAt(shown, Clock) < 0)
             return QString("the clock did not show");
         return overHead(shown) ? QString("the clock over the folders' head") : QString();
     }},
    {"FileSearchOpenedFromTheBarTakesTheKeyboard",
     false,
     false,
     {},
     [](Desk& desk) {
         desk.ClickBar(SearchSlot);
         if (StackedAt(desk.Until([](const QList<XTopWindow>& w) { return StackedAt(w, Search) >= 0; }),
                       Search) < 0)
             return QString("the file search did not show");
         desk.Input().TypeKey("Escape");
         return StackedAt(desk.Until([](const QList<XTopWindow>& w) { return StackedAt(w, Search) < 0; }),
                          Search) < 0
                    ? QString()
                    : QString("Escape did not close the file search");
     }},
};

class WindowStackEndToEndTest : public ::testing::TestWithParam<std::tuple<int, bool>> {
protected:
    void SetUp() override
    {
        if (const QString missing = MissingScreenTool(WindowManager()); !missing.isEmpty())
            GTEST_SKIP() << qPrintable(missing);
        ASSERT_NO_FATAL_FAILURE(StageStation(folder));
        ASSERT_TRUE(StageSignatureSkin(folder.Path()));
        ASSERT_NO_FATAL_FAILURE(StartScreen(Screen, folder.Path(), WindowManager(), xvfb, windowManager));
    }

    void TearDown() override { windowManager.reset(); }

    const StackRow& Row() const { return Rows[std::get<0>(GetParam())]; }
    bool WindowManager() const { return std::get<1>(GetParam()); }

    TempFolder folder;
    std::unique_ptr<testing_support::XvfbServer> xvfb;
    std::unique_ptr<WindowManagerSession> windowManager;
};

INSTANTIATE_TEST_SUITE_P(Rows, WindowStackEndToEndTest,
                         ::testing::Combine(::testing::Range(0, int(std::size(Rows))), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
                             return std::string(Rows[std::get<0>(info.param)].name) +
                                    (std::get<1>(info.param) ? "WithWindowManager" : "Bare");
                         });

TEST_P(WindowStackEndToEndTest, HoldsAsTheOperatorActs)
{
    const ProgramScreen station{folder.File("Sonvelazodu"), folder.Path(), xvfb->Display(), "trace S11",
                                Layout(Row().channel, Row().settings)};
    ASSERT_TRUE(station.Session(Row().skinned ? SignatureSkin : "", [&](XTestInput& x) {
        Desk desk(xvfb->Display(), x);
        ASSERT_TRUE(desk.Ready(Row().skinned)) << "the station's windows or its bar did not show";
        const QString fault = Row().run(desk);
        EXPECT_TRUE(fault.isEmpty()) << qPrintable(fault);
    }));
}

} // namespace
