// The skinned caption of the real station under a private X server, driven by real input, on the bare
// server and under a window manager, in the skin of signature colours (each caption button's cell has
// colours of its own): the window menu drawn from the skin with its disabled glyph greyed, the caption
// buttons back up and lighting under the mouse once it closes, a double right click on a lit button
// closing the window; the folders window moved by its caption, maximised beside the windows bar and
// restored through its button, the window menu and a caption double-click, and minimised and brought
// back by its windows-bar button; a lit button going out once the mouse leaves it for the window's list;
// a window clicked, maximised or restored coming to the top; and the window menu's Move and Size.
#include "PictureSearch.h"
#include "PollUntil.h"
#include "ProgramScreen.h"
#include "StationScreen.h"
#include "StationScreenLayout.h"
#include "TempFolder.h"
#include "WindowManagerSession.h"
#include "XTestInput.h"
#include "XvfbServer.h"
#include "platform_gui/MoveSize.h"
#include "shell/BarGlyphs.h"

#include <QDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

const QRect Folders = Outer(FoldersClient);
// Where the folders window's caption buttons and a free spot of its caption stand, for its outer
// rectangle: close, maximise and minimise 22, 40 and 58 pixels in from the right, the window icon at 4.
QPoint CloseButton(const QRect& outer)
{
    return outer.topLeft() + QPoint(outer.width() - 22 + 8, 5 + 8);
}
QPoint MaximizeButton(const QRect& outer)
{
    return outer.topLeft() + QPoint(outer.width() - 40 + 8, 5 + 8);
}
QPoint MinimizeButton(const QRect& outer)
{
    return outer.topLeft() + QPoint(outer.width() - 58 + 8, 5 + 8);
}
QPoint IconButton(const QRect& outer)
{
    return outer.topLeft() + QPoint(4 + 8, 5 + 8);
}
QPoint FreeCaption(const QRect& outer)
{
    return outer.topLeft() + QPoint(300, 12);
}
// A point of the folders window's list of files.
QPoint InTheList(const QRect& outer)
{
    return outer.topLeft() + QPoint(300, 250);
}
QRect ButtonAt(QPoint centre)
{
    return {centre - QPoint(8, 8), QSize(16, 16)};
}
// The windows bar's strip along the top, and the work area below it.
const QRect BarStrip(0, 0, 1280, 29);
const QRect WorkArea(0, 29, 1280, 995);
// Where the folders window may stand: above the settings window, which opens at the bottom left (left
// of channel 1 when it shows); and channel 1.
const QRect FoldersArea(0, 29, 1280, 567);
const QRect FoldersBesideChannel(0, 29, 614, 567);
const QRect ChannelArea(614, 29, 666, 995);
// A corner of the screen no window covers.
constexpr QPoint OffTheWindows(1277, 1020);

QSet<QRgb> Borders()
{
    return CellColours("top.bmp", {1, 2}) + CellColours("left.bmp", {1, 2}) +
           CellColours("right.bmp", {1, 2}) + CellColours("bottom.bmp", {1, 2});
}

// The outer rectangle of the skinned frames inside the area; null when none shows.
QRect FramesIn(const QImage& screen, const QRect& area)
{
    return Bounds(screen, area, Borders());
}

// The cell (1 up, 2 pressed, 3 lit) the caption button shows; 0 when none of its cells shows there.
int CellShown(const QImage& screen, const QString& image, QPoint centre)
{
    int shown = 0;
    for (const int cell : {1, 2, 3})
        if (PixelsIn(screen, ButtonAt(centre), CellColours(image, {cell})) >= 30)
            shown = shown == 0 ? cell : -1;
    return shown;
}

// Two clicks the gap apart (within the double-click time).
void DoubleClick(XTestInput& x, QPoint at, int button, int gapMs = 60)
{
    x.MoveTo(at);
    QThread::msleep(50);
    for (int i = 0; i < 2; ++i) {
        x.Press(button);
        x.Release(button);
        QThread::msleep(static_cast<unsigned long>(gapMs));
    }
}

struct Server {
    bool windowManager;
};

std::string Name(const ::testing::TestParamInfo<Server>& info)
{
    return info.param.windowManager ? "WithWindowManager" : "Bare";
}

