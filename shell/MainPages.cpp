// The settings window's menu and pages: the controls with their names, captions and ranges.
#include "controls/LXButton.h"
#include "controls/LXListBox.h"
#include "controls/LXSpeedButton.h"
#include "controls/LXTrackBar.h"
#include "controls/LbButton.h"
#include "foundation/General.h"
#include "foundation/Log.h"
#include "foundation_gui/LogViewer.h"
#include "foundation_gui/WindowHelpers.h"
#include "library/SearchFiles.h"
#include "platform/Process.h"
#include "platform_gui/Desktop.h"
#include "platform_gui/WindowStack.h"
#include "playout/Channel1.h"
#include "playout/DeviceInformation.h"
#include "playout/MixerWindow.h"
#include "shell/About.h"
#include "shell/FontsColorsChoose.h"
#include "shell/Main.h"
#include "shell/VolumeController.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// A fade setting of channel n changes what follows the entry on air: channel 1 arms it anew.
template <typename T, typename Value> void SetFadeOption(int n, T& option, Value value)
{
    // The option is indexed by the channel number itself, 1 to PlayoutChannelCount, not by n - 1.
    // For example, a change on the "Channel 2" tab writes option[2]. The record changes at once,
    // and the file gets it at the next save.
    option[n] = value;
    // Only channel 1 is told, and only when its window exists. On any other channel's tab, a
    // change only updates the record.
    if (n == 1 && FChannel1 != nullptr)
        FChannel1->Playback().FadeSettingsChanged();
}

// The log page keeps this many of the latest lines.
constexpr int MemoLogLines = 10000;
// Room left beside a button's caption.
constexpr int CaptionMargin = 16;

// Shown application-modal without waiting for it: the station's events go on meanwhile.
void ShowModal(QWidget* window)
{
    // The modality is set before show because Qt reads it when the window is shown. Changing it on
    // a window that is already visible has no effect until the window is hidden and shown again.
    window->setWindowModality(Qt::ApplicationModal);
    // show returns at once, unlike a dialog's exec. The click handler ends, and the event loop
    // keeps serving the station while the window is open.
    window->show();
}

// This builds a plain, unscrolled page, used for the per-channel fade tabs. The name given here is
// the one ListTranslatedCaptions later turns into a translation key.
QWidget* AddPage(QTabWidget* tabs, const QString& name, const QString& caption)
{
    auto* page = new QWidget(tabs);
    page->setObjectName(name);
    tabs->addTab(page, caption);
    return page;
}

// A page that scrolls its controls, so the window can be tiled smaller than the largest page; the
// controls go on the returned body.
QWidget* AddScrolledPage(QTabWidget* tabs, QWidget*& page, const QString& name, const QString& caption)
{
    // The scroll area, not the body, is the tab's widget and carries the page's name. So
    // PCMain->widget(i)->objectName() yields names such as "TSMain".
    auto* scroll = new QScrollArea(tabs);
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    // With a resizable widget, the body grows to fill a larger area. Scroll bars appear only when
    // the window is smaller than the body's minimum size.
    scroll->setWidgetResizable(true);
    auto* body = new QWidget(scroll);
    scroll->setWidget(body);
    tabs->addTab(scroll, caption);
    // The member, such as TSMain, is set to the scroll area, so it names the tab itself rather
    // than the body that holds the controls.
    page = scroll;
    return body;
}

// This is for Qt widgets that take setText, such as check boxes and labels. The library's buttons
// take SetCaption instead, through LibraryButton.
template <typename Widget> Widget* Captioned(Widget* widget, const char* name, const QString& caption)
{
    widget->setObjectName(QLatin1String(name));
    widget->setText(caption);
    return widget;
}

// The library's buttons give a layout no size of their own: each keeps at least its design size,
// widened to its caption.
template <typename Button> Button* LibraryButton(QWidget* parent, const char* name, const QString& caption)
{
    // The width and height the button has right after construction are taken as its design size.
    auto* button = Named(new Button(parent), name);
    button->SetCaption(caption);
    // QFontMetrics::size treats \n as a line break, so "System\nMixer" is measured by its wider
    // line. Example: with a design width of 75 and a caption 90 pixels wide, the minimum width is
    // max(75, 90 + 16) = 106, and the height stays the design height.
    button->setMinimumSize(
        std::max(button->width(), button->fontMetrics().size(0, caption).width() + CaptionMargin),
        button->height());
    return button;
}

