#include "playout/NextEntryOpener.h"

#include "platform/Messages.h"
#include "platform/ReapedThread.h"
#include "platform/ShareCalls.h"
#include "playout/AudioLayer.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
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
    platform::ShareCalls::Call call;
};

struct TNextEntryOpener::Shared {
    struct Wanted {
        Job job;
        uint64_t serial = 0; // a worker's answer counts for its own open only
        std::chrono::steady_clock::time_point begun;
        bool done = false;          // `ready` and `failure` say how it went
        audiolib::Handle ready = 0; // opened and not taken yet
        TFailure failure = TFailure::None;
        bool awaited = false; // Take found it in progress: say when it is done

        int RunningMs() const
        {
            return int(std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - begun)
                           .count());
        }
    };

    std::mutex mutex;
    std::condition_variable changed;
    QObject* readyTarget = nullptr; // posted to through the window registry, which knows when it is gone
    OpenFunction open;
    std::vector<Wanted> wanted; // in the caller's order
    uint64_t serial = 0;
    int waitMs = 5000; // the bound each open is begun with
    // The stakes of the streams opened here, while they may still be read.
    std::map<audiolib::Handle, std::weak_ptr<platform::ShareCalls::Reading>> readings;
    int running = 0;     // workers not finished yet
    bool closed = false; // the opener is gone: an answer only frees its stream
    bool tellEveryOpen = false;

    std::vector<Wanted>::iterator Find(const Job& job)
    {
        return std::find_if(wanted.begin(), wanted.end(),
                            [&](const Wanted& open) { return open.job == job; });
    }

    // Under the lock: the open of `job`, added to `launches` unless an earlier open of its path is
    // still held: no second thread waits on what holds the first.
    Wanted NewOpen(const Job& job, std::vector<Launch>& launches)
    {
        Wanted open{job, ++serial, std::chrono::steady_clock::now()};
        if (platform::ShareCalls::Call call = platform::ShareCalls::Begin(job.path, waitMs)) {
            ++running;
            // Its own copy of the path, sharing no text with the GUI thread's strings, whose users Qt
            // counts with atomics the race detector does not see.
            launches.push_back(
                {serial, {job.device, QString(job.path.constData(), job.path.size())}, std::move(call)});
        } else {
            open.done = true;
            open.failure = call.Refused() == platform::ShareCalls::Refusal::FileSystemHeld
                               ? TFailure::ShareHeld
                               : TFailure::Held;
        }
        return open;
    }

    // Its decoder may sit in a read on the share as long as the stream lives: the stream keeps its stake
    // in the path until the decoder has let go of the file, and the opener knows it by the stream. Freed
    // with its decoder still at work (opened ahead and no longer wanted, or passed over), the stake claims
    // the path until the decoder returns.
    void KeepReading(audiolib::Handle stream, const std::shared_ptr<platform::ShareCalls::Reading>& reading)
    {
        std::unique_lock lock(mutex);
        const int boundMs = waitMs;
        lock.unlock();
        audiolib::StreamKeepWhileReading(stream, reading, [stake = std::weak_ptr(reading), boundMs] {
            if (const auto held = stake.lock())
                held->LetGo(boundMs);
        });
        lock.lock();
        std::erase_if(readings, [](const auto& known) { return known.second.expired(); });
        readings[stream] = reading;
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
                tell = std::exchange(it->awaited, false) || (tellEveryOpen && it->ready != 0);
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
        if (!launch.call.Turn()) {
            // Its wait passed behind an earlier call on its path that has not returned.
            launch.call.End();
            shared->Finish(launch.serial, 0, TFailure::Held);
            return;
        }
        const audiolib::Handle stream = open(launch.job.device, launch.job.path);
        TFailure failure = TFailure::None;
        if (stream == 0)
            failure = Missing(launch.job.path) ? TFailure::Missing : TFailure::Unplayable;
        else
            shared->KeepReading(stream, launch.call.KeepReading());
        launch.call.End();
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
        return {0, false, 0, TFailure::Missing};
    }
    const Job job{device, path};
    std::vector<Launch> launches;
    TTaken taken;
    {
        const std::lock_guard lock(shared_->mutex);
        auto it = shared_->Find(job);
        // Found held when it was wanted ahead: asked again now, the earlier open may have answered.
        if (it != shared_->wanted.end() &&
            (it->failure == TFailure::Held || it->failure == TFailure::ShareHeld)) {
            shared_->wanted.erase(it);
            it = shared_->wanted.end();
        }
        if (it == shared_->wanted.end()) {
            shared_->wanted.push_back(shared_->NewOpen(job, launches));
            it = std::prev(shared_->wanted.end());
        }
        if (!it->done) {
            // Opening it a second time here could hang the GUI thread on what holds the worker.
            it->awaited = true;
            taken = {0, true, it->RunningMs(), TFailure::None};
        } else {
            // Taken: wanted again later, it is opened again.
            taken = {it->ready, false, 0, it->failure};
            shared_->wanted.erase(it);
        }
    }
    Start(launches);
    return taken;
}

audiolib::Handle TNextEntryOpener::TakeReady(int device, const QString& path)
{
    const std::lock_guard lock(shared_->mutex);
    const auto it = shared_->Find({device, path});
    if (it == shared_->wanted.end() || !it->done || it->ready == 0)
        return 0;
    const audiolib::Handle stream = it->ready;
    shared_->wanted.erase(it);
    return stream;
}

void TNextEntryOpener::TellEveryOpen()
{
    const std::lock_guard lock(shared_->mutex);
    shared_->tellEveryOpen = true;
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

int TNextEntryOpener::OpeningMs(int device, const QString& path)
{
    const std::lock_guard lock(shared_->mutex);
    const auto it = shared_->Find({device, path});
    return it != shared_->wanted.end() && !it->done ? it->RunningMs() : -1;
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

void TNextEntryOpener::ReadsHeld(audiolib::Handle stream)
{
    std::shared_ptr<platform::ShareCalls::Reading> reading;
    {
        const std::lock_guard lock(shared_->mutex);
        if (const auto it = shared_->readings.find(stream); it != shared_->readings.end())
            reading = it->second.lock();
    }
    if (reading)
        reading->Held();
}

void TNextEntryOpener::SetWait(int milliseconds)
{
    const std::lock_guard lock(shared_->mutex);
    shared_->waitMs = milliseconds;
}

void TNextEntryOpener::SetOpenFunction(OpenFunction open)
{
    const std::lock_guard lock(shared_->mutex);
    shared_->open = std::move(open);
}
