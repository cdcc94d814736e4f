// Packages a hostile packer could make within every cap of the reader, loaded on a shown window: each
// leaves a window that fits a screen and paints, with images bounded as the caption uses them, and a
// line in the log where the skin is not used as it asks. Their numbers are kept to what a screen can
// use, while the offsets real skins write, negative ones too, stay as written.
#include "LogLines.h"
#include "SkinKit.h"
#include "platform_gui/WindowFrame.h"
#include "skin/WindowSkinner.h"
#include "skin/core/SkinBounds.h"
#include "skin/core/SkinDescriptionReader.h"
#include "skinbuilder/HostileSkins.h"

#include <QMessageBox>
#include <QScreen>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace skinbuilder;

TEST(HostileSkins, EachLeavesAWindowThatFitsTheScreenAndPaints)
{
    struct Case {
        const char* what;
        QByteArray package;
        int plainShapeLines;
    };
    const Case cases[] = {
        {"borders of shifted one-pixel stripes", StripedBordersPackage({128, 200}), 1},
        {"borders of 1024 pixels", LargeBordersPackage(1024), 0},
        {"thirty caption buttons sharing one 1024-pixel image", SharedCaptionButtonsPackage(30, 1024), 0},
        {"numbers at the ends of int", ExtremeNumbersFixture().Package(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogLines log;
        SkinKit kit;
        PlainWindow window;
        SkinKit::ShowActive(&window);
        kit.Load(kit.WriteBytes(c.package, "hostile.skn"));
        const TWndSkinForm* skinner = SkinKit::SkinnerOf(&window);
        ASSERT_NE(skinner, nullptr);
        const FrameMetrics& frame = skinner->Frame();
        EXPECT_LE(frame.Caption, MaxCaptionHeight);
        EXPECT_LE(std::max({frame.Left, frame.Right, frame.Bottom}), MaxBorderWidth);
        EXPECT_EQ(platform::ClientSize(&window), QSize(300, 200));
        EXPECT_FALSE(window.grab().isNull());
        for (const TWndSkinForm::CaptionButton& button : skinner->Buttons()) {
            if (button.Shown) {
                EXPECT_LE(button.Rect.height(), frame.Caption);
            }
        }
        // One image for the buttons that share one, each no taller than a caption.
        QSet<qint64> images;
        for (const TDataSkinSysButton& button : kit.data->Description().SysButtons) {
            EXPECT_LE(button.Image.height(), MaxCaptionHeight);
            if (!button.Image.isNull())
                images.insert(button.Image.cacheKey());
        }
        EXPECT_LE(images.size(), 4);
        EXPECT_EQ(log.Count("hostile.skn"), c.plainShapeLines);
    }
}

TEST(HostileSkins, NumbersAreKeptToWhatAScreenCanUse)
{
    SkinFixture real = StandardFixture();
    real.SetKey("Personality", "TextShift", "-6");
    real.SetKey("Personality", "TextShiftVert", "-3");
    real.SetKey("ButtonClose", "Ycoord", "-2");
    const TSkinDescription extreme = *LoadSkinDescription(ExtremeNumbersFixture().Package()).description;
    const TSkinDescription written = *LoadSkinDescription(real.Package()).description;
    struct Case {
        const char* what;
        std::function<int(const TSkinDescription&)> field;
        int extreme;
        int written;
    };
    const Case cases[] = {
        {"TextShift", [](auto& d) { return d.Title.LeftWidth; }, -MaxSkinCoordinate, -6},
        {"TextShiftVert", [](auto& d) { return d.Title.TopHeight; }, -MaxSkinCoordinate, -3},
        {"TextRightClip", [](auto& d) { return d.Title.RightWidth; }, -MaxSkinCoordinate, 70},
        {"TXTBackleft", [](auto& d) { return d.Title.TXTBackleft; }, MaxSkinCoordinate, 4},
        {"a caption button's Xcoord", [](auto& d) { return d.SysButtons[0].Xcoord; }, -MaxSkinCoordinate, 22},
        {"a caption button's Ycoord", [](auto& d) { return d.SysButtons[0].Ycoord; }, MaxSkinCoordinate, -2},
        {"LeftTopHeight", [](auto& d) { return d.Left.TopHeight; }, MaxSkinCoordinate, 8},
        {"TopBotHeight", [](auto& d) { return d.Top.RightWidth; }, MaxSkinCoordinate, 10},
        {"TileLeftMenu", [](auto& d) { return d.MenuBar->LeftWidth; }, MaxSkinCoordinate, 4},
        {"a menu item's LeftWidth", [](auto& d) { return d.MenuItem->LeftWidth; }, MaxSkinCoordinate, 4},
        {"BackgroundLeftShift", [](auto& d) { return d.GroupBox->BackgroundLeftShift; }, -MaxSkinCoordinate,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.field(extreme), c.extreme);
        EXPECT_EQ(c.field(written), c.written);
    }
}

TEST(HostileSkins, AMessageBoxIsNeverWidenedPastTheScreen)
{
    SkinKit kit;
    PlainWindow running;
    SkinKit::ShowActive(&running);
    SkinFixture far = StandardFixture();
    far.SetKey("Personality", "TextShift", QString::number(std::numeric_limits<int>::max()));
    kit.Load(kit.Write(far));
    QMessageBox box(QMessageBox::Information, "Title", "Short");
    box.show();
    ASSERT_NE(SkinKit::SkinnerOf(&box), nullptr);
    QCoreApplication::sendPostedEvents(); // the skinner's start, after the box sized itself
    EXPECT_LE(box.width(), box.screen()->availableGeometry().width());
}
