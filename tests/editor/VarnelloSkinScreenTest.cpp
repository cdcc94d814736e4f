// Varnello on a private X server wears the station's saved skin as the operator sees it: its menu bar
// shows the skin's menu-bar image (pixels of the screen), which the plain editor does not; in the skin of
// signature colours its File menu keeps the separator before Exit, drawn from the skin's menu items.
#include "TempFolder.h"
#include "XTestInput.h"
#include "XvfbServer.h"
#include "tests/skin/MenuBarOnScreen.h"
#include "tests/skin/SignatureOnScreen.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

namespace {

class VarnelloSkinScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(QDir().mkpath(folder.File("skins")));
        ASSERT_TRUE(QFile::copy(SONVELA_SKIN_PACKAGE, folder.File("skins/Sonvela.skn")));
        xvfb = std::make_unique<testing_support::XvfbServer>(1024, 768);
        ASSERT_TRUE(xvfb->Running()) << qPrintable(xvfb->Error());
        editor = {VARNELLO_PROGRAM, folder.Path(), xvfb->Display(), "trace V2 splash freed"};
    }

    TempFolder folder;
    std::unique_ptr<testing_support::XvfbServer> xvfb;
    ProgramScreen editor;
};

TEST_F(VarnelloSkinScreen, TheMenuBarWearsTheStationsSavedSkin)
{
    ExpectTheMenuBarWearsTheSkin(editor, SONVELA_SKIN_PACKAGE);
}

TEST_F(VarnelloSkinScreen, TheFileMenuKeepsItsSeparatorBeforeExit)
{
    ASSERT_TRUE(StageSignatureSkin(folder.Path()));
    const QSet<QRgb> menuBar = CellColours("menubar.bmp", {1, 2});
    const QSet<QRgb> separator = CellColours("menuitem.bmp", {2});
    int separatorPixels = -1;
    editor.Session(SignatureSkin, [&](XTestInput& x) {
        const QImage screen = ScreenWhen(x, [&](const QImage& s) { return PixelsIn(s, menuBar) >= 200; });
        // The bar's first item, File, starts a few pixels in from the bar's left end.
        QRect bar;
        for (int y = 0; y < screen.height(); ++y)
            for (const auto& [first, last] : RunsAlong(screen, y, 0, screen.width() - 1, menuBar))
                bar |= QRect(QPoint(first, y), QPoint(last, y));
        ASSERT_FALSE(bar.isEmpty());
        x.MoveTo(QPoint(bar.left() + 20, bar.center().y()));
        x.Press(1);
        x.Release(1);
        const QImage open = ScreenWhen(x, [&](const QImage& s) { return PixelsIn(s, separator) >= 20; });
        separatorPixels = PixelsIn(open, separator);
        x.TypeKey("Escape");
    });
    EXPECT_GE(separatorPixels, 20);
}

} // namespace
