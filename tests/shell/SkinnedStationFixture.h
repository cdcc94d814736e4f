#pragma once
// The station run with the staged skin package in its skins folder, past the login. The skin manager's
// actions run when a test runs them, not from the timer while a test waits for a package to be read, so
// the test sees the windows as the action left them. Its users are built with SONVELA_SKIN_PACKAGE on
// their own files.
#include "StationFixture.h"

#include "controls/LXListBox.h"
#include "controls/LXSpeedButton.h"
#include "shell/Main.h"
#include "skin/SkinData.h"
#include "skin/SkinManager.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

class SkinnedStationFixture : public StationFixture {
protected:
    static constexpr int TestRunsTheActions = 600000;

    void SetUp() override
    {
        StationFixture::SetUp();
        WriteProgramFile("nologin.txt", "");
        QDir().mkpath(folder.File("skins"));
        ASSERT_TRUE(QFile::copy(SONVELA_SKIN_PACKAGE, folder.File("skins/Sonvela.skn")));
        TSkinManage::SetActionDelay(TestRunsTheActions);
    }
    void TearDown() override
    {
        TSkinManage::SetActionDelay(250);
        StationFixture::TearDown();
    }

    // Until the skin component's worker has read the package and the component has applied it.
    static void WaitForSkinRead()
    {
        EXPECT_TRUE(QTest::qWaitFor([] { return !FMain->SkD->Loading(); }));
    }

    // "Load skin" on the skins page's item: what the click posted runs at once ("(none)" switches the
    // skin off), then the package is read and the action its arrival posted runs.
    static void LoadListedSkin(int index)
    {
        ASSERT_GE(index, 0);
        FMain->LBSkin->SetItemIndex(index);
        FMain->BSkinLoad->Click();
        SkinManager->RunPendingAction();
        WaitForSkinRead();
        SkinManager->RunPendingAction();
    }
};
