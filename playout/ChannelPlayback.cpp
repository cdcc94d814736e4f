#include "playout/ChannelPlayback.h"

#include "foundation/Log.h"
#include "foundation/Options.h"
#include "foundation/QueueEntryText.h"
#include "foundation/Strings.h"
#include "platform/Messages.h"
#include "platform/ShareCalls.h"
#include "playout/AudioLayer.h"
#include "playout/ChannelQueue.h"
#include "playout/SlotBatch.h"
#include "playout/SlotDevice.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int ModuleChannel = 10;
constexpr int ModuleQueue = 200;
constexpr int EventItem = 100;
constexpr int EventResuming = 101;
constexpr int EventPausing = 103;
// An entry on air that has had nothing to play for this long, not at its end, is passed over as a bad
// one: well above a share's usual pause of a second or two, which the second decoded ahead covers.
constexpr int StallSeconds = 5;
// An entry on air that has had nothing to play for this long has the entries after it opened, so that at
// the stall time the first of them that answered starts at once, as after a wait for an open.
constexpr int StarvingMs = 1000;

// The sync procedures run on the audio library's thread: they only post, naming their stream.
void PostPlayNextProc(audiolib::Handle, audiolib::Handle stream, uint32_t, void* user)
{
    platform::PostMessage(static_cast<QObject*>(user), platform::WM_PLAYNEXT, stream);
}

void PostCrossfadePointProc(audiolib::Handle, audiolib::Handle stream, uint32_t, void* user)
{
    platform::PostMessage(static_cast<QObject*>(user), platform::WM_CROSSFADEPOINT, stream);
}

// Both name the time the stream has had nothing to play.
void PostStalledProc(audiolib::Handle, audiolib::Handle stream, uint32_t, void* user)
{
    platform::PostMessage(static_cast<QObject*>(user), platform::WM_STREAMSTALLED, stream,
                          StallSeconds * 1000);
}

void PostStarvingProc(audiolib::Handle, audiolib::Handle stream, uint32_t, void* user)
{
    platform::PostMessage(static_cast<QObject*>(user), platform::WM_STREAMSTALLED, stream, StarvingMs);
}

} // namespace

TChannelPlayback::TChannelPlayback(TChannelQueue& queue, QObject* parent)
    : QObject(parent), queue_(queue), channelNo_(queue.ChannelNo())
{
    platform::RegisterWindow(this, QStringLiteral("TChannelPlayback"));
    // Any change of the queue may change what follows the entry on air: nothing armed before it starts
    // once it begins, and the plan is armed anew after it, queued, so the current index has been
    // brought in line with the change by then.
    for (const auto signal : {&TChannelQueue::rowsAboutToBeInserted, &TChannelQueue::rowsAboutToBeRemoved})
        connect(&queue_, signal, this, &TChannelPlayback::QueueChanging);
    connect(&queue_, &TChannelQueue::layoutAboutToBeChanged, this, &TChannelPlayback::QueueChanging);
    connect(&queue_, &TChannelQueue::modelAboutToBeReset, this, &TChannelPlayback::QueueChanging);
    for (const auto signal : {&TChannelQueue::rowsInserted, &TChannelQueue::rowsRemoved})
        connect(&queue_, signal, this, &TChannelPlayback::QueueChanged, Qt::QueuedConnection);
    connect(&queue_, &TChannelQueue::layoutChanged, this, &TChannelPlayback::QueueChanged,
            Qt::QueuedConnection);
    connect(&queue_, &TChannelQueue::modelReset, this, &TChannelPlayback::QueueChanged, Qt::QueuedConnection);
    nextEntry_.TellEveryOpen();
    openOverdue_.setSingleShot(true);
    // The bound itself, not up to a twentieth of it later.
    openOverdue_.setTimerType(Qt::PreciseTimer);
    connect(&openOverdue_, &QTimer::timeout, this, &TChannelPlayback::OpenOverdue);
    aheadHeld_.setSingleShot(true);
    connect(&aheadHeld_, &QTimer::timeout, this, &TChannelPlayback::AheadHeld);
}

TChannelPlayback::~TChannelPlayback() = default;

TChannelPlayback::TReplan::TReplan(TChannelPlayback& playback) : playback_(playback)
{
    ++playback_.replanDepth_;
    playback_.Disarm();
    playback_.CatchUp();
}

TChannelPlayback::TReplan::~TReplan()
{
    if (--playback_.replanDepth_ == 0)
        playback_.Rearm();
}