class SkinCaptionEndToEndTest : public ::testing::TestWithParam<Server> {
protected:
    void SetUp() override
    {
        if (const QString missing = MissingScreenTool(GetParam().windowManager); !missing.isEmpty())
            GTEST_SKIP() << qPrintable(missing);
        ASSERT_NO_FATAL_FAILURE(StageStation(folder));
        // The station's icon, which the caption's window-icon button shows.
        ASSERT_TRUE(QFile::copy(SONVELAZODU_ICON, folder.File("Sonvelazodu.png")));
        ASSERT_TRUE(StageSignatureSkin(folder.Path()));
        ASSERT_NO_FATAL_FAILURE(
            StartScreen({1280, 1024}, folder.Path(), GetParam().windowManager, xvfb, windowManager));
        station = {folder.File("Sonvelazodu"), folder.Path(), xvfb->Display(), "trace S11",
                   StationLayout(false)};
    }

    // Until the folders window stands framed where the settings put it (a window manager may set it a
    // little aside): its outer rectangle; null when it did not show.
    static QRect FoldersShown(XTestInput& x, const QRect& area = FoldersArea)
    {
        QRect shown;
        PollUntil([&] {
            const QRect now = FramesIn(x.Screen(), area);
            const bool settled = now.size() == Folders.size() && now == shown;
            shown = now;
            QThread::msleep(200);
            return settled;
        });
        return shown.size() == Folders.size() ? shown : QRect();
    }
    // Clicks the window's caption until it shows active (the station may still activate its settings
    // window as it comes up).
    static void Activate(XTestInput& x, const QRect& outer)
    {
        const QRect caption(outer.topLeft(), QSize(outer.width(), 24));
        const auto active = [&](const QImage& s) {
            return PixelsIn(s, caption, CellColours("top.bmp", {1})) >= 1000;
        };
        for (int i = 0; i < 3 && !active(x.Screen()); ++i) {
            x.Click(FreeCaption(outer));
            PollUntil([&] { return active(x.Screen()); }, 2000);
        }
        ASSERT_TRUE(active(x.Screen()));
    }
    // Until the folders window stands framed at the rectangle; where it stands either way.
    static QRect FoldersAt(XTestInput& x, const QRect& outer)
    {
        return FramesIn(ScreenWhen(x, [&](const QImage& s) { return FramesIn(s, FoldersArea) == outer; }),
                        FoldersArea);
    }

    TempFolder folder;
    std::unique_ptr<testing_support::XvfbServer> xvfb;
    std::unique_ptr<WindowManagerSession> windowManager;
    ProgramScreen station;
};

INSTANTIATE_TEST_SUITE_P(Servers, SkinCaptionEndToEndTest, ::testing::Values(Server{false}, Server{true}),
                         Name);

