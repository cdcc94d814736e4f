/*
 * Shows the pre-listen player as its own top-level window that stays on top, with a position bar,
 * stop and restart buttons, a volume bar and a status line, all driven by the TCUEPlayback held in
 * playback_. User actions go straight to playback_'s slots. playback_'s signals come back and set
 * the controls with the controls' own signals blocked, so a value the player shows is never sent
 * back as a seek or a volume change. A threaded timer calls the position tick every half second.
 * Posted messages go to playback_ before the widget's own handling. The first showing runs the
 * player's set-up once, and closing the window stops playback.
 */
#include "playout/CUEPlayer.h"

#include "foundation_gui/WindowHelpers.h"
#include "platform/Messages.h"
#include "platform_gui/WindowStack.h"
#include "playout/ThreadedTimer.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// Set elsewhere; the destructor clears it only while it still points at this window, and channel 1
// plays its focused file through it whenever it is not null.
TFCUEPlayer* FCUEPlayer = nullptr;

namespace {

constexpr uint32_t PositionIntervalMs = 500;

// The icon comes from the parent's style, so parent must not be null.
QToolButton* FlatButton(const char* name, QStyle::StandardPixmap glyph, const QString& hint, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setToolTip(hint);
    return button;
}

// The range is set before the value, so a position outside min..max is clamped into it.
QSlider* TrackBar(const char* name, int min, int max, int position, QWidget* parent)
{
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(QLatin1String(name));
    bar->setRange(min, max);
    bar->setValue(position);
    return bar;
}

} // namespace

// Qt::Window makes this a top-level window even when it has a parent. The controls are created
// before ConnectPlayback, which connects their pointers.
TFCUEPlayer::TFCUEPlayer(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FCUEPlayer"));
    setWindowTitle(QStringLiteral("CUE Player"));
    CreateControls();
    ConnectPlayback();
    resize(320, 110);
    // Without a window manager it has no close box: Escape closes it, as it closes the file search.
    CloseOnEscape(this);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    platform::RegisterWindow(this, QStringLiteral("TFCUEPlayer"));
}

TFCUEPlayer::~TFCUEPlayer()
{
    // The timer's handler reaches the player, which goes before the window's children.
    delete TSong;
    if (FCUEPlayer == this)
        FCUEPlayer = nullptr;
}

void TFCUEPlayer::CreateControls()
{
    // Both bars start where TCUEPlayback's own fields start (PositionMin and DesignVolume), so the
    // window agrees with the player before any signal arrives.
    TB =
        TrackBar("TB", TCUEPlayback::PositionMin, TCUEPlayback::PositionMax, TCUEPlayback::PositionMin, this);
    SBStop = FlatButton("SBStop", QStyle::SP_MediaStop, QStringLiteral("Stop"), this);
    SBReload = FlatButton("SBReload", QStyle::SP_BrowserReload, QStringLiteral("Restart"), this);
    VolumeCtrl = TrackBar("VolumeCtrl", 0, 100, TCUEPlayback::DesignVolume, this);
    VolumeCtrl->setTickInterval(10);
    VolumeCtrl->setTickPosition(QSlider::TicksBelow);
    SB = new QStatusBar(this);
    SB->setObjectName(QStringLiteral("SB"));
    SB->setToolTip(QStringLiteral("Stop"));
    SB->setSizeGripEnabled(false);
    SB->showMessage(QStringLiteral("CUE Player"));

    // Enabled at once, because PositionTick returns early while the slot is not active: ticks with
    // nothing loaded change nothing.
    TSong = new TThreadedTimer(this);
    TSong->setObjectName(QStringLiteral("TSong"));
    TSong->SetInterval(PositionIntervalMs);
    TSong->SetEnabled(true);

    auto* controls = new QHBoxLayout;
    controls->addWidget(SBStop);
    controls->addWidget(SBReload);
    controls->addWidget(VolumeCtrl, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TB);
    layout->addLayout(controls);
    layout->addWidget(SB);
}

void TFCUEPlayer::ConnectPlayback()
{
    connect(SBStop, &QToolButton::clicked, &playback_, &TCUEPlayback::StopPlayer);
    // Restart runs PlayFile on the last file, so the file is reopened from its start rather than
    // sought back to zero.
    connect(SBReload, &QToolButton::clicked, &playback_, &TCUEPlayback::Restart);
    connect(VolumeCtrl, &QSlider::valueChanged, &playback_, &TCUEPlayback::SetVolume);
    // Only the user's moves arrive here: the player's own moves are made with the signal blocked.
    connect(TB, &QSlider::valueChanged, &playback_, &TCUEPlayback::Seek);
    TSong->OnTimer = [this](QObject*) { playback_.PositionTick(); };

    connect(&playback_, &TCUEPlayback::StatusShown, SB,
            [this](const QString& text) { SB->showMessage(text); });
    connect(&playback_, &TCUEPlayback::PositionShown, TB, [this](int position) {
        const QSignalBlocker blocker(TB);
        TB->setValue(position);
    });
    connect(&playback_, &TCUEPlayback::VolumeShown, VolumeCtrl, [this](int volume) {
        const QSignalBlocker blocker(VolumeCtrl);
        VolumeCtrl->setValue(volume);
    });
    connect(&playback_, &TCUEPlayback::ShowRequested, this, [this] { platform::BringForward(this); });
}

// Runs only once. The saved cue volume and the output device are applied on the first showing, not
// at construction.
void TFCUEPlayer::DoFirstShow()
{
    if (!firstShow_)
        return;
    firstShow_ = false;
    playback_.SetUp();
}

bool TFCUEPlayer::event(QEvent* event)
{
    if (const auto* message = platform::AsMessage(event);
        message != nullptr && playback_.HandleMessage(*message))
        return true;
    return QWidget::event(event);
}

void TFCUEPlayer::showEvent(QShowEvent* event)
{
    DoFirstShow();
    QWidget::showEvent(event);
}

// StopPlayer also advances the request count, so a file still being opened when the window closes
// is freed on arrival and never started.
void TFCUEPlayer::closeEvent(QCloseEvent* event)
{
    playback_.StopPlayer();
    QWidget::closeEvent(event);
}