void TChannelPlayback::SetRepeat(bool on)
{
    const TReplan replan(*this);
    repeat_ = on;
    OpenNextAhead();
}

void TChannelPlayback::SetRandom(bool on)
{
    const TReplan replan(*this);
    random_ = on;
    OpenNextAhead();
}

void TChannelPlayback::QueueChanged()
{
    const TReplan replan(*this);
    OpenNextAhead();
}

void TChannelPlayback::SetDuck(int volume)
{
    const TReplan replan(*this);
    duck_ = volume;
}

void TChannelPlayback::FadeSettingsChanged()
{
    const TReplan replan(*this);
}

void TChannelPlayback::DropAhead()
{
    armed_.Disarm();
    armed_.FreeAll();
    nextEntry_.Drop();
}

void TChannelPlayback::Disarm()
{
    std::vector<TArmedEntries::TArmed> started = armed_.Disarm();
    unbooked_.insert(unbooked_.end(), started.begin(), started.end());
}

void TChannelPlayback::CatchUp()
{
    // Booking may change the queue (a start-over drops entries), which disarms nothing more.
    const std::vector<TArmedEntries::TArmed> started = std::exchange(unbooked_, {});
    for (const TArmedEntries::TArmed& armed : started)
        Book(armed);
}

void TChannelPlayback::Book(const TArmedEntries::TArmed& armed)
{
    const audiolib::Handle previous = ChannelStream(channelNo_);
    armed_.Started(armed.stream);
    // The channel moves on as WM_PLAYNEXT would have moved it, over the labels the library passed.
    for (int step = 0; step <= queue_.Count(); ++step) {
        const int next = Advance(previous);
        if (next < 0) {
            // The queue was emptied or ended meanwhile: nothing would have started.
            audiolib::ChannelStop(armed.stream);
            return;
        }
        queue_.Paused = false;
        queue_.SetOnAir(false);
        if (next == armed.row.row() || queue_.Entry(next).Kind != ItemKindLabel) {
            // An edit since the plan was armed may have moved the entry: it is where the entry is now.
            if (armed.row.isValid() && next != armed.row.row())
                queue_.SetItemIndex(armed.row.row());
            break;
        }
        ++idleSteps_;
    }
    if (armed.afterPoint)
        fadingOut_ = previous;
    const int index = queue_.ItemIndex();
    const TTemaData entry = index >= 0 && index < queue_.Count() ? queue_.Entry(index) : TTemaData{};
    ShowEntry(entry);
    AnnounceEntry(entry);
    Channels[channelNo_].PutOnAir(armed.stream);
    queue_.LengthSec = armed.lengthSeconds;
    EntryStarted(entry.FileName, armed.stream, armed.crossfaded);
}

void TChannelPlayback::Rearm()
{
    if (armed_.Armed())
        return;
    const int slot = channelNo_;
    const audiolib::Handle onAir = ChannelStream(slot);
    if (onAir == 0 || onAir == fadingOut_ || queue_.Paused || !queue_.OnAir() || !awaited_.isEmpty() ||
        !ChannelIsPlaying(slot))
        return;
    const int device = SlotDeviceIndex(slot);
    const int crossfadeSeconds = StationOptions.CrossfadeInterval[slot];
    const int volume = std::clamp(AirVolume(), 0, 100);
    std::vector<audiolib::HandoverStep> steps;
    std::vector<TArmedEntries::TArmed> entries;
    std::vector<audiolib::Handle> used;
    audiolib::Handle previous = onAir;
    bool previousCrossfaded = fadingIn_ == onAir;
    int64_t reachMs = 0;
    bool unopened = false;
    // As the channel would go on: over labels and start-overs, up to a line-in entry.
    WalkAhead(queue_.ItemIndex(), [&](int index, const TTemaData& entry) {
        if (steps.size() >= size_t(planMostEntries_) || reachMs >= PlanReachMs)
            return false;
        TArmedEntries::TReady* ready = armed_.Unused(entry.FileName, used);
        if (ready == nullptr) {
            const audiolib::Handle stream = nextEntry_.TakeReady(device, entry.FileName);
            // Not opened yet: it starts the old way, or joins the plan once opened.
            unopened = stream == 0;
            if (unopened)
                return false;
            ready = &armed_.Keep(entry.FileName, stream);
        }
        const bool crossfaded = Crossfaded(entry);
        PrepareSyncs(*ready, crossfaded);
        const bool atPoint = previousCrossfaded && StationOptions.CrossfadeEnabled[slot];
        audiolib::HandoverStep step{previous, ready->stream};
        if (atPoint) {
            step.beforeEnd = audiolib::ChannelSeconds2Bytes(previous, static_cast<float>(crossfadeSeconds));
            step.fadeOutMs = uint32_t(StationOptions.FadeInterval[slot]) * 1000;
        }
        step.volume = volume;
        step.fadeInMs = crossfaded ? uint32_t(crossfadeSeconds) * 1000 : 0;
        steps.push_back(step);
        const auto lengthSeconds = static_cast<int>(
            audiolib::ChannelBytes2Seconds(ready->stream, audiolib::ChannelGetLength(ready->stream)));
        entries.push_back(
            {QPersistentModelIndex(queue_.index(index)), ready->stream, crossfaded, atPoint, lengthSeconds});
        used.push_back(ready->stream);
        previous = ready->stream;
        previousCrossfaded = crossfaded;
        reachMs += entry.Duration * 1000;
        return true;
    });
    // The same file further on (a repeat, an identification again) is opened once the one before is
    // taken; when it is, the plan grows.
    if (unopened)
        OpenNextAhead();
    armed_.Arm(steps, std::move(entries));
}