QCheckBox* MuteBox(QWidget* parent, const char* name, const QString& caption, int tag)
{
    auto* box = Captioned(new QCheckBox(parent), name, caption);
    // The Tag property carries the code that CBSilenciarCanalesClick switches on. It is read back
    // on each click.
    box->setProperty("Tag", tag);
    return box;
}

// A horizontal track bar over the range, with a tick every tickGap values.
TLXTrackBar* TrackBar(QWidget* parent, const char* name, int min, int max, int tickGap)
{
    auto* bar = Named(new TLXTrackBar(parent), name);
    // The range is set before the tick gap. Example: the volume bar, 0 to 100 with a gap of 10,
    // shows 11 ticks, and the balance bar, -100 to 100 with a gap of 20, also shows 11.
    bar->SetRange(min, max);
    bar->SetTickGap(tickGap);
    // The size the bar has once it is set up becomes its minimum, so the grid cannot squeeze it
    // below that.
    bar->setMinimumSize(bar->size());
    return bar;
}

// A list of names: no header and no columns, so a long name is drawn whole across the list.
TLXListBox* NameList(QWidget* parent, const char* name)
{
    auto* list = Named(new TLXListBox(parent), name);
    list->SetHeaderVisible(false);
    // The header is hidden and its sections are also cleared, so no column width cuts the drawn
    // names.
    list->Header().ClearSections();
    return list;
}

QSpinBox* SpinEdit(QWidget* parent, const QString& name, SpinRange range, int designValue)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    // The range is set before the value, so the design value is checked against the given range
    // rather than QSpinBox's default 0 to 99.
    spin->setRange(range.Min, range.Max);
    // This runs before any connect, so the design value never reaches the settings record.
    spin->setValue(designValue);
    return spin;
}

} // namespace

void TFMain::BuildMenu()
{
    // The menu bar is a child of this window, and the menus and actions below hang from it.
    MMenu = Named(new QMenuBar(this), "MMenu");
    MMain = Named(MMenu->addMenu("Main"), "MMain");
    // The ampersand makes X the item's keyboard mnemonic.
    MExit = Named(MMain->addAction("E&xit"), "MExit");
    MUtils = Named(MMenu->addMenu("Utils"), "MUtils");
    MSearchFiles = Named(MUtils->addAction("Search files"), "MSearchFiles");
    MHelp = Named(MMenu->addMenu("Help"), "MHelp");
    MHomePage = Named(MHelp->addAction("Home Page"), "MHomePage");
    MHelp->addSeparator();
    MAbout = Named(MHelp->addAction("About"), "MAbout");
    // These lambdas capture nothing. They read the global window pointers FSearchFiles and FAbout
    // at click time, not when the menu is built.
    connect(MSearchFiles, &QAction::triggered, this, [] { platform::BringForward(FSearchFiles); });
    connect(MHomePage, &QAction::triggered, this, [] { platform::OpenWithDesktopOrSay(HomePage()); });
    connect(MAbout, &QAction::triggered, this, [] { ShowModal(FAbout); });
}

void TFMain::BuildMainPage()
{
    QWidget* body = AddScrolledPage(PCMain, TSMain, "TSMain", "Main");
    CBPlayAtStartup = Captioned(new QCheckBox(body), "CBPlayAtStartup", "Play at startup");
    // clicked fires only for the operator's clicks, not for setChecked. So filling the box from
    // the record does not write back to it.
    connect(CBPlayAtStartup, &QCheckBox::clicked, this,
            [](bool checked) { StationOptions.PlayAtStartup = checked; });
    auto* layout = new QVBoxLayout(body);
    layout->addWidget(CBPlayAtStartup);
    // The stretch keeps the check box at the top of the page.
    layout->addStretch();
}