TEST_P(SkinCaptionEndToEndTest, TheWindowMenuAndTheCaptionButtonsAroundIt)
{
    const QSet<QRgb> menuBackground = CellColours("menubackground.bmp", {1});
    const QSet<QRgb> menuItems = CellColours("menuitem.bmp", {1, 2, 3, 4, 5});
    // Channel 1 shows too, right of the folders window.
    station.settings = StationLayout(true);
    ASSERT_TRUE(station.Session(SignatureSkin, [&](XTestInput& x) {
        const QRect folders = FoldersShown(x, FoldersBesideChannel);
        ASSERT_FALSE(folders.isNull());
        // Active once its caption is clicked, it lights its buttons under the mouse.
        Activate(x, folders);
        x.MoveTo(OffTheWindows);
        x.MoveTo(CloseButton(folders));
        ScreenWhen(x, [&](const QImage& s) { return CellShown(s, "close.bmp", CloseButton(folders)) == 3; });
        EXPECT_EQ(CellShown(x.Screen(), "close.bmp", CloseButton(folders)), 3);

        // A right click on a caption button lights it and opens the window menu there, drawn from the
        // skin's menu images.
        x.Click(MinimizeButton(folders), 3);
        QRect where;
        QImage menu;
        PollUntil([&] {
            menu = x.PopupAt(MinimizeButton(folders) + QPoint(4, 4), &where);
            return PixelsIn(menu, menuBackground) >= 100;
        });
        ASSERT_GE(PixelsIn(menu, menuBackground), 100);
        // A pixel off the point, so a second click there falls beside it.
        EXPECT_EQ(where.topLeft(), MinimizeButton(folders) + QPoint(1, 1));
        const QImage lit = ScreenWhen(
            x, [&](const QImage& s) { return CellShown(s, "min.bmp", MinimizeButton(folders)) == 3; });
        EXPECT_EQ(CellShown(lit, "min.bmp", MinimizeButton(folders)), 3);
        // The glyphs stand in the items' left column: the enabled Minimize, Maximize and Close show
        // theirs in black; the disabled Restore above them a grey one, with no black at all.
        QList<int> blackRows;
        for (int y = 0; y < menu.height(); ++y)
            if (PixelsIn(menu, QRect(0, y, 32, 1), {0x000000}) > 0)
                blackRows.append(y);
        ASSERT_FALSE(blackRows.isEmpty());
        const int minimizeTop = blackRows.first();
        int maximizeTop = minimizeTop;
        for (const int y : blackRows)
            if (maximizeTop == minimizeTop && y > minimizeTop + 4)
                maximizeTop = y;
        const int item = maximizeTop - minimizeTop;
        ASSERT_GE(item, 12);
        // Restore is three items above Minimize; the first black row lies two items below it.
        const QRect restore(0, minimizeTop - 3 * item - 2, 32, item);
        ASSERT_GE(restore.top(), 0);
        int greyGlyph = 0;
        for (int y = restore.top(); y <= restore.bottom(); ++y)
            for (int px = restore.left(); px <= restore.right(); ++px) {
                const QRgb pixel = menu.pixel(px, y) & 0xFFFFFF;
                greyGlyph += !menuItems.contains(pixel) && !menuBackground.contains(pixel) && pixel != 0;
            }
        EXPECT_GE(greyGlyph, 5) << "the disabled Restore shows its glyph";
        EXPECT_EQ(PixelsIn(menu, QRect(0, 0, 32, minimizeTop - 2 * item), {0x000000}), 0);

        // Closed, the button is up and unlit, and the others light under the mouse.
        x.TypeKey("Escape");
        ASSERT_TRUE(PollUntil([&] { return x.PopupAt(where.center()).isNull(); }));
        x.MoveTo(OffTheWindows);
        QImage screen = ScreenWhen(
            x, [&](const QImage& s) { return CellShown(s, "min.bmp", MinimizeButton(folders)) == 1; });
        EXPECT_EQ(CellShown(screen, "min.bmp", MinimizeButton(folders)), 1);
        x.MoveTo(CloseButton(folders));
        screen = ScreenWhen(
            x, [&](const QImage& s) { return CellShown(s, "close.bmp", CloseButton(folders)) == 3; });
        EXPECT_EQ(CellShown(screen, "close.bmp", CloseButton(folders)), 3);

        // The window icon opens the menu on release; once it closes, the buttons light under the mouse
        // again.
        x.Click(IconButton(folders));
        EXPECT_TRUE(PollUntil([&] { return !x.PopupAt(IconButton(folders) + QPoint(4, 4)).isNull(); }));
        x.TypeKey("Escape");
        ASSERT_TRUE(PollUntil([&] { return x.PopupAt(IconButton(folders) + QPoint(4, 4)).isNull(); }));
        x.MoveTo(OffTheWindows);
        x.MoveTo(MaximizeButton(folders));
        screen = ScreenWhen(
            x, [&](const QImage& s) { return CellShown(s, "max.bmp", MaximizeButton(folders)) == 3; });
        EXPECT_EQ(CellShown(screen, "max.bmp", MaximizeButton(folders)), 3);

        // A double right click on the lit close button closes the window, slow (the menu the first click
        // opened takes the second) on channel 1, quick (the second comes as a double click, before the
        // menu is up) on the folders window.
        const QRect channel = FramesIn(x.Screen(), ChannelArea);
        ASSERT_EQ(channel.size(), Outer(ChannelClient).size());
        const struct {
            QRect window;
            QRect area;
            int gapMs;
        } closes[] = {{channel, ChannelArea, 250}, {folders, FoldersBesideChannel, 20}};
        for (const auto& c : closes) {
            Activate(x, c.window);
            x.MoveTo(CloseButton(c.window));
            DoubleClick(x, CloseButton(c.window), 3, c.gapMs);
            screen = ScreenWhen(x, [&](const QImage& s) { return FramesIn(s, c.area).isNull(); });
            EXPECT_TRUE(FramesIn(screen, c.area).isNull()) << c.gapMs << " ms apart";
            EXPECT_TRUE(x.PopupAt(CloseButton(c.window) + QPoint(4, 4)).isNull()) << c.gapMs << " ms apart";
        }
    }));
}

