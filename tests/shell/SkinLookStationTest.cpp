// What the operator sees of the staged skin on the running station: the settings window's tabs,
// buttons and log scroll bar, channel 1's queue scroll bar and the folders window's page tabs are
// painted with the colours of the skin's own images for them; the effects window, black with light
// captions, stays black under the skin's face colour.
#include "SkinnedStationFixture.h"

#include "controls/LXListBox.h"
#include "controls/LXSpeedButton.h"
#include "library/Folders.h"
#include "library/TabFolder.h"
#include "platform_gui/PageControl.h"
#include "playout/Channel1.h"
#include "playout/FX.h"
#include "playout/QueueListView.h"
#include "shell/Main.h"
#include "skin/SkinData.h"
#include "skin/SkinManager.h"
#include "skin/WindowSkinner.h"
#include "tests/skin/ControlsFound.h"
#include "tests/skin/SkinPixels.h"

#include <QHash>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <map>

namespace {

using SkinLookStationTest = SkinnedStationFixture;

void ShowSkinned(QWidget* window)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(WaitForControlsFound(window));
}

// What a caption stands on (the colour most of its place has) and how many of its pixels are light.
struct TCaptionLook {
    int groundLightness = -1;
    int lightPixels = 0;
};

TCaptionLook CaptionLook(const QImage& picture)
{
    QHash<QRgb, int> counts;
    TCaptionLook look;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            ++counts[pixel];
            look.lightPixels += QColor(pixel).lightness() > 160 ? 1 : 0;
        }
    const auto ground = std::max_element(counts.cbegin(), counts.cend());
    if (ground != counts.cend())
        look.groundLightness = QColor(ground.key()).lightness();
    return look;
}

} // namespace

TEST_F(SkinLookStationTest, ButtonsTabsListsAndScrollBarsWearTheSkinsColours)
{
    // Each place's picture, without and with the skin.
    std::map<QString, QImage> plain;
    std::map<QString, QImage> skinned;
    std::map<QString, QSet<QRgb>> skinColours;
    RunStation({AtFirstShowEnd([&] {
        // Enough lines and entries that the log and the queue scroll.
        for (int i = 0; i < 200; ++i) {
            FMain->MemoLog->appendPlainText(QStringLiteral("line %1").arg(i));
            FChannel1->AddItem(QStringLiteral("[LABEL entry %1 ]").arg(i), 1);
        }
        new TTabFolder(0, FFolders->PC, QStringLiteral("Music"));
        const auto look = [](std::map<QString, QImage>& pictures) {
            FMain->PCMain->setCurrentWidget(FMain->TSLaunchers);
            pictures["settings: launcher button"] = FMain->BCmd[0]->grab().toImage();
            pictures["settings: page tabs"] = FMain->PCMain->tabBar()->grab().toImage();
            FMain->PCMain->setCurrentWidget(FMain->TSLog);
            pictures["settings: log scroll bar"] = FMain->MemoLog->verticalScrollBar()->grab().toImage();
            FMain->PCMain->setCurrentIndex(0);
            pictures["channel 1: queue scroll bar"] = FChannel1->LB->verticalScrollBar()->grab().toImage();
            pictures["folders: page tabs"] = FFolders->PC->grab().toImage();
        };
        for (QWidget* window : {static_cast<QWidget*>(FChannel1), static_cast<QWidget*>(FFolders)})
            window->show();
        look(plain);
        LoadListedSkin(1);
        for (QWidget* window : {static_cast<QWidget*>(FMain), static_cast<QWidget*>(FChannel1),
                                static_cast<QWidget*>(FFolders)})
            ShowSkinned(window);
        look(skinned);
        const TSkinDescription& skin = FMain->SkD->Description();
        const QSet<QRgb> tabs = ColoursOf({&skin.Tabs->Image, &skin.Tabs->Image2});
        const QSet<QRgb> bars =
            ColoursOf({&skin.Scrollbar->Image, &skin.VertScroll->Image, &skin.VertScrollThumb->Image});
        skinColours = {{"settings: launcher button", ColoursOf({&skin.Buttons.Image})},
                       {"settings: page tabs", tabs},
                       {"settings: log scroll bar", bars},
                       {"channel 1: queue scroll bar", bars},
                       {"folders: page tabs", tabs}};
    })});
    ASSERT_EQ(skinned.size(), 5u);
    for (const auto& [place, picture] : skinned) {
        // The skin image's colours that the base look does not use.
        const QSet<QRgb> own = skinColours[place] - ColoursOf(plain[place]);
        EXPECT_GE(PixelsIn(picture, own), 40) << qPrintable(place);
    }
}

// The effects window keeps its black under the skin's face colour, so its light captions and its check
// boxes' captions read as they do without a skin.
TEST_F(SkinLookStationTest, TheEffectsWindowsLightCaptionsStandOnItsBlack)
{
    std::map<QString, TCaptionLook> looks;
    RunStation({AtFirstShowEnd([&] {
        LoadListedSkin(1);
        ShowSkinned(FFX);
        const QImage window = FFX->grab().toImage();
        for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "LChannel",
                                 "CBRotate", "CBEcho", "CBFlanger"}) {
            const auto* caption = FFX->findChild<QWidget*>(name);
            ASSERT_TRUE(caption) << name;
            looks[name] = CaptionLook(window.copy(QRect(caption->mapTo(FFX, QPoint()), caption->size())));
        }
        FFX->hide();
    })});
    ASSERT_EQ(looks.size(), 10u);
    for (const auto& [name, look] : looks) {
        EXPECT_LT(look.groundLightness, 40) << qPrintable(name);
        EXPECT_GE(look.lightPixels, 5) << qPrintable(name);
    }
}
