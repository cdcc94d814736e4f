// The real station under a private X server, bare and under a window manager, used through its windows
// bar as an operator does: nothing opens under the bar or under another station window. A stay-on-top
// window (the file search) stays over a window shown after it, the cascade starts beside the bar, the exit
// question asked from the bar is centred on the work area, and Varnello then opens beside the station's
// bar.
// At a first start the folders' progress message stays over channel 1 shown after it while a folder
// loads.
// In the skin of signature colours a window minimised by its caption button and shown again by its
// windows-bar button is no longer minimised: the button minimises it again at the first click.
#include "FileBytes.h"
#include "PictureSearch.h"
#include "PollUntil.h"
#include "ProgramScreen.h"
#include "StationEnvironment.h"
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

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace {

constexpr int WaitMs = 30000;
// How long the windows stand still before they count as placed where the test cannot know their place (a
// box the toolkit places, a program that places its own window).
constexpr int SettleMs = 500;
// How long what the test waits for holds before it counts: a late restacking or move would show in it.
constexpr int HoldMs = 200;
const QString Search = "Sonvela Zodu - Searching files";

// Where the window stands in the stacking, from the bottom; -1 when it is not shown.
int StackedAt(const QList<XTopWindow>& windows, const QString& title, const QSize& screen)
{
    const XTopWindow window = Find(windows, title, screen);
    for (int i = 0; i < windows.size(); ++i)
        if (!window.client.isEmpty() && windows[i].id == window.id)
            return i;
    return -1;
}

// The middle of the windows bar's button of the name, its picture read from the screen; null when it
// does not show.
QPoint BarButton(const QImage& screen, const QRect& bar, const char* name)
{
    const std::optional<QPoint> glyph = FindPicture(screen, BarGlyph(name).pixmap(16, 16).toImage(), bar);
    return glyph ? *glyph + QPoint(8, 8) : QPoint();
}

class ReachableWindowsEndToEndTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    void SetUp() override
    {
        if (const QString missing = MissingScreenTool(GetParam().windowManager); !missing.isEmpty())
            GTEST_SKIP() << qPrintable(missing);
        ASSERT_NO_FATAL_FAILURE(StageStation(folder));
        ASSERT_NO_FATAL_FAILURE(
            StartScreen(GetParam().size, folder.Path(), GetParam().windowManager, xvfb, windowManager));
    }

    void TearDown() override
    {
        for (QProcess* program : {&varnello, &station})
            if (program->state() != QProcess::NotRunning) {
                program->kill();
                program->waitForFinished(WaitMs);
            }
        windowManager.reset();
    }

    // Starts the program of the folder with its boxes shown, as an operator sees them.
    void Start(QProcess& program, const QString& name, const QProcessEnvironment& more = {})
    {
        QProcessEnvironment environment = StationEnvironment(xvfb->Display(), folder.Path());
        environment.remove("SONVELA_TEST_RECORD");
        environment.insert(more);
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(folder.File(name), {});
        EXPECT_TRUE(program.waitForStarted());
    }

    // The station at its saved places, channel 1 hidden, once its windows show and its bar shows its
    // buttons (bounded): the bar and the middles of the buttons the test clicks.
    QList<XTopWindow> StartStation(XTestInput& x)
    {
        const auto place = [](QRect client, int visible) {
            return QString("left=%1\r\ntop=%2\r\nwidth=%3\r\nheight=%4\r\nvisible=%5\r\n")
                .arg(client.left())
                .arg(client.top())
                .arg(client.width())
                .arg(client.height())
                .arg(visible);
        };
        const QString settings =
            "[main]\r\nskin=\r\nfirstinstall=0\r\nmainwindow=1\r\n" + place({350, 500, 260, 200}, 1) +
            "[folders]\r\n" + place({40, 60, 500, 400}, 1) + "[combinations]\r\n" +
            place({40, 500, 300, 200}, 1) + "[channel1]\r\n" + place({620, 60, 400, 600}, 0);
        EXPECT_TRUE(WriteBytes(folder.File("Sonvelazodu.ini"), settings.toUtf8()));
        Start(station, "Sonvelazodu");
        const QSize screen = GetParam().size;
        QList<XTopWindow> windows;
        PollUntil(
            [&] {
                windows = TopWindows(xvfb->Display());
                bar = Bar(windows, screen).outer;
                if (bar.isEmpty() ||
                    std::any_of(std::begin(Shown), std::end(Shown), [&](const QString& title) {
                        return Find(windows, title, screen).client.isEmpty();
                    }))
                    return false;
                const QImage shown = x.Screen();
                for (auto& [name, middle] : buttons)
                    middle = BarButton(shown, bar, name);
                return std::none_of(std::begin(buttons), std::end(buttons),
                                    [](const auto& button) { return button.second.isNull(); });
            },
            WaitMs);
        return windows;
    }

    // The middle of the bar's button of the name, as the start found it.
    QPoint Button(const char* name) const
    {
        for (const auto& [button, middle] : buttons)
            if (std::string_view(button) == name)
                return middle;
        return {};
    }

    // The windows once ready held of them for a while (bounded), as they stand then.
    QList<XTopWindow> Settled(const std::function<bool(const QList<XTopWindow>&)>& ready,
                              int stableMs = HoldMs) const
    {
        return SettledTopWindows(xvfb->Display(), ready, stableMs, WaitMs);
    }

    QRect ScreenRect() const { return QRect(QPoint(0, 0), GetParam().size); }

    const QString Shown[3] = {Settings, Folders, Combinations};
    QRect bar;
    std::pair<const char*, QPoint> buttons[4] = {
        {"BFolders", {}}, {"BSearch", {}}, {"BWindowsOrganizationCascade", {}}, {"BClose", {}}};
    TempFolder folder;
    std::unique_ptr<testing_support::XvfbServer> xvfb;
    std::unique_ptr<WindowManagerSession> windowManager;
    QProcess station;
    QProcess varnello;
};