TEST_P(SkinCaptionEndToEndTest, TheCaptionMovesMaximisesMinimisesAndRestoresTheWindow)
{
    ASSERT_TRUE(station.Session(SignatureSkin, [&](XTestInput& x) {
        const QRect folders = FoldersShown(x);
        ASSERT_FALSE(folders.isNull());
        const auto maximised = [&](const QImage& s) { return FramesIn(s, WorkArea) == WorkArea; };
        // Maximised, the window fills the work area: nothing of it shows under the windows bar.
        const auto expectMaximised = [&](const char* road) {
            const QImage screen = ScreenWhen(x, maximised);
            EXPECT_EQ(FramesIn(screen, WorkArea), WorkArea) << road;
            EXPECT_EQ(PixelsIn(screen, BarStrip, Borders()), 0) << road;
        };
        const auto expectRestored = [&](const char* road) {
            EXPECT_EQ(FoldersAt(x, folders), folders) << road;
        };

        // Dragged by its caption, the window follows the mouse; dragged back, it stands where it stood.
        x.Drag(FreeCaption(folders), QPoint(40, 10));
        EXPECT_EQ(FoldersAt(x, folders.translated(40, 10)), folders.translated(40, 10));
        x.Drag(FreeCaption(folders.translated(40, 10)), QPoint(-40, -10));
        expectRestored("dragged back");

        // The maximise button, and again to restore.
        x.Click(MaximizeButton(folders));
        expectMaximised("button");
        x.Click(MaximizeButton(WorkArea));
        expectRestored("button");

        // The window menu's Maximize and Restore, chosen by their keys.
        x.Click(FreeCaption(folders), 3);
        ASSERT_TRUE(PollUntil([&] { return !x.PopupAt(FreeCaption(folders) + QPoint(4, 4)).isNull(); }));
        x.TypeKey("x");
        expectMaximised("menu");
        x.Click(FreeCaption(WorkArea), 3);
        ASSERT_TRUE(PollUntil([&] { return !x.PopupAt(FreeCaption(WorkArea) + QPoint(4, 4)).isNull(); }));
        x.TypeKey("r");
        expectRestored("menu");

        // A caption double-click, and another.
        DoubleClick(x, FreeCaption(folders), 1);
        expectMaximised("double-click");
        DoubleClick(x, FreeCaption(WorkArea), 1);
        expectRestored("double-click");

        // Minimised, it is gone from the screen until its windows-bar button brings it back.
        x.Click(MinimizeButton(folders));
        const QImage gone = ScreenWhen(x, [&](const QImage& s) { return FramesIn(s, FoldersArea).isNull(); });
        EXPECT_TRUE(FramesIn(gone, FoldersArea).isNull());
        const std::optional<QPoint> button =
            FindPicture(gone, BarGlyph("BFolders").pixmap(16, 16).toImage(), BarStrip);
        ASSERT_TRUE(button.has_value());
        x.Click(*button + QPoint(8, 8));
        expectRestored("windows-bar button");
    }));
}

// A lit caption button goes out once the mouse has left it, also straight into the window's list, which
// follows the mouse itself: the window sees no move or leave of its own then.
TEST_P(SkinCaptionEndToEndTest, ALitCaptionButtonGoesOutOnceTheMouseIsInTheList)
{
    ASSERT_TRUE(station.Session(SignatureSkin, [&](XTestInput& x) {
        const QRect folders = FoldersShown(x);
        ASSERT_FALSE(folders.isNull());
        Activate(x, folders);
        x.MoveTo(CloseButton(folders));
        QImage screen = ScreenWhen(
            x, [&](const QImage& s) { return CellShown(s, "close.bmp", CloseButton(folders)) == 3; });
        ASSERT_EQ(CellShown(screen, "close.bmp", CloseButton(folders)), 3);
        x.MoveTo(InTheList(folders));
        screen = ScreenWhen(
            x, [&](const QImage& s) { return CellShown(s, "close.bmp", CloseButton(folders)) == 1; });
        EXPECT_EQ(CellShown(screen, "close.bmp", CloseButton(folders)), 1);
    }));
}

