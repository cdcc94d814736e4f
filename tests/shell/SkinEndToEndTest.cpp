// The staged skin package on the real station under a private X server, as the operator sees it: with
// the skin saved in the settings the station's windows come up in the skin's frames and the settings
// window's menu bar in the skin's image (pixels of the screen); with no skin saved ("(none)") in their
// plain look. In the skin of signature colours, the controls the skin binds show on the real windows:
// the folders window's pane, the volume bar's face, the CUE player's buttons and channel 1's queue.
#include "PictureSearch.h"
#include "PollUntil.h"
#include "StationEnvironment.h"
#include "StationScreen.h"
#include "StationScreenLayout.h"
#include "TempFolder.h"
#include "WavWriter.h"
#include "XTestInput.h"
#include "XvfbServer.h"
#include "platform_gui/Color.h"
#include "shell/BarGlyphs.h"
#include "tests/skin/MenuBarOnScreen.h"
#include "tests/skin/SignatureOnScreen.h"
#include "tests/skin/SkinPixels.h"

#include <QDir>

#include <gtest/gtest.h>

#include <QProcess>
#include <QThread>

#include <algorithm>
#include <memory>

namespace {

// The staged package's border line colours, active (16, 40, 90) and inactive (90, 98, 112), found
// nowhere else on the station's windows.
const QSet<QRgb> EdgeColours{0x10285A, 0x5A6270};

class SkinEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString missing = MissingScreenTool(false); !missing.isEmpty())
            GTEST_SKIP() << qPrintable(missing);
        ASSERT_NO_FATAL_FAILURE(StageStation(folder));
        ASSERT_TRUE(QDir().mkpath(folder.File("skins")));
        ASSERT_TRUE(QFile::copy(SONVELA_SKIN_PACKAGE, folder.File("skins/Sonvela.skn")));
        xvfb = std::make_unique<testing_support::XvfbServer>(1280, 1024);
        ASSERT_TRUE(xvfb->Running()) << qPrintable(xvfb->Error());
        station = {folder.File("Sonvelazodu"), folder.Path(), xvfb->Display(), "trace S11"};
    }

    TempFolder folder;
    std::unique_ptr<testing_support::XvfbServer> xvfb;
    // The station in its first layout (its windows tiled, so the settings window shows whole).
    ProgramScreen station;
};

TEST_F(SkinEndToEndTest, TheSavedSkinFramesTheWindowsAndNoSkinLeavesThemPlain)
{
    const auto framed = [](const QImage& screen) { return PixelsIn(screen, EdgeColours) > 1000; };
    EXPECT_TRUE(framed(station.With("Sonvela.skn", framed)));
    EXPECT_EQ(PixelsIn(station.With(""), EdgeColours), 0);
}

// The settings window, on screen before the saved skin loads, wears it too once the station is up: its
// menu bar shows the skin's menu-bar image. (Its tabs, buttons and scroll bars are looked at in
// SkinLookStationTest, where each control's own picture can be taken.)
TEST_F(SkinEndToEndTest, TheSettingsWindowsMenuBarWearsTheSkin)
{
    ExpectTheMenuBarWearsTheSkin(station, SONVELA_SKIN_PACKAGE);
}

} // namespace

namespace {

constexpr int TiledChannelLeft = 640;
// A corner of the screen no window covers.
constexpr QPoint OffTheWindows(1277, 1020);

class SignatureSkinOnScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString missing = MissingScreenTool(false); !missing.isEmpty())
            GTEST_SKIP() << qPrintable(missing);
        ASSERT_NO_FATAL_FAILURE(StageStation(folder));
        ASSERT_TRUE(QFile::copy(SONVELA_OPEN_PROGRAM, folder.File("sonvela-open")));
        ASSERT_TRUE(StageSignatureSkin(folder.Path()));
        // The folders window's one page lists them; long enough to stay on channel 1 while the test runs.
        ASSERT_TRUE(QDir().mkpath(folder.File("music")));
        const testing_support::WavFormat format{8000, 1, 8};
        for (const auto& [name, seconds] : {std::pair{"a.wav", 600}, std::pair{"b.wav", 5}})
            ASSERT_TRUE(testing_support::WriteWav(folder.File(QStringLiteral("music/") + name), format,
                                                  seconds * format.sampleRate,
                                                  testing_support::Sine(440, 0.1, format.sampleRate)));
        xvfb = std::make_unique<testing_support::XvfbServer>(1280, 1024);
        ASSERT_TRUE(xvfb->Running()) << qPrintable(xvfb->Error());
        station = {folder.File("Sonvelazodu"), folder.Path(), xvfb->Display(), "trace folders loaded"};
        station.settings = StationLayout(true) + "[Folder0]\r\nname=Music\r\n[FolderDirs0]\r\n" +
                           folder.File("music") + "=\r\n";
    }

    // Enqueues the files on channel 1 from the desktop; true when the client says it delivered them.
    bool Enqueue(const QStringList& files)
    {
        QProcess client;
        client.setProcessEnvironment(StationEnvironment(xvfb->Display(), folder.Path()));
        client.setProcessChannelMode(QProcess::ForwardedChannels);
        client.start(folder.File("sonvela-open"), files);
        return client.waitForFinished(30000) && client.exitStatus() == QProcess::NormalExit &&
               client.exitCode() == 0;
    }

    TempFolder folder;
    std::unique_ptr<testing_support::XvfbServer> xvfb;
    ProgramScreen station;
};

} // namespace

