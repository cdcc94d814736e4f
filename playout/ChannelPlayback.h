#pragma once
// A playout channel on air: WM_PLAYNEXT moves it to the entry after the current one, file entries
// start with their volume, fade-in and syncs, the crossfade point fades the entry out while the next
// one fades in, the end of the queue stops or starts over, and the transport (Play/Pause, Stop,
// Stop all, jumps, fade-out, volume) acts on the slot. Non-visual: the channel window mirrors the
// state kept here and in the queue.
//
// The channel takes its decisions ahead: whenever an entry starts or anything changes what follows it,
// the entries after it that are opened already are armed in the audio library, which starts each at the
// end or the crossfade point of the one before by itself. The GUI thread then only keeps the books of
// those starts, so a held GUI thread is never dead air. The plan stops where only this object can go
// on: a line-in entry, an entry not opened yet, a shuffled start-over.
//
// The audio library's sync procedures only post WM_PLAYNEXT, WM_CROSSFADEPOINT or WM_STREAMSTALLED to
// this object, with the stream that fired as wParam; a posted message with wParam 0 comes from the channel
// itself or from outside and always acts. A message of a stream that is not on air in the slot any more (it
// was faded, stopped or jumped away from, or the library handed over from it) is a late one and is ignored.
#include "audiolib/AudioLib.h"
#include "platform/AnswerWait.h"
#include "platform/Messages.h"
#include "playout/ArmedEntries.h"
#include "playout/NextEntryOpener.h"
#include "playout/TemaData.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class TChannelQueue;

namespace platform {
class MessageEvent;
}

class TChannelPlayback : public QObject {
    Q_OBJECT
public:
    explicit TChannelPlayback(TChannelQueue& queue, QObject* parent = nullptr);
    ~TChannelPlayback() override;

    // Around whatever acts on what the channel plays or may change what follows it: the plan armed in the
    // library is taken back first and the starts it made meanwhile are booked, so the action meets the
    // entry that is heard; the plan is armed anew once the outermost one ends. The operator's actions
    // that reach the slot or the flags from outside this object (the line input, the microphone, the
    // list's deletions) hold one too.
    class TReplan {
    public:
        explicit TReplan(TChannelPlayback& playback);
        ~TReplan();
        TReplan(const TReplan&) = delete;
        TReplan& operator=(const TReplan&) = delete;

    private:
        TChannelPlayback& playback_;
    };

    // Control state the window mirrors: BRepeat down, BRnd down, the VolumeCtrl position (0..100).
    bool Repeat() const { return repeat_; }
    bool Random() const { return random_; }
    void SetRepeat(bool on);
    void SetRandom(bool on);
    int Volume() const { return volume_; }
    // The knob moved: the current stream takes the new volume at once.
    void SetVolume(int volume);

    // WM_PLAYNEXT, WM_CROSSFADEPOINT, WM_ENTRYOPENED and WM_STREAMSTALLED, from this object's event()
    // or forwarded by the window; false for any other message.
    bool HandleMessage(const platform::MessageEvent& message);

    // Nothing plays or waits paused: the queue is empty or ended, or the channel was stopped. Only
    // then does a WM_PLAYNEXT from outside start it without cutting an entry.
    bool Idle() const;

    // Makes entry index the next to start, stopping what the channel plays, and posts WM_PLAYNEXT.
    void PlayItemAt(int index);
    // Starts the entry by its kind: a file, a line-in entry, or a label, which is passed over.
    void PlayItem(int index);
    void PausePlayback();
    void ResumePlayback();

    // The transport; `down` is the Play button's state after the click.
    void PlayPauseClick(bool down);
    void StopClick();
    void StopAll();
    // Slides the current stream to silence over the fade-out length; the next entry starts then. While
    // the current stream already fades out, nothing changes.
    void FadeOut();

    // Initialises the slot's output device and posts WM_PLAYNEXT; on failure the "Media Error" box.
    // False when the device could not be initialised.
    bool InitOutputDevice();

    // Starts a line-in entry; set by the line-in feature. Without it a line-in entry holds the
    // channel where it is.
    std::function<void(const TTemaData& entry)> PlayLineInItem;
    // What the channel's own advances carry; Stop, Stop all and jumps change it.
    platform::LParam AdvanceToken() const { return advanceToken_; }
    // While set (0..100), entries start at this volume instead of the knob's: the microphone ducks
    // the channel. -1: the knob's.
    void SetDuck(int volume);
    // The fade or crossfade settings changed: what follows the entry on air is armed anew.
    void FadeSettingsChanged();