INSTANTIATE_TEST_SUITE_P(Screens, ReachableWindowsEndToEndTest,
                         ::testing::Values(ScreenCase{{1280, 1024}, false}, ScreenCase{{1280, 1024}, true},
                                           ScreenCase{{1024, 768}, false}, ScreenCase{{1024, 768}, true}),
                         Name);

TEST_P(ReachableWindowsEndToEndTest, NothingOpensUnderTheBarOrUnderAnotherStationWindow)
{
    const QSize screen = GetParam().size;
    XTestInput x(xvfb->Display());
    ASSERT_TRUE(x.Connected());
    QList<XTopWindow> windows = StartStation(x);
    ASSERT_FALSE(Button("BClose").isNull()) << "the windows bar did not show its buttons";
    const QRect workArea = ScreenRect().adjusted(0, bar.bottom() + 1, 0, 0);

    // The file search stays on top of channel 1 shown after it from the bar (a window shown for the first
    // time comes on top where nothing else keeps the search there). Channel 1's button has no picture:
    // it stands three buttons right of the folders window's.
    const auto searchShown = [&](const QList<XTopWindow>& w) { return StackedAt(w, Search, screen) >= 0; };
    x.Click(Button("BSearch"));
    ASSERT_TRUE(searchShown(Settled(searchShown)));
    x.Click(Button("BFolders") + QPoint(3 * 22, 0));
    windows = Settled([&](const QList<XTopWindow>& w) {
        return StackedAt(w, Channel1, screen) >= 0 &&
               StackedAt(w, Search, screen) > StackedAt(w, Channel1, screen);
    });
    ASSERT_GE(StackedAt(windows, Channel1, screen), 0);
    EXPECT_GT(StackedAt(windows, Search, screen), StackedAt(windows, Channel1, screen));

    // The cascade starts ten pixels into the work area beside the bar, each window below the bar.
    x.Click(Button("BWindowsOrganizationCascade"));
    const WindowRects cascade = CascadeLayout(ScreenRect(), bar);
    EXPECT_EQ(cascade.Main.topLeft(), workArea.topLeft() + QPoint(10, 10));
    // The stay-on-top settings window takes the top of the pile.
    const std::pair<QString, QRect> places[] = {{Folders, cascade.Main},
                                                {Combinations, cascade.A},
                                                {Channel1, cascade.B},
                                                {Settings, cascade.Channel1}};
    windows = Settled([&](const QList<XTopWindow>& w) {
        return std::all_of(std::begin(places), std::end(places), [&](const auto& place) {
            return Find(w, place.first, screen).outer.topLeft() == place.second.topLeft();
        });
    });
    for (const auto& [title, place] : places) {
        SCOPED_TRACE(qPrintable(title));
        const QRect outer = Find(windows, title, screen).outer;
        EXPECT_EQ(outer.topLeft(), place.topLeft());
        EXPECT_TRUE(workArea.contains(outer)) << outer.top() << " under the bar's " << bar.bottom();
    }

    // The exit question asked from the bar's close button: centred on the work area, clear of the bar,
    // over the file search still shown (it stays on top, and the question keeps it from being moved). A
    // plain box is placed by the toolkit's guess of a window manager's frame (up to 10 x 40 px off), and
    // on a bare server the toolkit knows the screen, not the bar.
    const QList<XTopWindow> before = windows;
    x.Click(Button("BClose"));
    const auto question = [&](const QList<XTopWindow>& w) {
        for (const XTopWindow& window : w)
            if (window.title == Settings &&
                std::none_of(before.begin(), before.end(),
                             [&](const XTopWindow& b) { return b.id == window.id; }))
                return window;
        return XTopWindow{};
    };
    const int slack = 42 + (GetParam().windowManager ? 0 : bar.bottom() + 1);
    const auto centred = [&](const XTopWindow& box) {
        const QPoint offset = box.outer.center() - workArea.center();
        return box.outer.top() > bar.bottom() && std::abs(offset.x()) <= 12 && std::abs(offset.y()) <= slack;
    };
    // Waited for where it belongs, as long as the toolkit or the window manager may still move it.
    const XTopWindow box = question(Settled(
        [&](const QList<XTopWindow>& w) { return !question(w).client.isEmpty() && centred(question(w)); },
        SettleMs));
    ASSERT_FALSE(box.outer.isEmpty());
    const QPoint offset = box.outer.center() - workArea.center();
    EXPECT_TRUE(centred(box)) << "top " << box.outer.top() << " under the bar's " << bar.bottom() << ", "
                              << offset.x() << "," << offset.y() << " off the work area's middle";
    const QList<XTopWindow> stacked = TopWindows(xvfb->Display());
    const auto boxAt =
        std::find_if(stacked.begin(), stacked.end(), [&](const XTopWindow& w) { return w.id == box.id; });
    EXPECT_GT(boxAt - stacked.begin(), StackedAt(stacked, Search, screen))
        << "the question under the file search";

    // Varnello, which keeps no place of its window, opens beside the station's bar. Its window fits either
    // screen with room to spare: one size shows it.
    if (screen != QSize(1280, 1024))
        return;
    ASSERT_TRUE(QFile::copy(VARNELLO_PROGRAM, folder.File("Varnello")));
    Start(varnello, "Varnello");
    const auto editor = [](const QList<XTopWindow>& w) { return TopWindowStarting(w, "Varnello").outer; };
    windows = Settled(
        [&](const QList<XTopWindow>& w) { return !editor(w).isEmpty() && workArea.contains(editor(w)); },
        SettleMs);
    const QRect shown = editor(windows);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(workArea.contains(shown))
        << shown.left() << "," << shown.top() << " beside the bar's " << bar.bottom();
}