bool TChannelPlayback::Crossfaded(const TTemaData& entry) const
{
    return StationOptions.CrossfadeEnabled[channelNo_] &&
           entry.Duration > StationOptions.CrossfadeMin[channelNo_];
}

std::vector<audiolib::Handle> TChannelPlayback::SetEntrySyncs(audiolib::Handle stream, bool crossfaded)
{
    void* const target = static_cast<QObject*>(this);
    std::vector<audiolib::Handle> syncs;
    if (crossfaded) {
        // Counted back from the end: the length stated when a file opens may still change to what
        // really decodes, and the point moves with it.
        syncs.push_back(audiolib::ChannelSetSync(
            stream, SyncOnce | SyncPosition | SyncBeforeEnd,
            audiolib::ChannelSeconds2Bytes(stream,
                                           static_cast<float>(StationOptions.CrossfadeInterval[channelNo_])),
            PostCrossfadePointProc, target));
    }
    // Every entry ends into the next while it is still the active one, so an entry whose point never
    // comes (a seek past it, a shorter real length, no next entry then) does not leave the channel
    // silent.
    syncs.push_back(
        audiolib::ChannelSetSync(stream, SyncOnce | SyncEndOfStream, 0, PostPlayNextProc, target));
    // A read held on a hung share would hold the channel silent with entries left.
    syncs.push_back(audiolib::ChannelSetSync(stream, SyncOnce | SyncStalled, StallSeconds * 1000,
                                             PostStalledProc, target));
    syncs.push_back(audiolib::ChannelSetSync(stream, SyncStalled, StarvingMs, PostStarvingProc, target));
    return syncs;
}

void TChannelPlayback::PrepareSyncs(TArmedEntries::TReady& ready, bool crossfaded)
{
    const int key = crossfaded ? StationOptions.CrossfadeInterval[channelNo_] : -2;
    if (ready.syncsFor == key)
        return;
    for (const audiolib::Handle sync : ready.syncs)
        audiolib::ChannelRemoveSync(ready.stream, sync);
    ready.syncs = SetEntrySyncs(ready.stream, crossfaded);
    ready.syncsFor = key;
}

audiolib::Handle TChannelPlayback::TakeKept(const QString& path)
{
    TArmedEntries::TReady* ready = armed_.Unused(path, {});
    if (ready == nullptr)
        return 0;
    const audiolib::Handle stream = ready->stream;
    for (const audiolib::Handle sync : ready->syncs)
        audiolib::ChannelRemoveSync(stream, sync);
    armed_.Started(stream);
    return stream;
}

void TChannelPlayback::SetVolume(int volume)
{
    const TReplan replan(*this);
    volume_ = volume;
    // A fade-out runs to its end and its advance: the knob is for what starts next.
    const audiolib::Handle onAir = ChannelStream(channelNo_);
    if (onAir == 0 || onAir != fadingOut_)
        ChannelSetVolume(channelNo_, volume);
}

bool TChannelPlayback::event(QEvent* event)
{
    if (const auto* message = platform::AsMessage(event); message != nullptr && HandleMessage(*message))
        return true;
    return QObject::event(event);
}