// A window clicked, maximised or restored comes to the top, as a window manager brings it: the folders
// window moved half over channel 1 by its caption shows its caption buttons there, channel 1 clicked
// covers them again, and the folders window maximised from its window menu and restored shows them.
TEST_P(SkinCaptionEndToEndTest, AWindowClickedMaximisedOrRestoredComesToTheTop)
{
    // Under openbox the folders window pressed on its caption stays under channel 1 all the same: its
    // stacking is the manager's, and not settled here yet.
    if (GetParam().windowManager)
        GTEST_SKIP() << "the window manager stacks the windows";
    station.settings = StationLayout(true);
    ASSERT_TRUE(station.Session(SignatureSkin, [&](XTestInput& x) {
        const QRect folders = FoldersShown(x, FoldersBesideChannel);
        ASSERT_FALSE(folders.isNull());
        const QRect channel = FramesIn(x.Screen(), ChannelArea);
        ASSERT_EQ(channel.size(), Outer(ChannelClient).size());
        const auto shows = [&](const QRect& outer) {
            return [outer](const QImage& s) { return CellShown(s, "close.bmp", CloseButton(outer)) != 0; };
        };
        const auto expectShows = [&](const QRect& outer, bool shown, const char* road) {
            const QImage screen = ScreenWhen(x, [&](const QImage& s) { return shows(outer)(s) == shown; });
            EXPECT_EQ(shows(outer)(screen), shown) << road;
        };

        // Channel 1 clicked first, so it stands over the folders window.
        x.Click(FreeCaption(channel));
        const QRect over = folders.translated(200, 0);
        x.Drag(FreeCaption(folders), over.topLeft() - folders.topLeft());
        expectShows(over, true, "pressed on its caption");
        x.Click(FreeCaption(channel));
        expectShows(over, false, "channel 1 clicked");

        // Maximised from its window menu, opened where its caption shows left of channel 1.
        const QPoint caption = over.topLeft() + QPoint(100, 12);
        x.Click(caption, 3);
        ASSERT_TRUE(PollUntil([&] { return !x.PopupAt(caption + QPoint(4, 4)).isNull(); }));
        x.TypeKey("x");
        expectShows(WorkArea, true, "maximised");
        x.Click(MaximizeButton(WorkArea));
        expectShows(over, true, "restored");
    }));
}

// The window menu's Move and Size, done by the program with or without a window manager: the arrow keys
// move the window, or size it by its right and bottom edges, a step a press, and so does the mouse;
// Enter or a click keeps the new place, Escape puts the window back.
TEST_P(SkinCaptionEndToEndTest, TheWindowMenusMoveAndSizeFollowTheKeysAndTheMouse)
{
    constexpr int step = platform::MoveSizeStep;
    enum class End { Enter, Click, Escape };
    struct Case {
        const char* what;
        const char* item;
        std::vector<const char*> keys;
        QPoint mouse;
        End end;
        QPoint moved;
        // Wider and higher by.
        QPoint grown;
    };
    // Each case starts where the one before left the window.
    const Case cases[] = {
        {"moved by the keys",
         "m",
         {"Right", "Right", "Right", "Down", "Down"},
         {},
         End::Enter,
         {3 * step, 2 * step},
         {}},
        {"moved back by the mouse", "m", {}, {-3 * step, -2 * step}, End::Click, {}, {}},
        {"moved and put back", "m", {"Right", "Down"}, {}, End::Escape, {}, {}},
        {"sized by the keys",
         "s",
         {"Right", "Right", "Down", "Down", "Down"},
         {},
         End::Enter,
         {},
         {2 * step, 3 * step}},
        {"sized back by the mouse", "s", {}, {-2 * step, -3 * step}, End::Click, {}, {}},
    };
    ASSERT_TRUE(station.Session(SignatureSkin, [&](XTestInput& x) {
        const QRect folders = FoldersShown(x);
        ASSERT_FALSE(folders.isNull());
        QRect at = folders;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Chosen by its key in the window menu; it runs once it holds the pointer.
            const QPoint from = FreeCaption(at);
            x.Click(from, 3);
            ASSERT_TRUE(PollUntil([&] { return !x.PopupAt(from + QPoint(4, 4)).isNull(); }));
            x.TypeKey(c.item);
            // The menu holds the pointer until it closes: only a hold after it is the move's. Keys
            // typed before the move holds them go to the closing menu.
            ASSERT_TRUE(
                PollUntil([&] { return x.PopupAt(from + QPoint(4, 4)).isNull() && !x.PointerGrabbable(); }));
            for (const char* key : c.keys)
                x.TypeKey(key);
            for (int part = 1; part <= 4 && !c.mouse.isNull(); ++part) {
                x.MoveTo(from + c.mouse * part / 4);
                QThread::msleep(30);
            }
            if (c.end == End::Click)
                x.Click(from + c.mouse);
            else
                x.TypeKey(c.end == End::Enter ? "Return" : "Escape");
            const QRect expected(folders.topLeft() + c.moved,
                                 folders.size() + QSize(c.grown.x(), c.grown.y()));
            at = FoldersAt(x, expected);
            EXPECT_EQ(at, expected);
            EXPECT_TRUE(PollUntil([&] { return x.PointerGrabbable(); })) << "the pointer is free again";
        }
    }));
}

} // namespace
