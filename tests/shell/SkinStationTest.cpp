// The skin on the running station: "Load skin" on the skins page frames every shown window with the
// staged package, keeping client areas and places; "(none)" gives the plain frames back; the choice is
// saved, and a saved skin is worn from the start.
#include "SkinnedStationFixture.h"

#include "controls/LXListBox.h"
#include "controls/LXSpeedButton.h"
#include "foundation/Options.h"
#include "library/Combinations.h"
#include "library/Folders.h"
#include "playout/Channel1.h"
#include "shell/Main.h"
#include "skin/SkinManager.h"
#include "skin/WindowSkinner.h"
#include "skinbuilder/SkinFixture.h"

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <array>

namespace {

class SkinStationTest : public SkinnedStationFixture {
protected:
    static std::array<QWidget*, 4> LargeWindows() { return {FMain, FChannel1, FFolders, FCombinations}; }

    static int Skinned()
    {
        int count = 0;
        for (QWidget* window : LargeWindows())
            count += SkinManager->FindSkinner(window) ? 1 : 0;
        return count;
    }
};

TEST_F(SkinStationTest, LoadSkinFramesTheWindowsAndNoneGivesTheirPlainFramesBack)
{
    QList<QRect> plain;
    QList<QRect> skinned;
    QRect screen;
    int skinnedAfterLoad = -1;
    int skinnedAfterNone = -1;
    QString savedAfterLoad;
    RunStation({AtFirstShowEnd([&] {
        EXPECT_EQ(FMain->LBSkin->Items(), QStringList({"(none)", "Sonvela.skn"}));
        EXPECT_EQ(FMain->LBSkin->ItemIndex(), 0); // a new station has no skin
        for (QWidget* window : LargeWindows())
            plain.append(window->frameGeometry());
        screen = FMain->screen()->geometry();
        LoadListedSkin(1);
        skinnedAfterLoad = Skinned();
        // A skinned window wears no frame of the window system's: its own rectangle is its outer one.
        for (QWidget* window : LargeWindows())
            skinned.append(window->geometry());
        savedAfterLoad = StationOptions.Skin;
        LoadListedSkin(0);
        skinnedAfterNone = Skinned();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(LargeWindows()[i]->frameGeometry(), plain[i]) << i;
    })});
    EXPECT_EQ(skinnedAfterLoad, 4);
    // The tiled windows keep their tiles, the skin's frame inside in the window system's place: inside
    // the screen, beside the windows bar as the tile lays them out, none over another's caption.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(skinned[i], plain[i]) << i;
        EXPECT_TRUE(screen.contains(skinned[i])) << i;
    }
    EXPECT_EQ(savedAfterLoad, "Sonvela.skn");
    EXPECT_EQ(skinnedAfterNone, 0);
    EXPECT_EQ(SettingsValue("main", "skin"), "");
}

TEST_F(SkinStationTest, ASavedSkinIsWornFromTheStart)
{
    WriteProgramFile("Sonvelazodu.ini", "[main]\r\nskin=Sonvela.skn\r\n");
    int skinned = -1;
    int selected = -1;
    RunStation({AtFirstShowEnd([&] {
        // The windows are shown without waiting for the package; once read, the skin goes on every
        // window shown, and on those shown later.
        WaitForSkinRead();
        SkinManager->RunPendingAction();
        EXPECT_TRUE(QTest::qWaitFor([] { return Skinned() == 4; }));
        skinned = Skinned();
        selected = FMain->LBSkin->ItemIndex();
    })});
    EXPECT_EQ(skinned, 4);
    EXPECT_EQ(selected, 1);
}

// A package that does not load keeps what the operator had: the skin on every window and the stored
// choice. "Load skin" shows why in a box, an out-of-date package's own message included; at a start the
// log says why nothing is worn, and no box waits, whether the package is damaged or out of date.
struct FailingPackage {
    const char* name;
    const char* box; // the box's text at "Load skin", or how it starts
    const char* log; // how the start-up's log line starts
};

const FailingPackage kFailing[] = {
    {"Damaged.skn", "Damaged skin package: ", "Damaged skin package: "},
    {"Old.skn", "This is Older Skin File\rPlease update to new version !",
     "This is Older Skin File Please update"},
};

class FailingSkinStationTest : public SkinStationTest, public ::testing::WithParamInterface<FailingPackage> {
protected:
    void SetUp() override
    {
        SkinStationTest::SetUp();
        QByteArray damaged = ReadProgramFile("skins/Sonvela.skn");
        damaged.truncate(damaged.size() / 3);
        WriteProgramFile("skins/Damaged.skn", damaged);
        skinbuilder::SkinFixture old = skinbuilder::StandardFixture();
        old.version = 19999;
        WriteProgramFile("skins/Old.skn", old.Package());
    }

    qsizetype FailureBoxes() const
    {
        return std::count_if(dialogs.Shown().begin(), dialogs.Shown().end(),
                             [](const auto& box) { return box.text.startsWith(GetParam().box); });
    }
};

TEST_P(FailingSkinStationTest, LoadSkinShowsWhyAndKeepsTheSkinAndTheStoredChoice)
{
    int skinnedAfterFailure = -1;
    QString storedAfterFailure;
    RunStation({AtFirstShowEnd([&] {
        LoadListedSkin(static_cast<int>(FMain->LBSkin->Items().indexOf("Sonvela.skn")));
        dialogs.ExpectButton(QMessageBox::Ok);
        LoadListedSkin(static_cast<int>(FMain->LBSkin->Items().indexOf(GetParam().name)));
        skinnedAfterFailure = Skinned();
        storedAfterFailure = StationOptions.Skin;
    })});
    EXPECT_EQ(FailureBoxes(), 1);
    EXPECT_EQ(skinnedAfterFailure, 4);
    EXPECT_EQ(storedAfterFailure, "Sonvela.skn");
    EXPECT_EQ(SettingsValue("main", "skin"), "Sonvela.skn");
}

TEST_P(FailingSkinStationTest, ASavedPackageThatNoLongerLoadsIsLoggedWithoutABox)
{
    WriteProgramFile("Sonvelazodu.ini", QString("[main]\r\nskin=%1\r\n").arg(GetParam().name).toUtf8());
    int skinned = -1;
    QString logged;
    RunStation({AtFirstShowEnd([&] {
        WaitForSkinRead();
        SkinManager->RunPendingAction();
        skinned = Skinned();
        logged = FMain->MemoLog->toPlainText();
    })});
    EXPECT_EQ(skinned, 0);
    EXPECT_TRUE(logged.contains(GetParam().log)) << logged.toStdString();
    EXPECT_TRUE(logged.contains(folder.File(QString("skins/") + GetParam().name))) << logged.toStdString();
    EXPECT_EQ(FailureBoxes(), 0); // and the answerer fails the test on any box it was not told of
}

INSTANTIATE_TEST_SUITE_P(Packages, FailingSkinStationTest, ::testing::ValuesIn(kFailing),
                         [](const auto& info) {
                             return QString(info.param.name).remove(".skn").toStdString();
                         });

} // namespace