bool TChannelPlayback::HandleMessage(const platform::MessageEvent& message)
{
    switch (message.Msg()) {
    case platform::WM_PLAYNEXT:
    case platform::WM_CROSSFADEPOINT:
    case platform::WM_ENTRYOPENED:
    case platform::WM_STREAMSTALLED:
        break;
    default:
        return false;
    }
    // The starts the library made before this message are booked first: a message of a stream it
    // handed over from is then a late one.
    const TReplan replan(*this);
    const auto stream = static_cast<audiolib::Handle>(message.WParamValue());
    switch (message.Msg()) {
    case platform::WM_PLAYNEXT:
        PlayNext(stream, message.LParamValue());
        return true;
    case platform::WM_CROSSFADEPOINT:
        CrossfadePoint(stream);
        return true;
    case platform::WM_ENTRYOPENED:
        EntryOpened();
        return true;
    case platform::WM_STREAMSTALLED:
        Stalled(stream, static_cast<int>(message.LParamValue()));
        return true;
    default:
        return false;
    }
}

void TChannelPlayback::PlayNext(audiolib::Handle stream, platform::LParam token)
{
    if (stream != 0 && stream != ChannelStream(channelNo_))
        return;
    if (token != 0 && token != advanceToken_)
        return;
    // The channel moving on by itself while the operator paused: the next entry waits, paused.
    const bool stayPaused = queue_.Paused && (stream != 0 || token != 0);
    const int next = Advance(stream);
    if (next < 0)
        return;
    queue_.Paused = stayPaused;
    queue_.SetOnAir(false);
    PlayItem(next);
}

int TChannelPlayback::Advance(audiolib::Handle stream)
{
    emit LeavingEntry();
    const int count = queue_.Count();
    if (count == 0)
        return -1;
    const int current = queue_.ItemIndex();
    if (current > 0)
        emit ScrollLineDown();
    int next = current + 1;
    if (next >= count) {
        if (!repeat_) {
            // The entry that moved the channel here has ended or faded out: its stop is not news.
            if (stream != 0)
                ChannelStop(channelNo_);
            StopAndEmpty();
            return -1;
        }
        if (idleSteps_ >= count) {
            WriteLog(1, 1, ModuleChannel, EventItem, channelNo_,
                     QStringLiteral("Repeating themes stopped: no theme could be played."));
            StopUnplayable();
            return -1;
        }
        WriteLog(1, 0, ModuleQueue, channelNo_, -1, QStringLiteral("Repeating themes"));
        queue_.RecomputeTotal();
        // Taken after the drop, so the dropped entries do not count as still to play.
        queue_.SetRemainingMs(queue_.TotalMs());
        if (queue_.Count() == 0) {
            StopAndEmpty();
            return -1;
        }
        next = 0;
    }
    // The shuffle keeps the current index on its entry, so the start is set after it.
    if (next == 0 && random_)
        queue_.ShuffleItems(true);
    // The entry on air hands over: it ends or fades out on its own beside the next one.
    Channels[channelNo_].ReleaseAir();
    queue_.SetItemIndex(next);
    return next;
}

void TChannelPlayback::CrossfadePoint(audiolib::Handle stream)
{
    if (stream == 0 || stream != ChannelStream(channelNo_) || !StationOptions.CrossfadeEnabled[channelNo_])
        return;
    fadingOut_ = stream;
    ChannelSlide(channelNo_, KeepFrequency, 0, KeepPan,
                 uint32_t(StationOptions.FadeInterval[channelNo_]) * 1000);
    // Named by the stream, so a stop or a jump before it arrives makes it a late one. A start-over
    // crossfades like any next entry.
    if (queue_.ItemIndex() < queue_.Count() - 1 || repeat_)
        platform::PostMessage(this, platform::WM_PLAYNEXT, stream);
    else // nothing starts now: the channel moves on when the fade ends, not seconds later at the end
        ChannelSetSync(channelNo_, SyncOnce | SyncSlideEnd, 0, PostPlayNextProc, static_cast<QObject*>(this));
}

void TChannelPlayback::Stalled(audiolib::Handle stream, int silentMs)
{
    // Only the entry on air counts: one that fades out beside it or was left is silent anyway.
    if (stream == 0 || stream != ChannelStream(channelNo_))
        return;
    if (silentMs < StallSeconds * 1000) {
        // What it reads from may hang: so may the streams opened ahead, which are let go and opened
        // anew, each with its own wait.
        starving_ = true;
        armed_.FreeAll();
        nextEntry_.Want(SlotDeviceIndex(channelNo_), FilesWhileWaiting(queue_.ItemIndex(), queue_.LastFile));
        return;
    }
    WriteLog(1, 1, ModuleChannel, EventItem, channelNo_,
             QStringLiteral("Playing theme. Nothing to play for %1 s from ").arg(StallSeconds) +
                 Quoted(queue_.LastFile) + QStringLiteral(". Go to next theme."));
    queue_.UpdateTimes(TimeStop, 0);
    // Freed as it stops; its decoder, held in the read, is let go and not waited for, and its file is not
    // opened again while the decoder is held.
    nextEntry_.ReadsHeld(stream);
    ChannelStop(channelNo_);
    SkipEntry();
}