TEST_P(ReachableWindowsEndToEndTest, TheFoldersProgressMessageStaysOverChannel1ShownAfterIt)
{
    // The message is centred on the screen, over channel 1's tile on either size: one size shows it.
    const QSize screen = GetParam().size;
    if (screen != QSize(1280, 1024))
        GTEST_SKIP() << "one screen size shows it";
    // A first start with a folder page whose one file is held until the switch goes: the load, and its
    // message, last while the windows are laid out.
    const QString held = folder.File("music/held.wav");
    ASSERT_TRUE(QDir().mkpath(folder.File("music")));
    ASSERT_TRUE(WriteBytes(held, QByteArray(64, '\0')));
    ASSERT_TRUE(WriteBytes(folder.File("hold"), {}));
    const QString page = "[Folder0]\r\nname=Music\r\n[FolderDirs0]\r\n" + folder.File("music") + "=\r\n";
    ASSERT_TRUE(WriteBytes(folder.File("Sonvelazodu.ini"), page.toUtf8()));
    QProcessEnvironment hold;
    hold.insert("LD_PRELOAD", FSHOLD_LIBRARY);
    hold.insert("FSHOLD_PATH", held);
    hold.insert("FSHOLD_SWITCH", folder.File("hold"));
    Start(station, "Sonvelazodu", hold);

    const auto message = [&](const QList<XTopWindow>& w) {
        for (int i = 0; i < w.size(); ++i)
            if (w[i].client.size() == QSize(360, 38))
                return i;
        return -1;
    };
    const auto shown = [&](const QList<XTopWindow>& w) {
        return message(w) >= 0 && StackedAt(w, Channel1, screen) >= 0 &&
               !Find(w, Folders, screen).client.isEmpty();
    };
    // The windows once all are shown and stand still, then once the message stands over channel 1.
    Settled(shown, SettleMs);
    const QList<XTopWindow> windows = Settled(
        [&](const QList<XTopWindow>& w) { return shown(w) && message(w) > StackedAt(w, Channel1, screen); });
    QFile::remove(folder.File("hold"));
    ASSERT_TRUE(shown(windows)) << "the progress message, channel 1 or the folders window did not show";
    EXPECT_GT(message(windows), StackedAt(windows, Channel1, screen)) << "the message under channel 1";
}

class MinimisedWindowEndToEndTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (const QString missing = MissingScreenTool(GetParam()); !missing.isEmpty())
            GTEST_SKIP() << qPrintable(missing);
        ASSERT_NO_FATAL_FAILURE(StageStation(folder));
        ASSERT_TRUE(StageSignatureSkin(folder.Path()));
        ASSERT_NO_FATAL_FAILURE(StartScreen({1280, 1024}, folder.Path(), GetParam(), xvfb, windowManager));
        station = {folder.File("Sonvelazodu"), folder.Path(), xvfb->Display(), "trace S11",
                   StationLayout(false)};
    }

    TempFolder folder;
    std::unique_ptr<testing_support::XvfbServer> xvfb;
    std::unique_ptr<WindowManagerSession> windowManager;
    ProgramScreen station;
};

INSTANTIATE_TEST_SUITE_P(Servers, MinimisedWindowEndToEndTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WithWindowManager" : "Bare");
                         });

TEST_P(MinimisedWindowEndToEndTest, ShownAgainFromTheBarItIsNoLongerMinimised)
{
    const QRect place = Outer(FoldersClient);
    // The signature skin's minimise button, 58 pixels in from the right of the caption.
    const QPoint minimize = place.topLeft() + QPoint(place.width() - 58 + 8, 5 + 8);
    const QSize screen(1280, 1024);
    ASSERT_TRUE(station.Session(SignatureSkin, [&](XTestInput& x) {
        const auto framed = [&](const QList<XTopWindow>& w) {
            return Find(w, Folders, screen).outer == place;
        };
        const auto gone = [&](const QList<XTopWindow>& w) {
            return Find(w, Folders, screen).client.isEmpty();
        };
        const auto settled = [&](const std::function<bool(const QList<XTopWindow>&)>& ready) {
            return SettledTopWindows(xvfb->Display(), ready, HoldMs, WaitMs);
        };
        QList<XTopWindow> windows = settled(framed);
        ASSERT_TRUE(framed(windows));
        const QRect bar = Bar(windows, screen).outer;
        QPoint button;
        PollUntil([&] { return !(button = BarButton(x.Screen(), bar, "BFolders")).isNull(); }, WaitMs);
        ASSERT_FALSE(button.isNull());

        x.Click(minimize);
        EXPECT_TRUE(gone(settled(gone)));
        x.Click(button);
        windows = settled(framed);
        ASSERT_TRUE(framed(windows));
        // Not marked minimised for the window system, and one click on the button minimises it again.
        const unsigned long folders = Find(windows, Folders, screen).id;
        EXPECT_TRUE(PollUntil(
            [&] { return !HasWindowState(xvfb->Display(), folders, "_NET_WM_STATE_HIDDEN"); }, WaitMs));
        x.Click(minimize);
        EXPECT_TRUE(gone(settled(gone)));
    }));
}

} // namespace
