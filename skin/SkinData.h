#pragma once
// The skin component (the settings window's SkD): it reads a skin package and holds the skin
// description read from it, which kinds of windows and controls are skinned, and tells the skin
// manager when skinning goes on or off or the skin changes. The program touches only SkinFile and
// Active; everything else keeps the values the component was designed with.
#include "skin/SkinFileRead.h"
#include "skin/SkinTypes.h"
#include "skin/core/SkinDescription.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QWidget;
class TWndSkinForm;
struct TBindingRequest;

namespace platform {
class FileWorker;
}

// How one SkinFile write ended, told to the one who asked once the component has applied it.
struct TSkinFileOutcome {
    SkinFileStatus status = SkinFileStatus::Failed;
    QString file;
    QString message; // OldSkinMessage, or why it failed; empty otherwise
};
using TSkinFileDone = std::function<void(const TSkinFileOutcome&)>;

// The package was used, or there was none to use (no skin then); false when the skin in use stays.
inline bool SkinFileLoaded(const TSkinFileOutcome& outcome)
{
    return outcome.status == SkinFileStatus::Loaded || outcome.status == SkinFileStatus::NoPackage;
}

class TSkinData : public QObject {
    Q_OBJECT
public:
    explicit TSkinData(QObject* owner = nullptr);
    ~TSkinData() override;

    // A window or control whose Tag equals this keeps its own look.
    int DisableTag = 99;
    TSkinControlTypes SkinControls;
    TSkinOptions Options = TSkinOptions(xoPreview | xoToolbarBK);
    // Lines "class=kind" mapping control classes to skinner kinds.
    QStringList Skin3rd;
    TSkinFormType SkinFormtype = sfMainform;
    bool MenuUpdate = true;
    bool MenuMerge = false;
    // Asked before a window is skinned, with its class name; when set it alone decides.
    std::function<void(const QString& name, bool& doSkin)> OnFormSkin;
    // Asked for each control of a skinned window before the class map and the class tests, with the
    // window's skinner, this component, the window, the control and its class name in upper case: a
    // binding it gives is attached and settles the control; none leaves it to the usual rules.
    std::function<std::optional<TBindingRequest>(TWndSkinForm& sender, const TSkinData& data, QWidget& form,
                                                 QWidget& control, const QString& controlClass)>
        OnSkinControl;

    bool Active() const { return active_; }
    // Schedules skinning on or off through the manager; on stays stored but skins nothing while no skin
    // is loaded.
    void SetActive(bool value);
    // The package whose description is in use (or the name that held none).
    QString SkinFile() const { return skinFile_; }
    // Reads and decodes the package on a worker and returns at once; the GUI thread then only applies
    // the description, the windows following when the manager's action runs, and tells done. A later
    // write wins over one still being read, which is then never applied nor told. A missing file means
    // no skin. A package that does not load keeps the skin in use, name and all.
    void SetSkinFile(const QString& value, TSkinFileDone done = {});
    // A SkinFile write is being read.
    bool Loading() const;
    // Always "(none)" outside design time; writing it, or Version, changes nothing.
    QString SkinStore() const { return QStringLiteral("(none)"); }
    QString Version() const { return QStringLiteral("1.0"); }

    // What the original did once the component had been read from its form: the manager, the window
    // watch, and the menu kinds settled.
    void finishLoading();
    // Tells the manager that the skin changed.
    void SkinChanged();
    void CanSkinForm(const QString& name, bool& doSkin) const;
    void DoSkinChanged();

    // True until a description has been read completely.
    bool NoSkin() const { return noSkin_; }
    const TSkinDescription& Description() const { return description_; }
    // The application's small icon, for window-icon buttons with no image of their own.
    QImage AppIcon() const { return appIcon_; }
    // The skin's face colour.
    QColor FaceColor() const;

signals:
    // After each manager action that concerned this component.
    void OnSkinChanged();

private:
    // What the worker read for value, applied on the GUI thread.
    void ApplySkinFile(const QString& value, TSkinFileRead read, const TSkinFileDone& done);

    bool active_ = false;
    bool noSkin_ = true;
    QString skinFile_;
    // The worker of the latest SkinFile write; replacing it lets an earlier one go.
    std::unique_ptr<platform::FileWorker> loader_;
    TSkinDescription description_;
    QImage appIcon_;
};