    // The next file entries, opened ahead while the current one plays.
    TNextEntryOpener& NextEntry() { return nextEntry_; }
    // Lets go of every entry opened or armed ahead (before a leak check).
    void DropAhead();
    // How far the entries armed ahead reach at most: this many, or this much air after the one on air.
    static constexpr int PlanMostEntries = 32;
    static constexpr int64_t PlanReachMs = 120000;
    // Tests that count the streams open ahead narrow it to fewer entries.
    void SetPlanReach(int entries) { planMostEntries_ = entries; }
    // The entries armed now (tests and measurements).
    int ArmedCount() const { return armed_.ArmedCount(); }
    // An entry whose turn has come waits platform::AnswerWaitMs for its open, or to the end of the
    // crossfade time when that is later, before it is passed over as a bad one. Tests shorten it.
    void SetOpenWait(int milliseconds)
    {
        openWaitMs_ = milliseconds;
        nextEntry_.SetWait(milliseconds);
    }
    // While an entry waits for its open (or for its reads on air), the file entries after it are opened
    // too, so that when its wait runs out the first of them that answered starts at once: this many on
    // other file systems than the waiting entry's, and every one on its file system up to the owner's cap
    // of held calls, which a dead share holds all together. A run of entries on a share that hangs costs
    // one wait however long it is, not one each.
    static constexpr int AheadWhileAwaited = 16;

signals:
    void TitleShown(const QString& title);
    void BitrateShown(const QString& text);
    // The end of the queue without repeat: the Play button goes up.
    void PlayButtonRaised();
    // The list scrolls one line down as the channel moves on.
    void ScrollLineDown();
    // A file entry started on the slot's current stream, at its own rate.
    void FileEntryStarted();
    // A file entry started on the slot's current stream: the effects window adds its effects now.
    void ApplyFX();
    // The channel leaves its current entry: it moves on, stops or jumps.
    void LeavingEntry();
    // The operator's Play/Pause paused the channel (true) or resumed it (false).
    void OperatorPaused(bool paused);

protected:
    bool event(QEvent* event) override;

private:
    TChannelQueue& queue_;
    int channelNo_;
    bool repeat_ = false;
    bool random_ = false;
    int volume_ = 0;
    int duck_ = -1;
    int AirVolume() const { return duck_ >= 0 ? duck_ : volume_; }
    // Entries passed since an entry last started; a repeating queue in which every entry fails
    // stops instead of starting over for ever.
    int idleSteps_ = 0;
    // An entry started, or the operator started the channel: no entry has been passed over since.
    void StartAfresh()
    {
        idleSteps_ = 0;
        starving_ = false;
    }
    // The entry on air has had nothing to play for a while: the entries after it are opened for it.
    bool starving_ = false;
    // The channel's own advances past an entry it did not start carry this as lParam; Stop, Stop all
    // and a jump change it, so an advance still queued from before them does nothing.
    platform::LParam advanceToken_ = 1;
    // The stream that started rising from silence last, and the one a fade-out or a crossfade point
    // last slid down.
    audiolib::Handle fadingIn_ = 0;
    audiolib::Handle fadingOut_ = 0;
    TNextEntryOpener nextEntry_{this};
    // The path of the file entry whose turn came while a worker still opened it (empty: none waits): it
    // starts once the worker is done, unless the channel has moved on by then.
    QString awaited_;
    int openWaitMs_ = platform::AnswerWaitMs;
    QTimer openOverdue_; // runs while an entry waits for its open
    // Runs from the open ahead of the next entries until an open counts as held: then the entries after it
    // are opened too, so a run of held entries has waited for them all by its turn.
    QTimer aheadHeld_;

