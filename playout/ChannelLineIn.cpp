#include "playout/ChannelLineIn.h"

#include "foundation/Options.h"
#include "playout/AudioLayer.h"
#include "playout/ChannelPlayback.h"
#include "playout/ChannelQueue.h"
#include "playout/DeviceTables.h"

#include <utility>

TChannelLineIn::TChannelLineIn(TChannelQueue& queue, TChannelPlayback& playback, QObject* parent)
    : QObject(parent), queue_(queue), playback_(playback), channelNo_(queue.ChannelNo())
{
    playback_.PlayLineInItem = [this](const TTemaData& entry) { PlayLineInItem(entry); };
    connect(&TTimerLineIn, &platform::ClockTimer::Timeout, this, &TChannelLineIn::TimerLineInTimer);
    connect(&playback_, &TChannelPlayback::LeavingEntry, this, &TChannelLineIn::LeaveLineIn);
    connect(&playback_, &TChannelPlayback::OperatorPaused, this, &TChannelLineIn::OperatorPaused);
    connect(&queue_, &TChannelQueue::rowsRemoved, this, &TChannelLineIn::EntryRemoved);
    connect(&queue_, &TChannelQueue::modelReset, this, &TChannelLineIn::EntryRemoved);
}

void TChannelLineIn::PlayLineInItem(const TTemaData& entry)
{
    // An entry takes over a line-in opened by hand: its end gives the air to the queue.
    manualFound_.reset();
    entryHeld_ = true;
    entry_ = QPersistentModelIndex(queue_.index(queue_.ItemIndex()));
    entryToken_ = playback_.AdvanceToken();
    entrySeconds_ = entry.Duration;
    // The operator's Pause holds over a run of line-ins as over files: the entry waits for Play with
    // the studio line closed and its time not running.
    entryWaiting_ = operatorPaused_ && queue_.Paused;
    if (!entryWaiting_)
        OpenEntry();
}

void TChannelLineIn::OpenEntry()
{
    // In 64 bits, held by the timer at its longest; 0 s never starts it.
    TTimerLineIn.Start(entrySeconds_ * 1000);
    SetLineInDown(true);
    emit VisualiserCleared();
    StartLineIn();
}

void TChannelLineIn::OperatorPaused(bool paused)
{
    operatorPaused_ = paused;
    // Play on a line-in entry that waited under the Pause starts it whole.
    if (!paused && entryWaiting_ && EntryCurrent()) {
        entryWaiting_ = false;
        OpenEntry();
    }
}

void TChannelLineIn::StartLineIn()
{
    queue_.Paused = true;
    operatorPaused_ = false;
    queue_.SetOnAir(false);
    playback_.PausePlayback();
    emit PositionTimerEnabled(false);
    ChannelPauseBoth(channelNo_);
    Switch(MixerSourceKind::Line, true);
}

void TChannelLineIn::EndLineIn(const TAirState& found)
{
    queue_.Paused = found.paused;
    operatorPaused_ = found.operatorPaused;
    queue_.SetOnAir(found.onAir);
    emit PositionTimerEnabled(true);
    if (found.onAir)
        ChannelPlayBoth(channelNo_);
    Switch(MixerSourceKind::Line, false);
}

void TChannelLineIn::TimerLineInTimer()
{
    // A timer that outlived its entry ends nothing else: the line input closes all the same.
    if (!EntryCurrent()) {
        LeaveLineIn();
        return;
    }
    ForgetEntry();
    SetLineInDown(false);
    if (operatorPaused_ && queue_.Paused) {
        // The operator's Pause holds over the end, as over the end of a file: the line input closes,
        // the streams stay paused and the next entry starts paused.
        emit PositionTimerEnabled(true);
        Switch(MixerSourceKind::Line, false);
    } else {
        EndLineIn();
    }
    platform::PostMessage(&playback_, platform::WM_PLAYNEXT, 0, entryToken_);
}

void TChannelLineIn::LeaveLineIn()
{
    if (!entryHeld_)
        return;
    ForgetEntry();
    emit PositionTimerEnabled(true);
    if (!lineInDown_)
        return;
    SetLineInDown(false);
    queue_.Paused = false;
    Switch(MixerSourceKind::Line, false);
}

bool TChannelLineIn::EntryCurrent() const
{
    return entryHeld_ && entry_.isValid() && entry_.row() == queue_.ItemIndex();
}

void TChannelLineIn::EntryRemoved()
{
    if (entryHeld_ && !entry_.isValid())
        LeaveLineIn();
}

void TChannelLineIn::ForgetEntry()
{
    TTimerLineIn.Stop();
    entryHeld_ = false;
    entryWaiting_ = false;
    entry_ = QPersistentModelIndex();
}

void TChannelLineIn::LineInClick(bool down)
{
    const TChannelPlayback::TReplan replan(playback_);
    SetLineInDown(down);
    if (down) {
        manualFound_ = TAirState{queue_.Paused, queue_.OnAir(), operatorPaused_};
        emit VisualiserCleared();
        StartLineIn();
        return;
    }
    const std::optional<TAirState> found = std::exchange(manualFound_, std::nullopt);
    if (!found || (queue_.Paused && !queue_.OnAir())) {
        EndLineIn(found.value_or(TAirState{}));
        return;
    }
    // Play, Stop or a jump took the air while the line input had it: only the line input closes.
    emit PositionTimerEnabled(true);
    Switch(MixerSourceKind::Line, false);
}

void TChannelLineIn::MicClick(bool down)
{
    const TChannelPlayback::TReplan replan(playback_);
    if (down)
        MicOn();
    else
        MicOff();
}

void TChannelLineIn::MicOn()
{
    micDown_ = true;
    SavedVolume = playback_.Volume();
    const int ducked = StationOptions.MicFadeVolMinPercent[channelNo_];
    playback_.SetDuck(ducked);
    ChannelSlide(channelNo_, KeepFrequency, ducked, KeepPan,
                 uint32_t(StationOptions.MicFadeInterval[channelNo_]) * 1000);
    Switch(MixerSourceKind::Microphone, true);
}

void TChannelLineIn::MicOff()
{
    // Only a ducked channel comes back up: closing a microphone that was never opened (the window's
    // set-up does) must not slide what plays to a volume nobody saved.
    if (micDown_)
        ChannelSlide(channelNo_, KeepFrequency, SavedVolume, KeepPan,
                     uint32_t(StationOptions.MicFadeInterval[channelNo_]) * 1000);
    micDown_ = false;
    playback_.SetDuck(-1);
    Switch(MixerSourceKind::Microphone, false);
}

void TChannelLineIn::SetMuted(bool on)
{
    const int position = on ? 0 : SavedVolume;
    SavedVolume = on ? playback_.Volume() : 0;
    playback_.SetVolume(position);
    emit KnobMoved(position);
}

void TChannelLineIn::CloseLineIn()
{
    ForgetEntry();
    SetLineInDown(false);
    Switch(MixerSourceKind::Line, false);
}

void TChannelLineIn::SetLineInDown(bool down)
{
    if (lineInDown_ == down)
        return;
    lineInDown_ = down;
    emit LineInButtonChanged(down);
}

void TChannelLineIn::Switch(MixerSourceKind kind, bool enable)
{
    // The mixer of the device the slot really plays on: an unknown name plays on device 1.
    const QString device = GetDeviceName(OutputDevices, SlotDeviceIndex(channelNo_));
    EnableMixerSource(Mix, kind, device, enable);
}
