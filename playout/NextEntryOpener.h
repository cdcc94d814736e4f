#pragma once
// Opens the channel's file entries on worker threads, ahead of their turn as a rule, so that starting
// one on the GUI thread costs only the start and nothing for an entry touches the file system there.
// A stream opened for an entry that is not wanted any more is freed, never handed out. The GUI thread
// never waits for a worker: an entry still being opened when its turn comes is reported as such, and
// the worker says so with WM_ENTRYOPENED once it is done. A worker held in an open (a slow disk or a
// hung network mount) holds nothing else: the other entries wanted are opened by workers of their own,
// and the held one, let go, frees its stream when it answers at last. Every open is a call of
// platform::ShareCalls, and a stream it opened keeps its path claimed while its decoder may read it: while
// either is held, no second open of the path starts and its turn answers Held at once, so a share that
// never answers costs one thread per file, not one per pass, and a decoder held in a read is never joined
// by a second one on the same file.
#include "audiolib/AudioLib.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TNextEntryOpener {
public:
    // What opens a file as a stopped stream of an output device (0 when it cannot); the audio
    // layer's by default. Runs on a worker.
    using OpenFunction = std::function<audiolib::Handle(int device, const QString& path)>;

    // Why an entry could not be opened. Held: an earlier open of its path, or a stream of it, still waits
    // for an answer. ShareHeld: its file system holds too many calls with no answer to risk one more.
    enum class TFailure { None, Missing, Unplayable, Held, ShareHeld };
    // The answer for an entry whose turn has come.
    struct TTaken {
        audiolib::Handle stream = 0; // stopped, now the caller's
        bool opening = false;        // a worker still opens it: WM_ENTRYOPENED follows
        int openingMs = 0;           // opening: how long its open has run (begun ahead, or now)
        TFailure failure = TFailure::None;
    };

    // `ready` gets WM_ENTRYOPENED when an open that Take found in progress has finished.
    explicit TNextEntryOpener(QObject* ready = nullptr);
    // Frees whatever was opened and not taken. A worker still in an open after LetGoMs is let go: it
    // frees what it opened when it answers, and touches nothing else of the program.
    ~TNextEntryOpener();
    TNextEntryOpener(const TNextEntryOpener&) = delete;
    TNextEntryOpener& operator=(const TNextEntryOpener&) = delete;

    static constexpr int LetGoMs = 1000;

    // The next entries are the files at `paths`, in their order, to play on output device `device`:
    // each is opened ahead unless it already is. A stream opened for anything else is freed.
    void Want(int device, const QStringList& paths);
    void Want(int device, const QString& path) { Want(device, QStringList{path}); }
    // Nothing is wanted any more (the channel stopped, or no file entry comes next).
    void Drop() { Want(-1, QStringList()); }
    // The entry at `path` on `device`, whose turn has come. Never waits: an entry not opened ahead
    // starts opening now, and one still opening answers `opening`. The other entries wanted stay so.
    TTaken Take(int device, const QString& path);
    // How long the open of the entry at `path` on `device` has run, when it is wanted and has not
    // answered yet; -1 otherwise.
    int OpeningMs(int device, const QString& path);
    // The stream of the entry at `path` on `device` when its open is done and it opened, now the
    // caller's; 0 otherwise, and then nothing changes.
    audiolib::Handle TakeReady(int device, const QString& path);
    // From now on `ready` also gets WM_ENTRYOPENED whenever a stream wanted ahead has opened.
    void TellEveryOpen();
    // Waits until no worker is left in an open (tests and measurements).
    void WaitIdle();
    // Workers still in an open or about to say they are done (tests and measurements).
    int Busy();
    void SetOpenFunction(OpenFunction open);
    // The stream, opened here, has had nothing to play for so long that its decoder is taken as held in a
    // read: its file is opened no more until the decoder has let go of it.
    void ReadsHeld(audiolib::Handle stream);
    // How long the channel waits for an open at most: one running longer counts as held on its share.
    void SetWait(int milliseconds);

private:
    struct Job {
        int device = -1;
        QString path;
        bool operator==(const Job&) const = default;
    };
    struct Shared;
    struct Launch;
    // Shared with the workers, which may outlive the opener.
    std::shared_ptr<Shared> shared_;

    // Starts the workers of opens added under the lock, with no lock held.
    void Start(std::vector<Launch>& launches);
};