TEST_F(SignatureSkinOnScreenTest, BoundControlsShowTheirCellsOnTheRealWindows)
{
    const QSet<QRgb> pane = CellColours("tabpane.bmp", {1});
    const QSet<QRgb> tabEdges = CellColours("tabs.bmp", {1, 2}, {skinbuilder::CellPart::Edge});
    const QSet<QRgb> checks = CellColours("check.bmp", {1, 2});
    const QSet<QRgb> thumbs = CellColours("thumbhorz.bmp", {2});
    const QSet<QRgb> hotButton = CellColours("button.bmp", {4});
    const QSet<QRgb> channelLeftEdge = CellColours("left.bmp", {1, 2});
    const QSet<QRgb> acrossBars =
        CellColours("horzscroll.bmp", {1, 2, 3, 4}) + CellColours("horzscrollthumb.bmp", {1, 2, 3});
    const QSet<QRgb> plainFace{platform::ToQColor(platform::clBtnFace).rgb() & 0xFFFFFF};
    int panePixels = -1;
    int plainFacePixels = -1;
    bool hotButtonShown = false;
    int channelLeftEdgePixels = -1;
    int acrossBarPixels = -1;
    ASSERT_TRUE(station.Session(SignatureSkin, [&](XTestInput& x) {
        // The folders window's page stands inside the pane, whose skinned border shows round it. The
        // windows take the skin one after another: the settings window's tabs too, before they are looked at.
        const QRect folders = Outer(FoldersClient);
        const QRect settings = Outer(SettingsClient);
        QImage screen = ScreenWhen(x, [&](const QImage& s) {
            return PixelsIn(s, folders, pane) >= 100 && !Bounds(s, settings, tabEdges).isNull();
        });
        panePixels = PixelsIn(screen, folders, pane);

        // The settings window's second page, Sound: its volume and balance bars wear the skin's face.
        const QRect tabs = Bounds(screen, settings, tabEdges);
        ASSERT_FALSE(tabs.isNull());
        // Along a row through the tabs, the edges of neighbouring tabs run into one another.
        QList<QPair<int, int>> edges;
        for (const auto& run :
             RunsAlong(screen, tabs.top() + 6, settings.left(), settings.right(), tabEdges)) {
            if (!edges.isEmpty() && run.first - edges.last().second <= 4)
                edges.last().second = run.second;
            else
                edges.append(run);
        }
        ASSERT_GE(edges.size(), 3);
        x.Click(QPoint((edges[1].second + edges[2].first) / 2, tabs.top() + 8));
        screen = ScreenWhen(x, [&](const QImage& s) { return PixelsIn(s, settings, checks) >= 500; });
        plainFacePixels = PixelsIn(screen, settings, plainFace);

        // The folders page's first file to the CUE player by the page's menu, whose first entry is CUE.
        const QRect page = Bounds(screen, folders, pane);
        const QPoint file = page.topLeft() + QPoint(30, 12);
        x.Click(file);
        x.Click(file, 3);
        const QPoint cue = file + QPoint(30, 12);
        ASSERT_TRUE(PollUntil([&] { return !x.PopupAt(cue).isNull(); })) << "the page's menu did not open";
        x.Click(cue);
        // Its speed buttons stand left of its volume bar, the lower of its two bars; under the mouse
        // they show the skin's face.
        const QRect centre(440, 400, 400, 260);
        screen = ScreenWhen(x, [&](const QImage& s) { return PixelsIn(s, centre, thumbs) >= 100; });
        // The volume bar's thumb ends lowest.
        const int bottom = Bounds(screen, centre, thumbs).bottom();
        const auto lowest = RunsAlong(screen, bottom, centre.left(), centre.right(), thumbs);
        ASSERT_FALSE(lowest.isEmpty());
        const QPoint volume(lowest.first().first, bottom - 6);
        // Each place is entered from off the window: a move from one button to its neighbour may leave
        // the first lit on this server.
        for (int left = volume.x() - 6; left > volume.x() - 330 && !hotButtonShown; left -= 4) {
            x.MoveTo(OffTheWindows);
            x.MoveTo(QPoint(left, volume.y()));
            QThread::msleep(60);
            hotButtonShown = PixelsIn(x.Screen(), QRect(left - 40, volume.y() - 25, 80, 50), hotButton) >= 30;
        }

        // Channel 1's queue, filled while the window is wide, narrows with it when the tiling gives it the
        // right half, without a scroll bar across.
        EXPECT_TRUE(Enqueue({folder.File("music/a.wav"), folder.File("music/b.wav")}));
        QThread::msleep(1000);
        const QImage tile = BarGlyph("BWindowsOrganizationTile").pixmap(16, 16).toImage();
        const std::optional<QPoint> bar = FindPicture(x.Screen(), tile, QRect(0, 0, 1280, 40));
        ASSERT_TRUE(bar.has_value());
        x.Click(*bar + QPoint(8, 8));
        // Below the CUE player, which stays on top.
        const QRect tiledEdge(TiledChannelLeft, 620, 6, 340);
        screen =
            ScreenWhen(x, [&](const QImage& s) { return PixelsIn(s, tiledEdge, channelLeftEdge) >= 1800; });
        channelLeftEdgePixels = PixelsIn(screen, tiledEdge, channelLeftEdge);
        QThread::msleep(500);
        acrossBarPixels = PixelsIn(x.Screen(), QRect(TiledChannelLeft + 6, 0, 634, 1024), acrossBars);
    }));
    EXPECT_GE(panePixels, 100);
    // Only the bars' thumbs keep the system's face (some 200 pixels); a bar face left plain shows thousands.
    EXPECT_LT(plainFacePixels, 1000);
    EXPECT_TRUE(hotButtonShown);
    EXPECT_GE(channelLeftEdgePixels, 1800);
    EXPECT_EQ(acrossBarPixels, 0);
}
