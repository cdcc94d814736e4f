/*
 * A tool window for a system audio mixer. The user picks a device, a destination line and one of
 * its sources, then reads and sets that line's volume and mute/select. The TAudioMixer is made at
 * the first real showing. That fills the device list and runs CBDevicesChange, then
 * CBDestinationChange, then CBSourcesChange; each refills the next combo and selects its first
 * entry. CBSourcesChange loads the chosen line's values into the slider and the box while
 * updating_ is set, so TBChange and CBClick do not write them straight back. Change notifications
 * from the mixer rerun CBSourcesChange.
 */
#include "playout/MixerWindow.h"

#include "foundation/General.h"
#include "foundation/Options.h"
#include "foundation_gui/OwnColours.h"
#include "foundation_gui/WindowHelpers.h"
#include "platform/Messages.h"
#include "platform_gui/Dialogs.h"
#include "playout/AudioMixer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QShowEvent>
#include <QSlider>

namespace {

QString SourceEntry(const platform::MixerLine& line)
{
    // A line named Mic with types 3 and 1 reads "Mic  (3, 1)".
    return line.name + QStringLiteral("  (") + QString::number(line.componentType) + QStringLiteral(", ") +
           QString::number(line.targetType) + u')';
}

} // namespace

TFMixer::TFMixer() : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("FMixer");
    setWindowTitle("Mixer");
    platform::RegisterWindow(this, "TFMixer");
    // Black with white captions; the window paints the black itself, over the face colour a skin gives it.
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    setPalette(black);
    PaintOwnBackground(this, Qt::black);

    CBDevices = Named(new QComboBox(this), "CBDevices");
    CBDestination = Named(new QComboBox(this), "CBDestination");
    CBSources = Named(new QComboBox(this), "CBSources");
    LVolume = Named(new QLabel("Volume:", this), "LVolume");
    TB = Named(new QSlider(Qt::Horizontal, this), "TB");
    // The volume covers 0 to 65535, and a page step moves it by 4096.
    TB->setRange(0, 65535);
    TB->setTickPosition(QSlider::NoTicks);
    TB->setPageStep(4096);
    LCannotsetvolume = Named(new QLabel("Cannot set volume", this), "LCannotsetvolume");
    // This label shares the slider's grid cell and is shown in its place when the line's volume
    // cannot be set. LCannotsetMuteSelect does the same for the check box.
    LCannotsetvolume->hide();
    LMuteSelect = Named(new QLabel("Mute/Select", this), "LMuteSelect");
    CB = Named(new QCheckBox(this), "CB");
    LCannotsetMuteSelect = Named(new QLabel("Cannot set mute/select", this), "LCannotsetMuteSelect");
    LCannotsetMuteSelect->hide();
    for (QComboBox* combo : {CBDevices, CBDestination, CBSources})
        combo->setMinimumWidth(260);

    auto* grid = new QGridLayout(this);
    grid->addWidget(CBDevices, 0, 0, 1, 2);
    grid->addWidget(CBDestination, 1, 0, 1, 2);
    grid->addWidget(CBSources, 2, 0, 1, 2);
    grid->addWidget(LVolume, 3, 0);
    grid->addWidget(TB, 3, 1);
    grid->addWidget(LCannotsetvolume, 3, 1);
    grid->addWidget(LMuteSelect, 4, 0);
    grid->addWidget(CB, 4, 1);
    grid->addWidget(LCannotsetMuteSelect, 4, 1);
    // With a fixed size, the window follows its layout as rows are shown and hidden.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // These are the captions the language file translates at the first showing.
    for (const char* path : {"FMixer.LVolume.Caption", "FMixer.LCannotsetMuteSelect.Caption",
                             "FMixer.LMuteSelect.Caption", "FMixer.LCannotsetvolume.Caption"})
        LangMixer.Properties.append(QLatin1String(path));
    // The handlers connect to activated, so only the user's pick runs them. The code's own
    // setCurrentIndex calls are each followed by an explicit handler call.
    connect(CBDevices, &QComboBox::activated, this, &TFMixer::CBDevicesChange);
    ConnectLineHandlers();
    CloseOnEscape(this);
}

TFMixer::~TFMixer() = default;

void TFMixer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous()) // the window system showing it again, not a new showing
        return;
    // The window is centred on every real showing, not only the first.
    CentreOnScreen(this);
    if (firstShow_) {
        firstShow_ = false;
        FirstShow();
    }
}

