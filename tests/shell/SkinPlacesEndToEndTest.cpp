// The real station under a private X server at the screen sizes a station PC has, with and without a
// window manager, read window by window: with the staged skin each window stands at its place (its
// tile, or its saved place), inside the screen and beside the windows bar; the about box keeps its
// picture's client area under the frame and opens centred; the exit question stays widened to its
// title.
#include "FileBytes.h"
#include "PollUntil.h"
#include "StationEnvironment.h"
#include "StationScreen.h"
#include "StationScreenCase.h"
#include "TempFolder.h"
#include "WindowManagerSession.h"
#include "XTestInput.h"
#include "XTopWindows.h"
#include "XvfbServer.h"
#include "shell/WindowsBar.h"

#include <QDir>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace {

constexpr int WaitMs = 30000;
// How long the windows stand still before they count as placed where the test cannot know their place.
constexpr int SettleMs = 1000;
// The staged package's frame: borders 5, caption 26.
const QMargins SkinFrame(5, 26, 5, 5);
const QStringList LaidOut{Folders, Combinations, Channel1};
// Saved places that fit both screen sizes, none over another, as the skin frames them.
const std::pair<QString, QRect> Saved[] = {{Folders, QRect(40, 60, 500, 400)},
                                           {Combinations, QRect(40, 500, 300, 200)},
                                           {Settings, QRect(350, 500, 260, 200)},
                                           {Channel1, QRect(620, 60, 400, 600)}};

// Settings of a later start with the windows at the places (outer rectangles as the skin frames them):
// each window's outer corner and its client size under the skin's frame. The settings window's place is
// in the section the saved skin opens.
QString SavedPlaces(const std::pair<QString, QRect> (&places)[4])
{
    const auto keys = [](const QRect& place) {
        const QSize client = place.size().shrunkBy(SkinFrame);
        return QString("left=%1\r\ntop=%2\r\nwidth=%3\r\nheight=%4\r\nvisible=1\r\n")
            .arg(place.left())
            .arg(place.top())
            .arg(client.width())
            .arg(client.height());
    };
    const std::pair<QString, const char*> sections[] = {
        {Folders, "folders"}, {Combinations, "combinations"}, {Channel1, "channel1"}};
    QString settings = "firstinstall=0\r\nmainwindow=1\r\n";
    for (const auto& [title, place] : places)
        if (title == Settings)
            settings += keys(place);
    for (const auto& [title, place] : places)
        for (const auto& [windowTitle, section] : sections)
            if (title == windowTitle)
                settings += QString("[%1]\r\n").arg(section) + keys(place);
    return settings;
}

class SkinPlacesEndToEndTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    void SetUp() override
    {
        if (const QString missing = MissingScreenTool(GetParam().windowManager); !missing.isEmpty())
            GTEST_SKIP() << qPrintable(missing);
        ASSERT_NO_FATAL_FAILURE(StageStation(folder));
        ASSERT_TRUE(QDir().mkpath(folder.File("skins")));
        ASSERT_TRUE(QFile::copy(SONVELA_SKIN_PACKAGE, folder.File("skins/Sonvela.skn")));
        ASSERT_NO_FATAL_FAILURE(
            StartScreen(GetParam().size, folder.Path(), GetParam().windowManager, xvfb, windowManager));
    }

    void TearDown() override
    {
        Stop();
        windowManager.reset();
    }

    // Starts the station with the skin saved ("" for none) and the settings after it; waits until its
    // windows are shown and, with a skin, framed, and they have stood still for a while (bounded).
    QList<XTopWindow> Start(const QString& skin, const QString& settings = {})
    {
        EXPECT_TRUE(WriteBytes(folder.File("Sonvelazodu.ini"),
                               ("[main]\r\nskin=" + skin + "\r\n" + settings).toUtf8()));
        QProcessEnvironment environment = StationEnvironment(xvfb->Display(), folder.Path());
        // The boxes show, as they do for an operator.
        environment.remove("SONVELA_TEST_RECORD");
        station.setProcessEnvironment(environment);
        station.setProcessChannelMode(QProcess::ForwardedChannels);
        station.start(folder.File("Sonvelazodu"), {});
        EXPECT_TRUE(station.waitForStarted());
        const auto shown = [&](const QList<XTopWindow>& windows) {
            for (const QString& title : LaidOut) {
                const XTopWindow window = TopWindowStarting(windows, title);
                if (window.client.isEmpty())
                    return false;
                // A skinned window wears no manager's frame.
                if (!skin.isEmpty() && window.client != window.outer)
                    return false;
            }
            return true;
        };
        const QList<XTopWindow> windows = SettledTopWindows(xvfb->Display(), shown, SettleMs, WaitMs);
        EXPECT_TRUE(shown(windows));
        return windows;
    }

    void Stop()
    {
        if (station.state() == QProcess::NotRunning)
            return;
        station.kill();
        station.waitForFinished(WaitMs);
    }

    QRect ScreenRect() const { return QRect(QPoint(0, 0), GetParam().size); }

    // The first start's layout: the folders window is the main window, the bar along the top.
    WindowRects Tiles() const { return TileLayout(GetParam().size, 1, QSize(GetParam().size.width(), 28)); }

    // Polls until each window stands at its place (bounded); the windows as they stand then.
    QList<XTopWindow> WhenAt(const std::pair<QString, QRect> (&places)[4])
    {
        QList<XTopWindow> windows;
        PollUntil(
            [&] {
                windows = TopWindows(xvfb->Display());
                return std::all_of(std::begin(places), std::end(places), [&](const auto& place) {
                    return Find(windows, place.first, GetParam().size).outer == place.second;
                });
            },
            WaitMs);
        return windows;
    }

    // A click on the settings window, which has answered it before the next.
    static void ClickAndWait(XTestInput& x, QPoint at)
    {
        x.Click(at);
        QThread::msleep(300);
    }

    // Loads the staged skin as an operator does in the plain settings window: its skins page, reached
    // through the tabs from the first, then the list's entry and the button right of it.
    void LoadSkin(const QList<XTopWindow>& plain)
    {
        XTestInput x(xvfb->Display());
        const QRect settings = SettingsWindow(plain, GetParam().size).client;
        ClickAndWait(x, settings.topLeft() + QPoint(23, 33));
        for (int i = 0; i < 4; ++i) {
            x.TypeKey("Right");
            QThread::msleep(200);
        }
        ClickAndWait(x, settings.topLeft() + QPoint(60, 86));
        ClickAndWait(x, QPoint(settings.right() - 62, settings.top() + 77));
    }

    // Takes the skin off with "(none)", the list's first entry, in the skinned settings window on its
    // skins page.
    void LoadNone(const QList<XTopWindow>& skinned)
    {
        XTestInput x(xvfb->Display());
        const QRect framed = SettingsWindow(skinned, GetParam().size).outer.marginsRemoved(SkinFrame);
        ClickAndWait(x, framed.topLeft() + QPoint(50, 72));
        ClickAndWait(x, QPoint(framed.right() - 62, framed.top() + 76));
    }

    // Waits for a window whose title starts with the text that was not shown before, and until the windows
    // stood still for a while after its own layout passes; null rectangles when none came.
    XTopWindow NewWindow(const QString& title, const QList<XTopWindow>& before)
    {
        const auto found = [&](const QList<XTopWindow>& windows) {
            XTopWindow last;
            for (const XTopWindow& window : windows)
                if (window.title.startsWith(title) &&
                    std::none_of(before.begin(), before.end(),
                                 [&](const XTopWindow& shown) { return shown.id == window.id; }))
                    last = window;
            return last;
        };
        return found(SettledTopWindows(
            xvfb->Display(),
            [&](const QList<XTopWindow>& windows) { return !found(windows).client.isEmpty(); }, SettleMs,
            WaitMs));
    }

    TempFolder folder;
    std::unique_ptr<testing_support::XvfbServer> xvfb;
    std::unique_ptr<WindowManagerSession> windowManager;
    QProcess station;
};

// With the skin saved, the windows come up where they stand without the skin once the skin, read on a
// worker, has framed them: in their tiles at a first start, and at their saved places (outer corner and
// client size, as the operator left them skinned) later. Each inside the screen and beside the windows
// bar, none over another's caption.
TEST_P(SkinPlacesEndToEndTest, EachWindowStandsAtItsPlaceInsideTheScreenBesideTheBar)
{
    const QSize screen = GetParam().size;
    const WindowRects tiles = Tiles();
    const std::pair<QString, QRect> tiled[] = {
        {Folders, tiles.Main}, {Combinations, tiles.A}, {Settings, tiles.B}, {Channel1, tiles.Channel1}};
    const QString savedSettings = SavedPlaces(Saved);
    struct Case {
        const char* what;
        QString settings;
        const std::pair<QString, QRect> (&places)[4];
    };
    const Case cases[] = {{"a first start: the tiles", "", tiled},
                          {"a later start: the saved places", savedSettings, Saved}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start("Sonvela.skn", c.settings);
        const QList<XTopWindow> skinned = WhenAt(c.places);
        const XTopWindow bar = Bar(skinned, screen);
        ASSERT_FALSE(bar.outer.isEmpty());
        for (const auto& [title, place] : c.places) {
            SCOPED_TRACE(qPrintable(title));
            const QRect outer = Find(skinned, title, screen).outer;
            EXPECT_EQ(outer, place);
            EXPECT_TRUE(ScreenRect().contains(outer)) << outer.right() << "," << outer.bottom();
            // Beside the bar: clear of its thickness along the top (the tile's top row stands under the
            // bar's last row, which is a pixel in from the edge).
            EXPECT_TRUE(ScreenRect().adjusted(0, bar.outer.height(), 0, 0).contains(outer));
        }
        Stop();
    }
}

