#include "playout/NextEntryOpener.h"

#include "platform/HeldPaths.h"
#include "platform/Messages.h"
#include "platform/ReapedThread.h"
#include "playout/AudioLayer.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// Missing only when the file system says so: a failure to look (a share that gives up) makes the
// open fail, and the entry counts as a bad one.
bool Missing(const QString& path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

} // namespace

// One open wanted: in progress, or done and not taken yet.
struct TNextEntryOpener::Launch {
    uint64_t serial;
    Job job; // the worker's own copy
    platform::HeldPaths::Claim claim;
};

struct TNextEntryOpener::Shared {
    struct Wanted {
        Job job;
        uint64_t serial = 0;        // a worker's answer counts for its own open only
        bool done = false;          // `ready` and `failure` say how it went
        audiolib::Handle ready = 0; // opened and not taken yet
        TFailure failure = TFailure::None;
        bool awaited = false; // Take found it in progress: say when it is done
    };

    std::mutex mutex;
    std::condition_variable changed;
    QObject* readyTarget = nullptr; // posted to through the window registry, which knows when it is gone
    OpenFunction open;
    std::vector<Wanted> wanted; // in the caller's order
    uint64_t serial = 0;
    int running = 0;     // workers not finished yet
    bool closed = false; // the opener is gone: an answer only frees its stream

    std::vector<Wanted>::iterator Find(const Job& job)
    {
        return std::find_if(wanted.begin(), wanted.end(),
                            [&](const Wanted& open) { return open.job == job; });
    }

    // Under the lock: the open of `job`, added to `launches` unless an earlier open of its path is
    // still held: no second thread waits on what holds the first.
    Wanted NewOpen(const Job& job, std::vector<Launch>& launches)
    {
        Wanted open{job, ++serial};
        if (platform::HeldPaths::Claim claim = platform::HeldPaths::TryClaim(job.path)) {
            ++running;
            // Its own copy of the path, sharing no text with the GUI thread's strings, whose users Qt
            // counts with atomics the race detector does not see.
            launches.push_back(
                {serial, {job.device, QString(job.path.constData(), job.path.size())}, std::move(claim)});
        } else {
            open.done = true;
            open.failure = TFailure::Held;
        }
        return open;
    }

    // A worker's answer for open `answered`: kept while that open is wanted, else freed.
    void Finish(uint64_t answered, audiolib::Handle stream, TFailure why)
    {
        std::unique_lock lock(mutex);
        audiolib::Handle unwanted = stream;
        bool tell = false;
        if (!closed) {
            if (const auto it = std::find_if(wanted.begin(), wanted.end(),
                                             [&](const Wanted& open) { return open.serial == answered; });
                it != wanted.end()) {
                it->done = true;
                it->ready = std::exchange(unwanted, 0);
                it->failure = why;
                tell = std::exchange(it->awaited, false);
            }
        }
        lock.unlock();
        // Freed, and the waiting channel told, before the worker counts as finished: an idle opener
        // holds nothing but what is ready and has nothing left to say.
        audiolib::StreamFree(unwanted);
        if (tell)
            platform::PostMessage(readyTarget, platform::WM_ENTRYOPENED);
        lock.lock();
        --running;
        changed.notify_all();
    }

    // Runs on a worker.
    static void Open(const std::shared_ptr<Shared>& shared, Launch& launch)
    {
        OpenFunction open;
        {
            const std::lock_guard lock(shared->mutex);
            open = shared->open;
        }
        const audiolib::Handle stream = open(launch.job.device, launch.job.path);
        TFailure failure = TFailure::None;
        if (stream == 0)
            failure = Missing(launch.job.path) ? TFailure::Missing : TFailure::Unplayable;
        // Answered: the path may be opened again as soon as the answer is known.
        launch.claim.Release();
        shared->Finish(launch.serial, stream, failure);
    }
};