void TFMixer::FirstShow()
{
    LangMixer.LanguageFile = AppDir + StationOptions.Language + ".lng";
    LangMixer.Translate();
    // The mixer is made only here. Until then, every handler returns at once because mixer_ is
    // null.
    mixer_ = std::make_unique<TAudioMixer>();
    // Every change of the open device, also one made by another program, is shown.
    connect(mixer_.get(), &TAudioMixer::OnControlChange, this, [this] { CBSourcesChange(); });
    // SetMixerId runs for each device so its name can be read, which leaves the last device
    // selected. CBDevicesChange then selects the chosen one.
    for (int id = 0; id < mixer_->MixerCount(); ++id) {
        mixer_->SetMixerId(id);
        CBDevices->addItem(mixer_->ProductName());
    }
    // With no devices the combo stays empty and its index is -1. CBDevicesChange then reports that
    // no mixer is present.
    CBDevices->setCurrentIndex(0);
    CBDevicesChange();
}

void TFMixer::ConnectLineHandlers()
{
    connect(CBDestination, &QComboBox::activated, this, &TFMixer::CBDestinationChange);
    connect(CBSources, &QComboBox::activated, this, &TFMixer::CBSourcesChange);
    connect(TB, &QSlider::valueChanged, this, &TFMixer::TBChange);
    connect(CB, &QCheckBox::toggled, this, &TFMixer::CBClick);
}

void TFMixer::DetachLineHandlers()
{
    // Every connection from these controls to this window is removed, so with no mixer the line
    // controls do nothing.
    CBDestination->disconnect(this);
    CBSources->disconnect(this);
    TB->disconnect(this);
    CB->disconnect(this);
}

void TFMixer::CBDevicesChange()
{
    if (mixer_ == nullptr)
        return;
    const int device = CBDevices->currentIndex();
    // An index of -1 from an empty list leaves the mixer id as it was.
    if (device >= 0 && device < mixer_->MixerCount())
        mixer_->SetMixerId(device);
    CBDestination->clear();
    // With no devices, the line controls are detached and the error is shown, and the destination
    // list stays empty.
    if (mixer_->MixerCount() == 0) {
        DetachLineHandlers();
        platform::MessageBox("Error", "No mixer present in the system !", QMessageBox::Critical);
    } else {
        const TMixerDestinations& destinations = mixer_->Destinations();
        for (int d = 0; d < destinations.Count(); ++d)
            CBDestination->addItem(destinations.Item(d)->Data.name);
        CBDestination->setCurrentIndex(0);
        CBDestinationChange();
    }
    // This leaves updating_ false whichever branch ran.
    updating_ = false;
}

void TFMixer::CBDestinationChange()
{
    if (mixer_ == nullptr)
        return;
    CBSources->clear();
    // With no destination found, the source list stays empty.
    if (const TMixerDestination* destination = mixer_->Destinations().Item(CBDestination->currentIndex())) {
        // Entry 0 is the destination's own line, and its connections follow from entry 1.
        CBSources->addItem(destination->Data.name);
        for (int c = 0; c < destination->Connections.Count(); ++c)
            CBSources->addItem(SourceEntry(destination->Connections.Item(c)->Data));
    }
    CBSources->setCurrentIndex(0);
    CBSourcesChange();
}

void TFMixer::CBSourcesChange()
{
    if (mixer_ == nullptr)
        return;
    TMixerVolume volume;
    // The first entry is the destination itself.
    mixer_->GetVolume(CBDestination->currentIndex(), CBSources->currentIndex() - 1, volume);
    // updating_ brackets the writes to the slider and the box, so their signals do not send the
    // loaded values back to the mixer.
    updating_ = true;
    TB->setVisible(!volume.VolumeDisabled);
    LVolume->setVisible(!volume.VolumeDisabled);
    LCannotsetvolume->setVisible(volume.VolumeDisabled);
    // Only the left channel is shown. TBChange writes the slider's one value to both channels.
    TB->setValue(volume.Left);
    CB->setVisible(!volume.MuteDisabled);
    LMuteSelect->setVisible(!volume.MuteDisabled);
    LCannotsetMuteSelect->setVisible(volume.MuteDisabled);
    CB->setChecked(volume.Mute != 0);
    updating_ = false;
}

void TFMixer::TBChange()
{
    if (mixer_ == nullptr || updating_)
        return;
    updating_ = true;
    // Mute is written as 1 or 0 from the box, and left and right both take the slider's value.
    mixer_->SetVolume(CBDestination->currentIndex(), CBSources->currentIndex() - 1, CB->isChecked() ? 1 : 0,
                      TB->value(), TB->value());
    updating_ = false;
}

void TFMixer::CBClick()
{
    // A toggle of the box writes through TBChange, which sends the mute state together with the
    // current volume.
    if (!updating_)
        TBChange();
}