void TFMain::BuildSoundPage()
{
    QWidget* body = AddScrolledPage(PCMain, TSSound, "TSSound", "Sound");
    PSonido = Named(new QWidget(body), "PSonido");
    LVolume = Captioned(new QLabel(PSonido), "LVolume", "Volume");
    LBalance = Captioned(new QLabel(PSonido), "LBalance", "Balance");
    TBMainVolumen = TrackBar(PSonido, "TBMainVolumen", 0, 100, 10);
    TBMainBalance = TrackBar(PSonido, "TBMainBalance", -100, 100, 20);
    // The filter sends the labels' mouse events through eventFilter, which turns a click on a
    // label into a reset of its bar.
    for (QLabel* label : {LVolume, LBalance})
        label->installEventFilter(this);
    // The bar's position goes straight to the controller as the master volume.
    connect(TBMainVolumen, &TLXTrackBar::OnChange, this,
            [this] { ssMainVolumeController1->SetVolume(TBMainVolumen->Position()); });
    // The bar's right end lowers the right channel: the stored balance keeps its meaning.
    connect(TBMainBalance, &TLXTrackBar::OnChange, this,
            [this] { ssMainVolumeController1->SetBalance(-TBMainBalance->Position()); });
    // Two rows: each label sits in the left column beside its bar.
    auto* controls = new QGridLayout(PSonido);
    controls->addWidget(LVolume, 0, 0);
    controls->addWidget(TBMainVolumen, 0, 1);
    controls->addWidget(LBalance, 1, 0);
    controls->addWidget(TBMainBalance, 1, 1);

    // The tags are -1 for the master mute, 0 for hour signals, 1 to 3 for the channels and 4 for
    // CUE. The boxes are laid out in a different order from their tags.
    GBMuteChannels = Named(new QGroupBox("Silenciar canales:", body), "GBMuteChannels");
    CBAll = MuteBox(GBMuteChannels, "CBAll", "All", -1);
    CB1 = MuteBox(GBMuteChannels, "CB1", "1", 1);
    CB2 = MuteBox(GBMuteChannels, "CB2", "2", 2);
    CB3 = MuteBox(GBMuteChannels, "CB3", "3", 3);
    CBHourSignals = MuteBox(GBMuteChannels, "CBHourSignals", "Hour signals", 0);
    CBCUE = MuteBox(GBMuteChannels, "CBCUE", "CUE", 4);
    auto* boxes = new QHBoxLayout(GBMuteChannels);
    for (QCheckBox* box : {CBAll, CB1, CB2, CB3, CBHourSignals, CBCUE}) {
        boxes->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this, box](bool checked) {
            // The tag is read from the box's property on each click, not captured when the
            // connection is made.
            CBSilenciarCanalesClick(box->property("Tag").toInt(), checked);
        });
    }
    // The layout keeps the panel in the middle of the page at every size of the window.
    auto* layout = new QVBoxLayout(body);
    // Equal stretches above and below centre the panel vertically, and AlignHCenter centres it
    // horizontally. The mute group sits at the bottom.
    layout->addStretch();
    layout->addWidget(PSonido, 0, Qt::AlignHCenter);
    layout->addStretch();
    layout->addWidget(GBMuteChannels);
}

