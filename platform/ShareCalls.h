#pragma once
// The one owner of what a share that hangs may cost. Every file-system call that may sit on a share (an
// open, a look at a file, a folder's listing, a stream's reads) is begun here, from whichever thread makes
// it, and ends here when it returns:
//  - its path is claimed for the call's length, and for the rest of a stream's life once its decoder is
//    found held in a read (Reading). Calls on one path are made one after the other: a call begun while
//    an earlier one on its path is in progress takes its Turn once that one returns, and gives up,
//    without touching the file, when its own bound passes first. Once the call in progress counts as
//    held, or a stream's decoder is held reading the path, a new call answers PathHeld at once. So no
//    second thread is ever risked on what holds the first (a share that never answers costs at most one
//    held thread per path), yet two quick calls on a file that answers (a check and a load, one request
//    naming a file twice) both go through. A stream whose reads answer claims nothing: the same file may
//    be opened again beside it;
//  - a call that has run a tenth of its own bound counts as held (its caller goes on without it). Calls
//    are counted per file system (the mount point, found from the mount table's text, never by asking the
//    share): once a file system has MaxCallsPerFileSystem calls in progress and one of them is held, a new
//    call on it answers FileSystemHeld at once, so a dead share holds that many threads at most; calls on
//    every other file system go on as before;
//  - nothing else is refused: a call that was not refused is made, and only its own bound tells its
//    caller that it went unanswered.
// Begin never touches the file system and never waits; any thread. The bounds themselves (how long a
// caller waits for an answer) are the callers', who hand answers over to their own threads: ShareLooks
// does it for batches of looks on the GUI thread.
#include <QString>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

class ShareCalls {
public:
    // More calls on one file system that holds one are not risked: a dead share holds that many threads at
    // most, whatever is asked of it.
    static constexpr int MaxCallsPerFileSystem = 64;
    static constexpr int HeldAfterBoundDivisor = 10;

    enum class Refusal {
        None,          // begun: make the call
        PathHeld,      // the call on the path in progress is held (or a stream's decoder is held reading it)
        FileSystemHeld // its file system has MaxCallsPerFileSystem calls in progress, one of them held
    };

    class Call;

    // A stream's stake in its path, from the call that opened it until its decoder has let go of the file.
    // It claims the path only once Held (its decoder sits in a read that gives no answer) or once the
    // stream is freed while its decoder may still be in a read (LetGo).
    class Reading {
    public:
        explicit Reading(QString path);
        ~Reading();
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;
        // From now on, and until this goes, the path answers PathHeld. Any thread.
        void Held();
        // The stream is freed before its decoder let go of the file: the read it may be in is from now a
        // call on the path like any other, with `boundMs` for its bound, until this goes. Calls on the path
        // take their turn after it, and once it counts as held they answer PathHeld, so a stream opened
        // ahead and freed inside a held read costs no second thread on the file. Once; any thread.
        void LetGo(int boundMs);

    private:
        const QString path_;
        bool held_ = false;           // under the owner's lock
        std::unique_ptr<Call> letGo_; // set once, before the decoder's thread is let go
    };

    // One call in progress: made on the thread that holds it, ended when it is destroyed or End is
    // called (on whichever thread the call returns). Movable, so a worker takes it along.
    class Call {
    public:
        Call() = default;
        Call(Call&& other) noexcept;
        Call& operator=(Call&& other) noexcept;
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;
        ~Call();

        // True when begun: the call is to be made once its Turn comes. False when refused (see Refused) or
        // already ended.
        explicit operator bool() const { return id_ != 0; }
        // On the thread that makes the call, before it: waits until the earlier calls on the path have
        // returned. False when the call's bound passed first (or it was not begun): it is not to be made,
        // and its caller's own bound answers for it.
        bool Turn() const;
        Refusal Refused() const { return refusal_; }
        const QString& Path() const { return path_; }

        // The stake of a stream the call opened, to be kept as long as the stream's decoder may read the
        // file. Null when not begun.
        std::shared_ptr<Reading> KeepReading() const;
        // The call has returned: it counts against its file system no more and, unless kept, its path
        // may be asked again.
        void End();

    private:
        friend class ShareCalls;
        QString path_;
        QString fileSystem_;
        uint64_t id_ = 0;
        std::chrono::steady_clock::time_point deadline_;
        Refusal refusal_ = Refusal::None;
    };

    // Begins a call on `path` that its caller waits `boundMs` for at most. Never refuses an empty path
    // (it claims nothing).
    static Call Begin(const QString& path, int boundMs);

    // Whether a call on `path` is in progress or a stream's decoder is held reading it.
    static bool Held(const QString& path);
    // Paths held so now in the whole process (tests and measurements).
    static size_t HeldPaths();
    // Calls in progress past their whole bound: on `fileSystem`, or on every one when it is empty (tests
    // and measurements).
    static int HeldCalls(const QString& fileSystem = QString());

    // The file system of `path`: the mount point it lies under, from the mount table's text; the share is
    // never asked. A path that is not absolute is taken from the working folder.
    static QString FileSystemOf(const QString& path);
    // Tests that cannot mount a share say which paths form a file system of their own; null restores the
    // mount table.
    using FileSystemFinder = std::function<QString(const QString& path)>;
    static void SetFileSystemFinderForTest(FileSystemFinder finder);
};

} // namespace platform