void TChannelPlayback::EntryOpened()
{
    if (StillAwaited())
        PlayItem(queue_.ItemIndex());
    else
        OpenNextAhead(); // an entry ahead opened: the plan takes it, and what follows it is opened
}

void TChannelPlayback::OpenOverdue()
{
    const QString path = awaited_;
    EndWait();
    PassOverUnanswered(path);
}

void TChannelPlayback::PassOverUnanswered(const QString& path)
{
    WriteLog(1, 1, ModuleChannel, EventItem, channelNo_,
             QStringLiteral("Opening theme. No answer in ") + QString::number(OpenWaitFor() / 1000.0) +
                 QStringLiteral(" s. BAD theme? ") + Quoted(path));
    // The open that still holds its worker only frees its stream when it answers at last; those of the
    // entries after it go on.
    QStringList after = FilesWhileWaiting(queue_.ItemIndex(), path);
    after.removeAll(path); // a start-over may come back to it: it is let go all the same
    WantOpened(after);
    SkipEntry();
}

void TChannelPlayback::EndWait()
{
    openOverdue_.stop();
    awaited_.clear();
}

bool TChannelPlayback::StillAwaited() const
{
    const int index = queue_.ItemIndex();
    return !awaited_.isEmpty() && index >= 0 && index < queue_.Count() &&
           queue_.Entry(index).FileName == awaited_;
}

void TChannelPlayback::AwaitOpen(const QString& path, int leftMs)
{
    awaited_ = path;
    WantOpened(QStringList{path} + FilesWhileWaiting(queue_.ItemIndex(), path));
    openOverdue_.start(leftMs);
}

int TChannelPlayback::OpenWaitFor() const
{
    const int crossfadeMs =
        StationOptions.CrossfadeEnabled[channelNo_] ? StationOptions.CrossfadeInterval[channelNo_] * 1000 : 0;
    return std::max(openWaitMs_, crossfadeMs);
}

bool TChannelPlayback::Idle() const
{
    return !queue_.OnAir() && !queue_.Paused;
}

void TChannelPlayback::PlayItemAt(int index)
{
    const TReplan replan(*this);
    emit LeavingEntry();
    // What is on air stops, whichever handle it plays on and whether or not the next entry starts.
    ChannelStop(channelNo_);
    queue_.SetItemIndex(index - 1);
    queue_.Selection().setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    StartAfresh();
    CancelQueuedAdvances();
    PostPlayNext();
}

void TChannelPlayback::PlayItem(int index)
{
    const TReplan replan(*this);
    EndWait();
    if (index < 0 || index >= queue_.Count())
        return;
    const TTemaData entry = queue_.Entry(index);
    switch (entry.Kind) {
    case ItemKindFile:
        PlayFileItem(entry);
        break;
    case ItemKindLineIn:
        if (PlayLineInItem) {
            StartAfresh();
            PlayLineInItem(entry);
        }
        break;
    default: // a label is passed over, and so is an entry of no kind the channel plays
        SkipEntry();
        break;
    }
}

void TChannelPlayback::ShowEntry(const TTemaData& entry)
{
    emit TitleShown(entry.Title);
    queue_.ShowCountdown(0);
    queue_.SetOnAir(!queue_.Paused);
    if (!StationOptions.CrossfadeEnabled[channelNo_])
        ChannelStopBoth(channelNo_);
}

void TChannelPlayback::AnnounceEntry(const TTemaData& entry)
{
    queue_.LastFile = entry.FileName;
    emit BitrateShown(QStringLiteral("Bitrate: ") + QString::number(entry.Bitrate) +
                      QStringLiteral(" kbit/s"));
    queue_.ShowCountdown(entry.Duration * 1000);
}

void TChannelPlayback::EntryStarted(const QString& path, audiolib::Handle stream, bool crossfaded)
{
    fadingIn_ = crossfaded ? stream : 0;
    StartAfresh();
    OpenNextAhead();
    emit FileEntryStarted();
    emit ApplyFX();
    ++PlayCounter;
    WriteLog(1, 0, ModuleChannel, EventItem, channelNo_,
             path + QStringLiteral(" (") + QString::number(PlayCounter) + u')');
}