// The about box keeps its picture's client area under the frame and opens centred on the screen's work
// area, as it does without the skin. Help, About from the settings window's menu bar: its first menu
// opened with the mouse, then the keys over to Help and up to its last item.
TEST_P(SkinPlacesEndToEndTest, TheAboutBoxKeepsItsPictureUnderTheFrameAndOpensCentred)
{
    const auto opened = [&](const QString& skin) {
        const QList<XTopWindow> windows = Start(skin);
        const XTopWindow settings = SettingsWindow(windows, GetParam().size);
        EXPECT_FALSE(settings.client.isEmpty());
        const QMargins frame = skin.isEmpty() ? QMargins() : SkinFrame;
        XTestInput x(xvfb->Display());
        const QPoint file = settings.client.topLeft() + QPoint(frame.left() + 12, frame.top() + 9);
        x.MoveTo(file);
        x.ClickInOneBatch(1);
        // The keys go to the menu once it is open, below the bar.
        EXPECT_TRUE(PollUntil([&] { return !x.PopupAt(file + QPoint(4, 24)).isNull(); }, WaitMs))
            << "the first menu did not open";
        for (const char* key : {"Right", "Right", "Up", "Return"}) {
            x.TypeKey(key);
            QThread::msleep(200);
        }
        const XTopWindow about = NewWindow("About of", windows);
        // A window manager keeps the windows bar's strip out of the work area.
        const QRect bar = Bar(windows, GetParam().size).outer;
        const QRect area =
            GetParam().windowManager ? ScreenRect().adjusted(0, bar.bottom() + 1, 0, 0) : ScreenRect();
        Stop();
        return std::pair{about, about.outer.center() - area.center()};
    };
    const auto [plain, plainOffset] = opened("");
    const auto [skinned, skinnedOffset] = opened("Sonvela.skn");
    // The picture is 320 x 160; the skin's frame comes on top of it.
    EXPECT_EQ(plain.client.size(), QSize(320, 160));
    EXPECT_EQ(skinned.client.size(), QSize(320, 160).grownBy(SkinFrame));
    EXPECT_LE(skinnedOffset.manhattanLength(), 1) << skinnedOffset.x() << "," << skinnedOffset.y();
    // A window manager's frame is not known at the first showing: the plain box is centred by its client.
    EXPECT_LE(plainOffset.manhattanLength(), GetParam().windowManager ? 12 : 1)
        << plainOffset.x() << "," << plainOffset.y();
}

// The exit question, asked over the settings window, is still widened to show its whole title once its
// own layout passes ran (its plain width is too narrow for it), its borders on top, and opens centred over
// the settings window, bare and under a window manager. The plain box is placed by Qt's guess of a window
// manager's frame (10 x 40 px where it sees none).
TEST_P(SkinPlacesEndToEndTest, TheExitQuestionStaysWidenedToItsTitleAndCentred)
{
    const auto asked = [&](const QString& skin) {
        const QList<XTopWindow> windows = Start(skin);
        const XTopWindow settings = SettingsWindow(windows, GetParam().size);
        EXPECT_TRUE(AskToClose(xvfb->Display(), settings));
        const XTopWindow box = NewWindow(Settings, windows);
        QThread::msleep(1000);
        EXPECT_EQ(NewWindow(Settings, windows).outer, box.outer);
        Stop();
        return std::pair{box.outer.center() - settings.outer.center(), box.client.width()};
    };
    const auto [plainOffset, plainWidth] = asked("");
    const auto [skinnedOffset, skinnedWidth] = asked("Sonvela.skn");
    ASSERT_GT(plainWidth, 0);
    EXPECT_GT(skinnedWidth, plainWidth + SkinFrame.left() + SkinFrame.right());
    EXPECT_LE(skinnedOffset.manhattanLength(), 2) << skinnedOffset.x() << "," << skinnedOffset.y();
    EXPECT_LE(plainOffset.manhattanLength(), 10 + 40 + 2) << plainOffset.x() << "," << plainOffset.y();
}