TNextEntryOpener::TNextEntryOpener(QObject* ready) : shared_(std::make_shared<Shared>())
{
    shared_->readyTarget = ready;
    shared_->open = [](int device, const QString& path) {
        QString errorText; // the channel logs the file when it fails to start it
        return OpenFileStream(device, path, errorText);
    };
}

TNextEntryOpener::~TNextEntryOpener()
{
    Drop();
    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait_for(lock, std::chrono::milliseconds(LetGoMs),
                              [this] { return shared_->running == 0; });
    shared_->closed = true;
}

void TNextEntryOpener::Want(int device, const QStringList& paths)
{
    std::vector<Launch> launches;
    std::vector<audiolib::Handle> unwanted;
    {
        const std::lock_guard lock(shared_->mutex);
        std::vector<Shared::Wanted> kept;
        for (const QString& path : paths) {
            const Job job{device, path};
            if (path.isEmpty() ||
                std::any_of(kept.begin(), kept.end(), [&](const auto& open) { return open.job == job; }))
                continue;
            if (const auto it = shared_->Find(job); it != shared_->wanted.end()) {
                kept.push_back(std::move(*it));
                shared_->wanted.erase(it);
            } else {
                kept.push_back(shared_->NewOpen(job, launches));
            }
        }
        // What is no longer wanted: a ready stream is freed, an open in progress frees its own.
        for (const Shared::Wanted& open : shared_->wanted)
            if (open.ready != 0)
                unwanted.push_back(open.ready);
        shared_->wanted = std::move(kept);
    }
    for (const audiolib::Handle stream : unwanted)
        audiolib::StreamFree(stream);
    Start(launches);
}

TNextEntryOpener::TTaken TNextEntryOpener::Take(int device, const QString& path)
{
    if (path.isEmpty()) {
        Drop();
        return {0, false, false, TFailure::Missing};
    }
    const Job job{device, path};
    std::vector<Launch> launches;
    TTaken taken;
    {
        const std::lock_guard lock(shared_->mutex);
        auto it = shared_->Find(job);
        // Found held when it was wanted ahead: asked again now, the earlier open may have answered.
        if (it != shared_->wanted.end() && it->failure == TFailure::Held) {
            shared_->wanted.erase(it);
            it = shared_->wanted.end();
        }
        const bool ahead = it != shared_->wanted.end();
        if (!ahead) {
            shared_->wanted.push_back(shared_->NewOpen(job, launches));
            it = std::prev(shared_->wanted.end());
        }
        if (!it->done) {
            // Opening it a second time here could hang the GUI thread on what holds the worker.
            it->awaited = true;
            taken = {0, true, ahead, TFailure::None};
        } else {
            // Taken: wanted again later, it is opened again.
            taken = {it->ready, false, false, it->failure};
            shared_->wanted.erase(it);
        }
    }
    Start(launches);
    return taken;
}

void TNextEntryOpener::Start(std::vector<Launch>& launches)
{
    for (Launch& launch : launches) {
        const uint64_t serial = launch.serial;
        // A thread of its own for each open: one held by a hung share never holds another entry's. It
        // is let go at once; the reaper joins it once its open has returned.
        try {
            platform::ReapedThread([shared = shared_, launch = std::move(launch)]() mutable {
                Shared::Open(shared, launch);
            }).LetGo();
        } catch (const std::system_error&) {
            // No thread can start (the task limit is reached): a failed open, never the end of the
            // program. The claim went with the work that never ran.
            shared_->Finish(serial, 0, TFailure::Unplayable);
        }
    }
}

void TNextEntryOpener::WaitIdle()
{
    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait(lock, [this] { return shared_->running == 0; });
}

int TNextEntryOpener::Busy()
{
    const std::lock_guard lock(shared_->mutex);
    return shared_->running;
}

void TNextEntryOpener::SetOpenFunction(OpenFunction open)
{
    const std::lock_guard lock(shared_->mutex);
    shared_->open = std::move(open);
}