void TChannelPlayback::PlayFileItem(const TTemaData& entry)
{
    const int slot = channelNo_;
    // An empty path is a missing file: left alone, it would hold the channel silent with entries left.
    const QString& path = entry.FileName;
    ShowEntry(entry);
    // Opened on a worker, ahead as a rule: nothing for an entry touches the file system here, where a
    // hung share would freeze the station. One kept for a plan that did not reach it is taken first.
    TNextEntryOpener::TTaken taken;
    taken.stream = path.isEmpty() ? 0 : TakeKept(path);
    if (taken.stream == 0)
        taken = nextEntry_.Take(SlotDeviceIndex(slot), path);
    if (taken.opening) {
        // Its turn came while a worker still opens it (a slow disk, an early advance, a jump): it starts
        // as soon as the worker is done, or is passed over once its own open has waited too long. One
        // opened ahead has waited since its open began: a run of held entries waits once, together.
        if (const int left = OpenWaitFor() - taken.openingMs; left > 0)
            AwaitOpen(path, left);
        else
            PassOverUnanswered(path);
        return;
    }
    if (taken.failure == TNextEntryOpener::TFailure::Held ||
        taken.failure == TNextEntryOpener::TFailure::ShareHeld) {
        // A second open would only wait beside the first on what holds it; on a share that holds too many
        // calls already, no more are risked.
        WriteLog(1, 1, ModuleChannel, EventItem, slot,
                 (taken.failure == TNextEntryOpener::TFailure::Held
                      ? QStringLiteral("Opening theme. Still no answer from its last open. BAD theme? ")
                      : QStringLiteral("Opening theme. Its share already holds %1 calls. BAD theme? ")
                            .arg(platform::ShareCalls::MaxCallsPerFileSystem)) +
                     Quoted(path));
        SkipEntry();
        return;
    }
    if (taken.failure == TNextEntryOpener::TFailure::Missing) {
        WriteLog(1, 1, ModuleChannel, EventItem, slot,
                 QStringLiteral("Opening theme. No such file ") + Quoted(path) +
                     QStringLiteral(". Go to next theme."));
        queue_.SetRemainingMs(queue_.RemainingMs() - entry.Duration * 1000);
        SkipEntry();
        return;
    }
    AnnounceEntry(entry);

    const bool crossfaded = Crossfaded(entry);
    QString errorText; // the log line names the file; the reason is not kept
    bool started = taken.stream != 0;
    if (!started) // the handle the file would have taken is freed all the same
        Channels[slot].PutOnAir(0);
    if (started) {
        ChannelPutOnAir(slot, taken.stream, queue_.LengthSec);
        // While the operator paused, the entry starts silent and is paused at once; its volume,
        // fade and syncs wait with it for Play.
        const bool startPaused = queue_.Paused;
        if (startPaused) {
            ChannelSetVolume(slot, 0);
            started = ChannelStartFile(slot, errorText) && ChannelPause(slot);
        }
        // Heard as one: a fading-in entry never sounds at full volume before its fade begins.
        const TSlotBatch batch(slot);
        if (started && !startPaused)
            started = ChannelStartFile(slot, errorText);
        if (started) {
            if (crossfaded) {
                ChannelSetVolume(slot, 0);
                ChannelSlide(slot, KeepFrequency, AirVolume(), KeepPan,
                             uint32_t(StationOptions.CrossfadeInterval[slot]) * 1000);
            } else {
                ChannelSetVolume(slot, AirVolume());
            }
            SetEntrySyncs(taken.stream, crossfaded);
        }
    }
    if (!started) {
        WriteLog(1, 1, ModuleChannel, EventItem, slot,
                 QStringLiteral("Opening theme. BAD theme? ") + Quoted(path));
        SkipEntry();
        return;
    }
    EntryStarted(path, ChannelStream(slot), crossfaded);
}

void TChannelPlayback::SkipEntry()
{
    ++idleSteps_;
    platform::PostMessage(this, platform::WM_PLAYNEXT, 0, advanceToken_);
}

void TChannelPlayback::PostPlayNext()
{
    platform::PostMessage(this, platform::WM_PLAYNEXT);
}

void TChannelPlayback::OpenNextAhead()
{
    // While an entry awaits its open or the one on air starves, the opener works for it and the entries
    // after it.
    if (!awaited_.isEmpty() || starving_)
        return;
    // With nothing on air, nothing is opened ahead.
    if (ChannelStream(channelNo_) == 0) {
        nextEntry_.Drop();
        armed_.FreeAll();
        return;
    }
    const int heldAfterMs = openWaitMs_ / platform::ShareCalls::HeldAfterBoundDivisor;
    WantAhead(heldAfterMs);
    aheadHeld_.start(heldAfterMs);
}