// Load skin, then "(none)", on the settings window's skins page with the mouse and keys as an operator
// uses them: each window keeps its outer corner and its client area under the skin's frame (a tiled one
// its whole tile), inside the screen and beside the bar; "(none)" gives each its plain place back.
TEST_P(SkinPlacesEndToEndTest, LoadSkinAndNoneKeepEachWindowsPlace)
{
    const WindowRects tiles = Tiles();
    const std::pair<QString, QRect> tiled[] = {
        {Folders, tiles.Main}, {Combinations, tiles.A}, {Settings, tiles.B}, {Channel1, tiles.Channel1}};
    struct Case {
        const char* what;
        QString settings;
        const std::pair<QString, QRect> (&skinnedPlaces)[4];
    };
    const Case cases[] = {{"the first start's tiles", "", tiled},
                          {"saved places", SavedPlaces(Saved), Saved}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<XTopWindow> plain = Start("", c.settings);
        std::pair<QString, QRect> plainPlaces[4];
        for (int i = 0; i < 4; ++i)
            plainPlaces[i] = {c.skinnedPlaces[i].first,
                              Find(plain, c.skinnedPlaces[i].first, GetParam().size).outer};
        LoadSkin(plain);
        const QList<XTopWindow> skinned = WhenAt(c.skinnedPlaces);
        const QRect bar = Bar(skinned, GetParam().size).outer;
        for (const auto& [title, place] : c.skinnedPlaces) {
            SCOPED_TRACE(qPrintable(title));
            const QRect outer = Find(skinned, title, GetParam().size).outer;
            EXPECT_EQ(outer, place);
            EXPECT_TRUE(ScreenRect().adjusted(0, bar.height(), 0, 0).contains(outer));
        }

        LoadNone(skinned);
        const QList<XTopWindow> given = WhenAt(plainPlaces);
        for (const auto& [title, place] : plainPlaces) {
            SCOPED_TRACE(qPrintable(title));
            EXPECT_EQ(Find(given, title, GetParam().size).outer, place);
        }
        Stop();
    }
}

// A tile the operator moves under a window manager is the operator's place from then on, however soon
// after the start: the skin keeps the window's outer corner and client size, and "(none)" gives it back
// there, not at its tile.
TEST_P(SkinPlacesEndToEndTest, ATileTheOperatorMovedKeepsItsPlaceThroughLoadSkinAndNone)
{
    if (!GetParam().windowManager)
        GTEST_SKIP() << "with no window manager a plain window has no caption to drag";
    const QList<XTopWindow> plain = Start("");
    const XTopWindow folders = Find(plain, Folders, GetParam().size);
    // By the manager's caption, above the client, to the right: clear of the windows under it.
    const QPoint by(60, 0);
    XTestInput x(xvfb->Display());
    x.Drag(QPoint(folders.client.left() + 80, (folders.outer.top() + folders.client.top()) / 2), by);
    const QRect moved = folders.outer.translated(by);
    // Where the windows stand once they stood still a while: a hold on the tile would have put it back.
    const auto settled = [&](const std::function<bool(const XTopWindow&)>& foldersReady) {
        return SettledTopWindows(
            xvfb->Display(),
            [&](const QList<XTopWindow>& windows) {
                return foldersReady(Find(windows, Folders, GetParam().size));
            },
            SettleMs, WaitMs);
    };
    EXPECT_EQ(Find(settled([&](const XTopWindow& window) { return window.outer == moved; }), Folders,
                   GetParam().size)
                  .outer,
              moved);

    LoadSkin(plain);
    const QList<XTopWindow> skinned = settled(
        [](const XTopWindow& window) { return !window.client.isEmpty() && window.client == window.outer; });
    // The client keeps its size under the skin's frame, the outer corner its place, inside the work area
    // beside the bar (which stands a pixel in from the screen's edge).
    QRect kept(moved.topLeft(), folders.client.size().grownBy(SkinFrame));
    kept.moveTop(std::max(kept.top(), Bar(skinned, GetParam().size).outer.bottom() + 1));
    EXPECT_EQ(Find(skinned, Folders, GetParam().size).outer, kept);

    LoadNone(skinned);
    const QList<XTopWindow> given =
        settled([](const XTopWindow& window) { return window.client != window.outer; });
    EXPECT_EQ(Find(given, Folders, GetParam().size).outer, moved);
}

INSTANTIATE_TEST_SUITE_P(Screens, SkinPlacesEndToEndTest,
                         ::testing::Values(ScreenCase{{1280, 1024}, false}, ScreenCase{{1024, 768}, false},
                                           ScreenCase{{1280, 1024}, true}, ScreenCase{{1024, 768}, true}),
                         Name);

} // namespace
