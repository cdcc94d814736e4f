#include "playout/CUEPlayback.h"

#include "foundation/Log.h"
#include "foundation/Options.h"
#include "foundation/Strings.h"
#include "platform/Messages.h"
#include "platform_gui/Dialogs.h"
#include "playout/AudioLayer.h"
#include "playout/DeviceTables.h"
#include "playout/SlotDevice.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The one-time end sync runs on the audio library's thread: it only posts, naming its stream.
void PostCueEndProc(audiolib::Handle, audiolib::Handle stream, uint32_t, void* user)
{
    platform::PostMessage(static_cast<QObject*>(user), platform::WM_CUEEND, stream);
}

} // namespace

TCUEPlayback::Opened::Opened(Opened&& other) noexcept
    : exists(other.exists), stream(std::exchange(other.stream, 0))
{
}

TCUEPlayback::Opened& TCUEPlayback::Opened::operator=(Opened&& other) noexcept
{
    if (this != &other) {
        if (stream != 0)
            audiolib::StreamFree(stream);
        exists = other.exists;
        stream = std::exchange(other.stream, 0);
    }
    return *this;
}

TCUEPlayback::Opened::~Opened()
{
    if (stream != 0)
        audiolib::StreamFree(stream);
}

TCUEPlayback::TCUEPlayback(QObject* parent) : QObject(parent)
{
    platform::RegisterWindow(this, QStringLiteral("TCUEPlayback"));
}

void TCUEPlayback::SetUp()
{
    SetVolume(StationOptions.ChannelVolume[CueSlot]);
    savedVolume_ = volume_;
    InitOutputDevice();
}

void TCUEPlayback::PlayFile(const QString& path)
{
    StopPlayer();
    const uint64_t request = request_;
    ++opening_;
    platform::RunBoundedCall(
        this, path, lookBoundMs_,
        [path, device = SlotDeviceIndex(CueSlot)] {
            Opened opened;
            opened.exists = QFileInfo(path).isFile();
            QString errorText;
            if (opened.exists)
                opened.stream = OpenFileStream(device, path, errorText);
            return opened;
        },
        [this, path, request](platform::CallOutcome outcome, Opened opened) {
            --opening_;
            if (outcome != platform::CallOutcome::Answered) {
                WriteLog(1, 1, -1, -1, -1,
                         "CUE. " + platform::NoAnswerReason(outcome, lookBoundMs_) + " BAD theme? " +
                             Quoted(path));
                return;
            }
            if (request != request_ || !opened.exists)
                return;
            ShowStatus(QFileInfo(path).fileName());
            emit ShowRequested();
            OpenAndPlay(path, std::move(opened));
        });
}

void TCUEPlayback::OpenAndPlay(const QString& path, Opened opened)
{
    lastFile_ = path;
    ChannelStop(CueSlot);
    QString errorText;
    bool played = opened.stream != 0 && SetOutputDevice(SlotDeviceIndex(CueSlot));
    if (played) {
        const audiolib::Handle stream = opened.Take();
        ChannelPutOnAir(CueSlot, stream, lengthSec_);
        // The end sync is in place before the stream starts, so a very short file cannot end unseen,
        // and so is the volume: a muted player must not sound for a moment at full volume.
        ChannelSetSync(CueSlot, SyncEndOfStream | SyncOnce, 0, PostCueEndProc, static_cast<QObject*>(this));
        ChannelSetVolume(CueSlot, volume_);
        played = ChannelStartFile(CueSlot, errorText);
        if (played)
            playing_ = stream;
    } else {
        // The handle the file would have taken goes with opened.
        Channels[CueSlot].PutOnAir(0);
    }
    // A failed start leaves no stream in the slot.
    if (!played)
        platform::ShowMessage(QStringLiteral("Error opening theme. BAD theme? ") + Quoted(lastFile_));
}

void TCUEPlayback::StopPlayer()
{
    ++request_;
    playing_ = 0;
    if (ChannelIsActive(CueSlot))
        ChannelStop(CueSlot);
    ShowStatus(QString());
    ShowPosition(PositionMin);
}

void TCUEPlayback::SetVolume(int volume)
{
    volume_ = volume;
    ChannelSetVolume(CueSlot, volume);
    emit VolumeShown(volume);
}

void TCUEPlayback::SetMuted(bool on)
{
    if (on) {
        savedVolume_ = volume_;
        SetVolume(0);
    } else {
        SetVolume(savedVolume_);
        savedVolume_ = 0;
    }
}

bool TCUEPlayback::InitOutputDevice()
{
    return InitSlotOutputDevice(CueSlot);
}

void TCUEPlayback::PositionTick()
{
    // A file under a second has no whole second to divide by: the bar stays where it is.
    if (!ChannelIsActive(CueSlot))
        return;
    // The length stated when the file opened may since have become the exact one.
    lengthSec_ = ChannelLengthSeconds(CueSlot);
    if (lengthSec_ <= 0)
        return;
    ShowPosition(
        static_cast<int>(int64_t{ChannelPositionSeconds(CueSlot)} * 1000 / (int64_t{lengthSec_} * 10)));
}

void TCUEPlayback::Seek(int position)
{
    position_ = std::clamp(position, PositionMin, PositionMax);
    if (ChannelIsActive(CueSlot))
        ChannelSetPositionFraction(CueSlot, position_ / 100.0);
}

bool TCUEPlayback::event(QEvent* event)
{
    if (const auto* message = platform::AsMessage(event); message != nullptr && HandleMessage(*message))
        return true;
    return QObject::event(event);
}

bool TCUEPlayback::HandleMessage(const platform::MessageEvent& message)
{
    if (message.Msg() != platform::WM_CUEEND)
        return false;
    const auto stream = static_cast<audiolib::Handle>(message.WParamValue());
    // The end of a file stopped or replaced since (its message waited while the next one opened) is late.
    if (stream != 0 && stream == playing_)
        StopPlayer();
    return true;
}

void TCUEPlayback::ShowStatus(const QString& text)
{
    statusText_ = text;
    emit StatusShown(text);
}

void TCUEPlayback::ShowPosition(int position)
{
    position_ = std::clamp(position, PositionMin, PositionMax);
    emit PositionShown(position_);
}