    int replanDepth_ = 0;
    int planMostEntries_ = PlanMostEntries;
    TArmedEntries armed_;
    // Started by the library and not booked yet, in their order.
    std::vector<TArmedEntries::TArmed> unbooked_;
    // The library starts nothing more of the plan; what it started waits for CatchUp.
    void Disarm();
    // Keeps the books of the starts the library made, as if each entry had started here.
    void CatchUp();
    void Book(const TArmedEntries::TArmed& armed);
    // Arms the entries after the one on air, as far as they are opened and the plan reaches.
    void Rearm();
    // The queue is about to change under the plan.
    void QueueChanging() { Disarm(); }
    // It changed: what follows the entry on air is opened and armed anew.
    void QueueChanged();
    // Steps 1 to 4 of WM_PLAYNEXT: the index the channel moves to, -1 when it stopped or nothing
    // is left. `stream` is the stream that moved it there (0: none).
    int Advance(audiolib::Handle stream);
    // Whether a file entry rises from silence and hands over at its crossfade point.
    bool Crossfaded(const TTemaData& entry) const;
    // Sets the syncs of a file entry's stream, with no lock of the slot's needed.
    std::vector<audiolib::Handle> SetEntrySyncs(audiolib::Handle stream, bool crossfaded);
    void PrepareSyncs(TArmedEntries::TReady& ready, bool crossfaded);
    // The stream kept for `path`, now the caller's, with the syncs set for its plan removed; 0 for none.
    audiolib::Handle TakeKept(const QString& path);
    // The file entry's title and countdown show, and the channel goes on air.
    void ShowEntry(const TTemaData& entry);
    // What the channel shows of a file entry whose stream goes on air.
    void AnnounceEntry(const TTemaData& entry);
    // The books of a file entry that started on `stream`.
    void EntryStarted(const QString& path, audiolib::Handle stream, bool crossfaded);
    void PlayNext(audiolib::Handle stream, platform::LParam token);
    void EntryOpened();
    // The awaited entry's open is overdue: the channel passes it over.
    void OpenOverdue();
    // The entry at `path`, the current one, had no answer from its open in time: its open is let go,
    // the entries after it stay wanted, and the channel goes on.
    void PassOverUnanswered(const QString& path);
    // The entry awaiting its open, if any, waits no more: the channel starts another entry, stops or
    // jumps.
    void EndWait();
    // The awaited entry is still the channel's current one: nothing has moved the channel on.
    bool StillAwaited() const;
    // Waits `leftMs` more for the open of the entry at `path`.
    void AwaitOpen(const QString& path, int leftMs);
    // How long an entry waits for its open: the open wait, or the crossfade time when that is longer.
    int OpenWaitFor() const;
    void CrossfadePoint(audiolib::Handle stream);
    // The entry on air has had nothing to play for `silentMs`: at the stall time it is passed over as a
    // bad entry; before it, the entries after it are opened.
    void Stalled(audiolib::Handle stream, int silentMs);
    // The end of the queue, or a transport command on an empty one: stopped, emptied, Play up.
    void StopAndEmpty();
    // A repeating queue none of whose entries could play: stopped with Play up, its list kept, since the
    // list is the operator's and a share that comes back makes it playable again.
    void StopUnplayable();
    void PlayFileItem(const TTemaData& entry);
    // Not started (missing, unreadable or passed over): the channel goes on to the next entry.
    void SkipEntry();
    void PostPlayNext();
    // Has the file entries that follow the one on air opened ahead, as far as a plan reaches; with
    // nothing on air, or no file entry next, nothing is kept open.
    void OpenNextAhead();
    // The open ahead of the first entry no plan can take yet may not have answered in the time a call
    // counts as held in.
    void AheadHeld();
    // Has the entries after the one on air opened ahead, as far as a plan reaches, and past an entry among
    // them whose open has run `heldAfterMs` (held on its share) the entries after it (see
    // AheadWhileAwaited); lets go of what was kept for any other.
    void WantAhead(int heldAfterMs);
    // Has the files at `paths` opened ahead, but those a stream is kept for already.
    void WantOpened(QStringList paths);
    // The paths of the next `count` file entries that start after entry `index` on their own, in their
    // order, up to a line-in entry; none past a start-over that cannot be known yet (a shuffled one).
    QStringList FilesAfter(int index, int count, int64_t reachMs = INT64_MAX) const;
    // Visits the file entries that start after entry `index` on their own, in their order (over labels
    // and start-overs that can be known), up to a line-in entry or until `visit` says no.
    void WalkAhead(int index, const std::function<bool(int, const TTemaData&)>& visit) const;
    // The files opened while the entry at `waited` holds the channel (see AheadWhileAwaited).
    QStringList FilesWhileWaiting(int index, const QString& waited) const;
    void CancelQueuedAdvances()
    {
        ++advanceToken_;
        EndWait();
    }
    // The slot's current stream is paused.
    bool StreamPaused() const;
    // The current entry is a line-in entry: while the channel is paused, the line input has the air.
    bool LineInEntryOnAir() const;
};
