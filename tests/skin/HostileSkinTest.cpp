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
        {"borders of 1024 pixels", LargeBordersPackage({1024, 1024}), 0},
        // The fixture has four caption buttons of its own.
        {"as many caption buttons as a skin may hold, sharing one 1024-pixel image",
         SharedCaptionButtonsPackage(int(MaxCaptionButtons) - 4, {1024, 1024}), 0},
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

// What a package may declare, each at its bound and one past it: at the bound the skin loads, past it
// the package is refused as damaged with the reason its log line gives, before the excess is built.
TEST(HostileSkins, DeclarationsPastTheBoundsAreRefusedWithTheReason)
{
    const SkinFixture fixture = StandardFixture();
    const auto sections = int(fixture.sections.size());
    const auto members = int(fixture.Members().size());
    // The fixture's own caption buttons, less the three MDI-child ones every skin has.
    const auto buttons = int(LoadSkinDescription(fixture.Package()).description->SysButtons.size()) - 3;
    // Borders as large as the budget, which leaves nothing for the fixture's other images.
    const QSize noBudgetLeft(MaxSkinImageSide, int(MaxSkinPixels / MaxSkinImageSide));
    struct Case {
        const char* what;
        QByteArray package;
        const char* reason; // nullptr: within the bounds, it loads
    };
    const Case cases[] = {
        {"sections at the bound", ManySectionsPackage(int(MaxSkinSections) - sections, 1), nullptr},
        {"a section more", ManySectionsPackage(int(MaxSkinSections) - sections + 1, 1),
         "it declares 1001 sections, more than 1000"},
        {"colour entries at the bound", ColourTablePackage(int(MaxColourEntries)), nullptr},
        {"a colour entry more", ColourTablePackage(int(MaxColourEntries) + 1),
         "it declares 257 colour entries, more than 256"},
        {"caption buttons at the bound",
         SharedCaptionButtonsPackage(int(MaxCaptionButtons) - buttons, {60, 20}), nullptr},
        {"a caption button more", SharedCaptionButtonsPackage(int(MaxCaptionButtons) - buttons + 1, {60, 20}),
         "it declares 33 caption buttons, more than 32"},
        {"members at the bound", ManyMembersPackage(int(MaxSkinMembers) - members, 8), nullptr},
        {"a member more", ManyMembersPackage(int(MaxSkinMembers) - members + 1, 8),
         "it declares 1002 members, more than 1001"},
        {"a name list too long", ManyMembersPackage(900, 300), "bytes, more than 262144"},
        {"a description at the bound", LongDescriptionPackage(int(MaxDescriptionBytes) - 200), nullptr},
        {"a description too long", LongDescriptionPackage(int(MaxDescriptionBytes) + 1),
         "bytes, more than 1048576"},
        {"borders within the image budget", LargeBordersPackage({MaxSkinImageSide, 960}), nullptr},
        {"borders with a side too long", LargeBordersPackage({MaxSkinImageSide + 1, 16}),
         "its image left.bmp is 4097 x 16 pixels, a side longer than 4096"},
        {"borders taking the whole image budget", LargeBordersPackage(noBudgetLeft),
         "come to more than 4194304 pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TSkinLoadResult result = LoadSkinDescription(c.package);
        if (!c.reason) {
            EXPECT_TRUE(result.description) << result.message.toStdString();
            continue;
        }
        EXPECT_EQ(result.status, SkinPackageStatus::Damaged);
        EXPECT_FALSE(result.description);
        EXPECT_TRUE(result.message.startsWith("Damaged skin package: ")) << result.message.toStdString();
        EXPECT_TRUE(result.message.contains(c.reason)) << result.message.toStdString();
    }
}