void TChannelPlayback::AheadHeld()
{
    if (awaited_.isEmpty() && !starving_ && ChannelStream(channelNo_) != 0)
        WantAhead(0); // the timer ran as long as a held call does
}

void TChannelPlayback::WantAhead(int heldAfterMs)
{
    // As far as a plan reaches; the streams kept for the entries ahead stay theirs.
    const int index = queue_.ItemIndex();
    QStringList ahead = FilesAfter(index, planMostEntries_, PlanReachMs);
    // The first entry no plan can take yet, once its open has run `heldAfterMs`: the entries after it are
    // opened too, so a run of held entries has waited for them all by its turn.
    QStringList kept = armed_.KeptPaths();
    const auto first =
        std::find_if(ahead.begin(), ahead.end(), [&](const QString& path) { return !kept.removeOne(path); });
    if (first != ahead.end() && nextEntry_.OpeningMs(SlotDeviceIndex(channelNo_), *first) >= heldAfterMs) {
        for (const QString& path : FilesWhileWaiting(index, *first))
            if (!ahead.contains(path))
                ahead.append(path);
    }
    armed_.KeepOnly(ahead);
    WantOpened(ahead);
}

void TChannelPlayback::WantOpened(QStringList paths)
{
    for (const QString& kept : armed_.KeptPaths())
        paths.removeOne(kept);
    nextEntry_.Want(SlotDeviceIndex(channelNo_), paths);
}

QStringList TChannelPlayback::FilesWhileWaiting(int index, const QString& waited) const
{
    const QString share = platform::ShareCalls::FileSystemOf(waited);
    QStringList files;
    int elsewhere = 0;
    int onShare = 0;
    for (const QString& path :
         FilesAfter(index, AheadWhileAwaited + platform::ShareCalls::MaxCallsPerFileSystem)) {
        const bool there = platform::ShareCalls::FileSystemOf(path) == share;
        if ((there ? onShare : elsewhere) >=
            (there ? platform::ShareCalls::MaxCallsPerFileSystem : AheadWhileAwaited))
            continue;
        ++(there ? onShare : elsewhere);
        files.append(path);
    }
    return files;
}

void TChannelPlayback::WalkAhead(int index, const std::function<bool(int, const TTemaData&)>& visit) const
{
    const int count = queue_.Count();
    bool startedOver = false;
    bool fileInPass = false;
    for (int next = index + 1;; ++next) {
        if (next >= count) {
            // A shuffled start-over is not known before it happens; a pass without a file ends the walk.
            if (!repeat_ || random_ || (startedOver && !fileInPass) || count == 0)
                return;
            startedOver = true;
            fileInPass = false;
            next = 0;
        }
        const TTemaData& entry = queue_.Entry(next);
        // The start-over drops the entries not kept first; a label is passed over.
        if ((startedOver && entry.Keep == 0) || entry.Kind == ItemKindLabel)
            continue;
        if (entry.Kind != ItemKindFile)
            return; // a line-in entry
        fileInPass = true;
        if (!visit(next, entry))
            return;
    }
}

QStringList TChannelPlayback::FilesAfter(int index, int count, int64_t reachMs) const
{
    QStringList files;
    int64_t reachedMs = 0;
    WalkAhead(index, [&](int, const TTemaData& entry) {
        if (files.size() >= count || reachedMs >= reachMs)
            return false;
        files.append(entry.FileName);
        reachedMs += entry.Duration * 1000;
        return true;
    });
    return files;
}

void TChannelPlayback::PausePlayback()
{
    const TReplan replan(*this);
    ChannelPause(channelNo_);
    WriteLog(2, 0, ModuleChannel, EventPausing, channelNo_,
             queue_.LangChannel.GetText(QStringLiteral("pausing")));
}

void TChannelPlayback::ResumePlayback()
{
    const TReplan replan(*this);
    ChannelPlay(channelNo_);
    WriteLog(2, 0, ModuleChannel, EventResuming, channelNo_,
             queue_.LangChannel.GetText(QStringLiteral("resuming")));
}