bool TFMain::eventFilter(QObject* watched, QEvent* event)
{
    // Only mouse releases on the two labels are handled here. Every other event goes on to the
    // base class.
    if ((watched == LVolume || watched == LBalance) && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        auto* label = static_cast<QLabel*>(watched);
        // A left-button release inside the label counts as a click, so a press dragged off the
        // label does nothing.
        if (mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint())) {
            // The volume goes to the middle of its range with integer division: (100 + 0) / 2 =
            // 50. The balance goes to 0, the centre.
            if (watched == LVolume)
                TBMainVolumen->SetPosition((TBMainVolumen->MaxValue() + TBMainVolumen->MinValue()) / 2);
            else
                TBMainBalance->SetPosition(0);
            // Returning true consumes the release, so the label does not handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFMain::BuildLanguagesPage()
{
    QWidget* body = AddScrolledPage(PCMain, TSLanguages, "TSLanguages", "Languages");
    LBLanguages = NameList(body, "LBLanguages");
    // The list is fixed. SetLanguage turns a chosen entry such as "catala" into AppDir +
    // "catala.lng".
    LBLanguages->SetItems({"bable", "catala", "english", "espanol", "francais"});
    BLanguageSet = LibraryButton<TLbButton>(body, "BLanguageSet", "Set language");
    connect(BLanguageSet, &TLbButton::OnClick, this, &TFMain::SetLanguage);
    auto* layout = new QHBoxLayout(body);
    // The list takes all the spare width, and the button stays at the top beside it.
    layout->addWidget(LBLanguages, 1);
    layout->addWidget(BLanguageSet, 0, Qt::AlignTop);
}

void TFMain::BuildLogPage()
{
    QWidget* body = AddScrolledPage(PCMain, TSLog, "TSLog", "Log");
    MemoLog = Named(new QPlainTextEdit(body), "MemoLog");
    MemoLog->setReadOnly(true);
    // Log lines are not wrapped. Long lines scroll sideways instead.
    MemoLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The station runs for days: the oldest lines go.
    MemoLog->setMaximumBlockCount(MemoLogLines);
    // These Spanish captions are what shows before the window is translated; both names are in
    // ListTranslatedCaptions.
    BViewLog = LibraryButton<TLbButton>(body, "BViewLog", "Ver fichero de log");
    BClearLog = LibraryButton<TLbButton>(body, "BClearLog", "Borrar fichero de log");
    connect(BViewLog, &TLbButton::OnClick, this, [] { ViewLogFile(Log); });
    connect(BClearLog, &TLbButton::OnClick, this, &TFMain::BClearLogClick);
    RGLogLevel = Named(new QGroupBox("Log level", body), "RGLogLevel");
    // The group is parented to the group box, and its ids 0 to 2 are the Log.Level values. This
    // lets ShowLogLevel find the checked item with button(Log.Level).
    RGLogLevelItems = new QButtonGroup(RGLogLevel);
    auto* items = new QVBoxLayout(RGLogLevel);
    const QStringList captions{"None", "Simple", "Complex"};
    for (int index = 0; index < captions.size(); ++index) {
        auto* item = new QRadioButton(captions[index], RGLogLevel);
        item->setObjectName(QStringLiteral("RGLogLevel%1").arg(index));
        RGLogLevelItems->addButton(item, index);
        items->addWidget(item);
    }
    // idClicked fires only on the operator's clicks, and it sets the log level at once.
    connect(RGLogLevelItems, &QButtonGroup::idClicked, this, [](int index) { Log.Level = index; });
    auto* side = new QVBoxLayout;
    side->addWidget(BViewLog);
    side->addWidget(BClearLog);
    side->addWidget(RGLogLevel);
    side->addStretch();
    auto* layout = new QHBoxLayout(body);
    layout->addWidget(MemoLog, 1);
    layout->addLayout(side);
}

void TFMain::BuildSkinPage()
{
    QWidget* body = AddScrolledPage(PCMain, TSSkin, "TSSkin", "Skins");
    LBSkin = NameList(body, "LBSkin");
    BSkinLoad = LibraryButton<TLXSpeedButton>(body, "BSkinLoad", "Load skin");
    // This fixed 80 by 24 replaces the minimum size LibraryButton worked out from the caption.
    BSkinLoad->setMinimumSize(80, 24);
    connect(BSkinLoad, &TLXSpeedButton::OnClick, this, &TFMain::BSkinLoadClick);
    auto* layout = new QHBoxLayout(body);
    layout->addWidget(LBSkin, 1);
    layout->addWidget(BSkinLoad, 0, Qt::AlignTop);
}

void TFMain::BuildLaunchersPage()
{
    QWidget* body = AddScrolledPage(PCMain, TSLaunchers, "TSLaunchers", "Launchers");
    auto* layout = new QGridLayout(body);
    // There are 12 buttons. Launcher n goes to BCmd[n - 1], and its settings keys end in n.
    for (int n = 1; n <= static_cast<int>(BCmd.size()); ++n) {
        const QString name = QStringLiteral("BCmd%1").arg(n);
        auto* button = new QPushButton(name, body);
        button->setObjectName(name);
        button->setProperty("Tag", n);
        // Every launcher starts hidden. LoadLaunchers shows the ones the settings file marks
        // visible.
        button->hide();
        connect(button, &QPushButton::clicked, this, [this, n] { BCmdClick(n); });
        BCmd[n - 1] = button;
        // The buttons fill four columns, row by row. For example, n = 1 goes to (0,0), n = 5 to
        // (1,0) and n = 12 to (2,3).
        layout->addWidget(button, (n - 1) / 4, (n - 1) % 4);
    }
    // Row 3, the empty fourth row, takes the spare height, so the three rows of buttons stay at
    // the top.
    layout->setRowStretch(3, 1);
}

void TFMain::BuildUtilsPage()
{
    QWidget* body = AddScrolledPage(PCMain, TSUtils, "TSUtils", "Utils");
    LXBSetLogo = LibraryButton<TLXButton>(body, "LXBSetLogo", "Logo");
    LXBSetFonts = LibraryButton<TLXButton>(body, "LXBSetFonts", "Colors / fonts");
    CBSetPCDatetimeAtStartup =
        Captioned(new QCheckBox(body), "CBSetPCDatetimeAtStartup", "Set PC date time at startup");
    connect(LXBSetLogo, &TLXButton::OnClick, this, &TFMain::LXBSetLogoClick);
    connect(LXBSetFonts, &TLXButton::OnClick, this, [] { ShowModal(FFontsColorsChoose); });
    connect(CBSetPCDatetimeAtStartup, &QCheckBox::clicked, this,
            [](bool checked) { StationOptions.SetPCDatetimeAtStartup = checked; });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(LXBSetLogo);
    buttons->addWidget(LXBSetFonts);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(body);
    layout->addLayout(buttons);
    layout->addWidget(CBSetPCDatetimeAtStartup);
    layout->addStretch();
}

void TFMain::BuildDevicesPage()
{
    QWidget* body = AddScrolledPage(PCMain, TSDevices, "TSDevices", "Devices");
    BChannel1Device = Captioned(new QPushButton(body), "BChannel1Device", "Channel 1");
    BChannel2Device = Captioned(new QPushButton(body), "BChannel2Device", "Channel 2");
    BChannel3Device = Captioned(new QPushButton(body), "BChannel3Device", "Channel 3");
    BCUEDevice = Captioned(new QPushButton(body), "BCUEDevice", "CUE");
    // This button starts the desktop's own volume control.
    LXBWindowsMixer = LibraryButton<TLXButton>(body, "LXBWindowsMixer", "System\nMixer");
    LXBMixer = LibraryButton<TLXButton>(body, "LXBMixer", "Mixer");
    LXBDevInfo = LibraryButton<TLXButton>(body, "LXBDevInfo", "Device\nInfo");
    for (TLXButton* button : {LXBWindowsMixer, LXBDevInfo})
        button->SetMultiLine(true);
    const std::array<std::pair<QPushButton*, int>, 4> deviceButtons{
        {{BChannel1Device, 1}, {BChannel2Device, 2}, {BChannel3Device, 3}, {BCUEDevice, CueSlot}}};
    for (const auto& [button, slot] : deviceButtons)
        connect(button, &QPushButton::clicked, this, [this, slot = slot] { ShowDeviceWindow(slot); });
    connect(LXBWindowsMixer, &TLXButton::OnClick, this, [] { platform::OpenSystemMixer(); });
    connect(LXBMixer, &TLXButton::OnClick, this, [] { platform::BringForward(FMixer); });
    connect(LXBDevInfo, &TLXButton::OnClick, this, [] { ShowModal(FDeviceInformation); });
    auto* devices = new QVBoxLayout;
    auto* tools = new QVBoxLayout;
    for (QPushButton* button : {BChannel1Device, BChannel2Device, BChannel3Device, BCUEDevice}) {
        // The device buttons are added hidden. Nothing in this function shows them.
        button->hide();
        devices->addWidget(button);
    }
    for (TLXButton* button : {LXBWindowsMixer, LXBMixer, LXBDevInfo}) {
        // This fixed 72 by 40 minimum replaces the caption-based one and leaves room for the
        // two-line captions.
        button->setMinimumSize(72, 40);
        tools->addWidget(button);
    }
    devices->addStretch();
    tools->addStretch();
    auto* layout = new QHBoxLayout(body);
    layout->addLayout(devices);
    layout->addLayout(tools);
    layout->addStretch();
}

void TFMain::BuildFadePage()
{
    QWidget* body = AddScrolledPage(PCMain, TSFade, "TSFade", "Fade");
    PCFade = Named(new QTabWidget(body), "PCFade");
    // Tab n holds channel n's controls, which are stored in FadePages[n - 1] and have names ending
    // in n.
    for (int n = 1; n <= PlayoutChannelCount; ++n) {
        TFadePage& fade = FadePages[n - 1];
        fade.TSFadeChannel =
            AddPage(PCFade, QStringLiteral("TSFadeChannel%1").arg(n), QStringLiteral("Channel %1").arg(n));
        QWidget* page = fade.TSFadeChannel;
        // The design values 5, 5 and 60 are set before the connections below, so they do not write
        // into the record.
        fade.SEFadeInterval = SpinEdit(page, QStringLiteral("SEFadeInterval%1").arg(n), FadeIntervalRange, 5);
        fade.CBCrossfadeEnabled = new QCheckBox("Enabled", page);
        fade.CBCrossfadeEnabled->setObjectName(QStringLiteral("CBCrossfadeEnabled%1").arg(n));
        fade.SECrossfadeinterval =
            SpinEdit(page, QStringLiteral("SECrossfadeinterval%1").arg(n), CrossfadeIntervalRange, 5);
        fade.SECrossfademin =
            SpinEdit(page, QStringLiteral("SECrossfademin%1").arg(n), CrossfadeMinRange, 60);
        // valueChanged fires on any change, including setValue from code, whereas the check box's
        // clicked fires only for the operator.
        connect(fade.SEFadeInterval, &QSpinBox::valueChanged, this,
                [n](int value) { SetFadeOption(n, StationOptions.FadeInterval, value); });
        connect(fade.CBCrossfadeEnabled, &QCheckBox::clicked, this,
                [n](bool checked) { SetFadeOption(n, StationOptions.CrossfadeEnabled, checked); });
        connect(fade.SECrossfadeinterval, &QSpinBox::valueChanged, this,
                [n](int value) { SetFadeOption(n, StationOptions.CrossfadeInterval, value); });
        connect(fade.SECrossfademin, &QSpinBox::valueChanged, this,
                [n](int value) { SetFadeOption(n, StationOptions.CrossfadeMin, value); });
        auto* fadeout = new QGroupBox("Fadeout", page);
        auto* fadeoutForm = new QFormLayout(fadeout);
        fadeoutForm->addRow("Length (in sec.)", fade.SEFadeInterval);
        auto* crossfade = new QGroupBox("Crossfade", page);
        auto* crossfadeForm = new QFormLayout(crossfade);
        crossfadeForm->addRow(fade.CBCrossfadeEnabled);
        crossfadeForm->addRow("Length (in sec.)", fade.SECrossfadeinterval);
        crossfadeForm->addRow("Min. song length (in sec.)", fade.SECrossfademin);
        auto* layout = new QHBoxLayout(page);
        layout->addWidget(fadeout, 0, Qt::AlignTop);
        layout->addWidget(crossfade, 0, Qt::AlignTop);
    }
    // The body holds only the inner tab widget, which gets all the page's room.
    auto* layout = new QVBoxLayout(body);
    layout->addWidget(PCFade);
}

void TFMain::ListTranslatedCaptions()
{
    // Each name here has its Caption property translated. Any control that should be translated
    // must be named here.
    static const char* const captioned[] = {"MMain",
                                            "MExit",
                                            "MUtils",
                                            "MSearchFiles",
                                            "MHelp",
                                            "MHomePage",
                                            "MAbout",
                                            "CBPlayAtStartup",
                                            "LVolume",
                                            "LBalance",
                                            "GBMuteChannels",
                                            "CBAll",
                                            "CB1",
                                            "CB2",
                                            "CB3",
                                            "CBHourSignals",
                                            "CBCUE",
                                            "BLanguageSet",
                                            "BViewLog",
                                            "BClearLog",
                                            "RGLogLevel",
                                            "BSkinLoad",
                                            "LXBSetLogo",
                                            "LXBSetFonts",
                                            "CBSetPCDatetimeAtStartup",
                                            "BChannel1Device",
                                            "BChannel2Device",
                                            "BChannel3Device",
                                            "BCUEDevice",
                                            "LXBWindowsMixer",
                                            "LXBMixer",
                                            "LXBDevInfo"};
    // Each entry becomes a key of the form "FMain.<name>.Caption", for example
    // "FMain.MExit.Caption".
    for (const char* name : captioned)
        LangMain.Properties.append(QStringLiteral("FMain.%1.Caption").arg(QLatin1String(name)));
    // The log level items are translated as a single list under one key.
    LangMain.Properties.append(QStringLiteral("FMain.RGLogLevel.Items"));
    // This reads the tab widget's pages, so it must run after the pages are built. Example: the
    // first page yields "FMain.TSMain.Caption".
    for (int page = 0; page < PCMain->count(); ++page)
        LangMain.Properties.append(
            QStringLiteral("FMain.%1.Caption").arg(PCMain->widget(page)->objectName()));
    // This reads FadePages' pointers, so BuildFadePage must run first. For channel 1 it adds
    // "FMain.TSFadeChannel1.Caption" and "FMain.CBCrossfadeEnabled1.Caption".
    for (const TFadePage& fade : FadePages) {
        LangMain.Properties.append(QStringLiteral("FMain.%1.Caption").arg(fade.TSFadeChannel->objectName()));
        LangMain.Properties.append(
            QStringLiteral("FMain.%1.Caption").arg(fade.CBCrossfadeEnabled->objectName()));
    }
}
