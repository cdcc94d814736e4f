/*
 * Makes the station's windows: the login window is added and initialised first, and only on
 * success are the rest added, each through Add, whose result stands for that window. The windows
 * are then wired together by capture-free lambdas that read the global window pointers when they
 * are called.
 */
#include "shell/WindowSet.h"

#include "audioinfo/OFileData.h"
#include "foundation_gui/WindowHelpers.h"
#include "library/Combinations.h"
#include "library/Folders.h"
#include "library/Message.h"
#include "library/SearchFiles.h"
#include "library/ThemeInfo.h"
#include "playout/CUEPlayer.h"
#include "playout/Channel1.h"
#include "playout/DeviceInformation.h"
#include "playout/FX.h"
#include "playout/LineInEvent.h"
#include "playout/MixerWindow.h"
#include "playout/SelectDevice.h"
#include "playout/StationIdMenu.h"
#include "shell/About.h"
#include "shell/Clock.h"
#include "shell/FontsColorsChoose.h"
#include "shell/Logo.h"
#include "shell/Main.h"
#include "shell/MyAbout.h"
#include "shell/Progress.h"
#include "shell/Trace.h"
#include "shell/UserPassword.h"
#include "shell/WindowsBar.h"

bool WindowSet::Create()
{
    // Initialize fails when another copy already runs; then no other window is added and Create
    // returns false.
    if (!Add(FUserPassword)->Initialize())
        return false;
    Add(FMain);
    Add(FChannel1);
    Add(FCombinations);
    Add(FSearchFiles);
    Add(FFontsColorsChoose);
    Add(FWindowsBar);
    Add(FSelectDevice);
    Add(FCUEPlayer);
    Add(FDeviceInformation);
    Add(FMixer);
    Add(FFX);
    Add(FLineInEvent);
    FCombinations->SetRunMode(0);
    FCombinations->SetMainWindow = [](int choice) { FMain->SetMainWindow(choice); };
    Trace("SetRunMode(0)");
    // FFolders takes the channel's calls from FChannel1, so FChannel1 must be added before this
    // line.
    Add(FFolders)->Channel = ChannelCallsOf(*FChannel1);
    FFolders->SetAsMainWindow = [] { FMain->SetMainWindow(1); };
    FChannel1->StationIdMenu->Picker = [](int& index, bool random, bool fromSelected) {
        return FFolders->GetIndicativo(index, random, fromSelected);
    };
    Add(FAbout);
    Add(FLogo);
    Add(FClock);
    Add(FThemeInfo);
    Add(FProgress);
    Add(FMessage);
    Add(FMyAbout);
    // These lambdas capture nothing, so their target windows only need to exist when the lambdas
    // are called.
    FChannel1->Calls.ToggleSearch = [] { ToggleWindow(FSearchFiles); };
    FChannel1->Calls.CombinationExists = [](const QString& name) {
        return FCombinations->CombinationExists(name);
    };
    FChannel1->Calls.AddCombinationFromList = [](const QString& name, const QList<TTemaData>& entries) {
        FCombinations->AddCombinationFromList(name, entries);
    };
    // The file data is filled in first, then the window is shown modally.
    FChannel1->Calls.ShowFileData = [](const TOFileData& data) {
        FThemeInfo->ShowFileData(data);
        FThemeInfo->ShowModal();
    };
    return true;
}