void TChannelPlayback::PlayPauseClick(bool down)
{
    const TReplan replan(*this);
    if (queue_.Count() == 0) {
        StopAndEmpty();
        return;
    }
    // Only what really is paused resumes: a paused stream, or a line-in entry holding the air, whose
    // countdown runs on. Anything else starts the entry as from idle.
    if (down && queue_.Paused && (StreamPaused() || LineInEntryOnAir())) {
        queue_.Paused = false;
        queue_.SetOnAir(true);
        ResumePlayback();
        emit OperatorPaused(false);
        return;
    }
    if (down && queue_.OnAir()) {
        queue_.Paused = true;
        queue_.SetOnAir(false);
        PausePlayback();
        emit OperatorPaused(true);
        return;
    }
    // Idle: the current entry starts as it is, with no advance and no shuffle; an index the
    // queue no longer reaches starts the first entry.
    queue_.Paused = false;
    queue_.SetOnAir(true);
    int index = queue_.ItemIndex();
    if (index < 0 || index >= queue_.Count())
        index = 0;
    queue_.SetItemIndex(index);
    StartAfresh();
    PlayItem(index);
}

bool TChannelPlayback::StreamPaused() const
{
    return ChannelIsActive(channelNo_) && !ChannelIsPlaying(channelNo_);
}

bool TChannelPlayback::LineInEntryOnAir() const
{
    const int index = queue_.ItemIndex();
    return index >= 0 && index < queue_.Count() && queue_.Entry(index).Kind == ItemKindLineIn;
}

void TChannelPlayback::StopClick()
{
    const TReplan replan(*this);
    if (queue_.Count() == 0) {
        StopAndEmpty();
        return;
    }
    emit LeavingEntry();
    queue_.Paused = false;
    queue_.SetOnAir(false);
    queue_.UpdateTimes(TimeStop, 0);
    queue_.StopPlayback();
    CancelQueuedAdvances();
    PostPlayNext();
}

void TChannelPlayback::StopAll()
{
    const TReplan replan(*this);
    emit LeavingEntry();
    queue_.Paused = false;
    queue_.SetOnAir(false);
    queue_.StopPlayback();
    queue_.SetItemIndex(-1);
    CancelQueuedAdvances();
    nextEntry_.Drop();
    armed_.FreeAll();
}

void TChannelPlayback::FadeOut()
{
    const TReplan replan(*this);
    const int slot = channelNo_;
    const audiolib::Handle stream = ChannelStream(slot);
    // Pressed again, it would slide from near silence over a whole new fade: the one running goes on.
    if (stream != 0 && stream == fadingOut_)
        return;
    auto fadeMs = uint32_t(StationOptions.FadeInterval[slot]) * 1000;
    if (stream != 0 && stream == fadingIn_) {
        // Still rising from silence: fade out over the time it has risen, or not at all when it is
        // still below -40 dB, rather than hold near-silence for a whole fade.
        const double risen = audiolib::ChannelBytes2Seconds(stream, audiolib::ChannelGetPosition(stream));
        if (risen >= 0 && risen < StationOptions.CrossfadeInterval[slot]) {
            float volume = 0;
            audiolib::ChannelGetAttributes(stream, nullptr, &volume, nullptr);
            if (volume < 1.0f) {
                queue_.UpdateTimes(TimeStop, 0);
                ChannelStop(slot);
                platform::PostMessage(this, platform::WM_PLAYNEXT, 0, advanceToken_);
                return;
            }
            fadeMs = std::min(fadeMs, std::max<uint32_t>(uint32_t(risen * 1000), 1));
        }
    }
    fadingOut_ = stream;
    ChannelSlide(slot, KeepFrequency, 0, KeepPan, fadeMs);
    ChannelSetSync(slot, SyncSlideEnd, 0, PostPlayNextProc, static_cast<QObject*>(this));
    queue_.UpdateTimes(TimeFadeOut, 0);
}

bool TChannelPlayback::InitOutputDevice()
{
    const TReplan replan(*this);
    if (!InitSlotOutputDevice(channelNo_))
        return false;
    // At start-up the queue has just been emptied: a message posted then would only advance the
    // entry that the start-up page starts next.
    if (queue_.Count() > 0)
        PostPlayNext();
    return true;
}

void TChannelPlayback::StopUnplayable()
{
    emit LeavingEntry();
    nextEntry_.Drop();
    queue_.Paused = false;
    queue_.StopPlayback();
    queue_.SetItemIndex(-1);
    CancelQueuedAdvances();
    StartAfresh();
    emit PlayButtonRaised();
}

void TChannelPlayback::StopAndEmpty()
{
    nextEntry_.Drop();
    armed_.FreeAll();
    queue_.StopPlayback();
    queue_.ResetChannel();
    StartAfresh();
    emit PlayButtonRaised();
}
