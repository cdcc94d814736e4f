#include "skin/SkinData.h"

#include "platform/FileWorker.h"
#include "platform_gui/Color.h"
#include "skin/ControlDiscovery.h"
#include "skin/SkinBinding.h"
#include "skin/SkinManager.h"
#include "skin/WindowSkinner.h"

#include <QApplication>
#include <QIcon>

namespace {

constexpr TSkinControlTypes AllControlTypes = TSkinControlTypes::fromInt((1 << 22) - 1);

} // namespace

TSkinData::TSkinData(QObject* owner)
    : QObject(owner),
      // Every kind up to the window menu, except main-menu items.
      SkinControls(AllControlTypes & ~TSkinControlTypes(xcMenuItem | xcReportWindows)),
      Skin3rd(BuiltInClassMap())
{
}

TSkinData::~TSkinData()
{
    if (SkinManager)
        SkinManager->Unregister(this);
}

void TSkinData::finishLoading()
{
    if (!SkinManager)
        SkinManager = new TSkinManage;
    SkinManager->Register(this);
    if (SkinFormtype != sfMainform)
        return;
    SkinManager->InstallHook();
    if (active_) {
        if (noSkin_)
            active_ = false;
        else
            SkinManager->PostAction(saActivate, TSkinManage::ActionDelay());
    }
    if (SkinControls.testFlag(xcMainMenu))
        SkinControls &= ~TSkinControlTypes(xcMenuItem);
    else
        SkinControls &= ~TSkinControlTypes(xcSystemMenu);
    appIcon_ = QApplication::windowIcon().pixmap(16, 16).toImage();
}

void TSkinData::SetSkinFile(const QString& value, TSkinFileDone done)
{
    // A package on a share that hangs, or one slow to decode, holds its worker only: the GUI thread
    // goes on playing. The worker of an earlier write is let go here, and delivers nothing.
    loader_ = std::make_unique<platform::FileWorker>(this);
    loader_->Run([value] { return ReadSkinFile(value); },
                 [this, value, done = std::move(done)](TSkinFileRead read) {
                     ApplySkinFile(value, std::move(read), done);
                 });
}

bool TSkinData::Loading() const
{
    return loader_ && loader_->Busy();
}

void TSkinData::ApplySkinFile(const QString& value, TSkinFileRead read, const TSkinFileDone& done)
{
    switch (read.status) {
    case SkinFileStatus::Loaded:
        description_ = std::move(*read.description);
        noSkin_ = false;
        skinFile_ = value;
        if (SkinFormtype == sfMainform)
            SkinChanged();
        break;
    case SkinFileStatus::NoPackage:
        noSkin_ = true; // the previous description stays, unused while the no-skin flag is set
        skinFile_ = value;
        break;
    case SkinFileStatus::OldVersion:
    case SkinFileStatus::Failed:
        break; // the skin in use stays, its name included
    }
    if (done)
        done({read.status, value, read.message});
}

void TSkinData::SetActive(bool value)
{
    if (value == active_)
        return;
    active_ = value;
    if (!SkinManager || SkinFormtype != sfMainform)
        return;
    if (value && noSkin_)
        return; // stays true, skins nothing
    SkinManager->SetCurrent(this);
    SkinManager->PostAction(value ? saActivate : saDeactivate, TSkinManage::ActionDelay());
    if (value)
        SkinManager->MarkActivated();
}

void TSkinData::SkinChanged()
{
    if (!SkinManager)
        finishLoading();
    SkinManager->SetCurrent(this);
    // The skinners' caption buttons pointed into the description just replaced.
    for (TWndSkinForm* skinner : SkinManager->Skinners())
        if (skinner->Data() == this)
            skinner->ResetCaptionButtons();
    if (active_ && !noSkin_ && !SkinManager->Active()) {
        // Switched on while no skin was there (a start whose package was still being read, a fresh
        // station, a lost package, "(none)" before): this package starts the skinning, on the windows
        // already shown as well, or nothing would until a restart.
        SkinManager->MarkActivated();
        SkinManager->PostAction(saActivate, TSkinManage::ActionDelay());
    } else if (SkinManager->Activated()) {
        SkinManager->PostAction(saSkinChanged, TSkinManage::ActionDelay());
    }
}

void TSkinData::CanSkinForm(const QString& name, bool& doSkin) const
{
    if (OnFormSkin) {
        OnFormSkin(name, doSkin);
        return;
    }
    if (name == QLatin1String("SysMonthCal32") ||
        (SkinControls.testFlag(xcReportWindows) && name.startsWith(QLatin1String("Tfr"))))
        doSkin = false;
}

void TSkinData::DoSkinChanged()
{
    emit OnSkinChanged();
}

QColor TSkinData::FaceColor() const
{
    return platform::ToQColor(description_.Colours.ButtonFace);
}
