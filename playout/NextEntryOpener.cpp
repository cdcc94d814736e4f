#include "playout/NextEntryOpener.h"

#include "platform/Messages.h"
#include "platform/ReapedThread.h"
#include "playout/AudioLayer.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <utility>

struct TNextEntryOpener::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    QObject* readyTarget = nullptr; // posted to through the window registry, which knows when it is gone
    OpenFunction open;
    Job wanted;
    uint64_t serial = 0;        // renewed with each job wanted: a worker's answer counts for its own job only
    bool done = false;          // the wanted job's open has finished: `ready` and `failure` say how
    audiolib::Handle ready = 0; // opened and not taken yet
    TFailure failure = TFailure::None;
    bool awaited = false; // Take found the wanted job in progress: say when it is done
    int running = 0;      // workers not finished yet
    bool closed = false;  // the opener is gone: a worker answering now touches nothing

    // Under the lock: `job` is wanted from now on. Answers the stream opened for the one before and not
    // taken, for the caller to free with no lock held.
    audiolib::Handle Replace(const Job& job)
    {
        wanted = job;
        ++serial;
        done = false;
        failure = TFailure::None;
        awaited = false;
        if (!job.Empty())
            ++running;
        return std::exchange(ready, 0);
    }

    // A worker's answer for job `answered`: kept when that job is still the one wanted, else freed.
    void Finish(uint64_t answered, audiolib::Handle stream, TFailure why)
    {
        std::unique_lock lock(mutex);
        if (closed) { // the program most likely ends: the library may be gone
            --running;
            return;
        }
        audiolib::Handle unwanted = stream;
        bool tell = false;
        if (answered == serial) {
            done = true;
            ready = std::exchange(unwanted, 0);
            failure = why;
            tell = std::exchange(awaited, false);
        }
        lock.unlock();
        // Freed, and the waiting channel told, before the worker counts as finished: an idle opener
        // holds nothing but `ready` and has nothing left to say.
        audiolib::StreamFree(unwanted);
        if (tell)
            platform::PostMessage(readyTarget, platform::WM_ENTRYOPENED);
        lock.lock();
        --running;
        changed.notify_all();
    }
};

namespace {

// Missing only when the file system says so: a failure to look (a share that gives up) makes the
// open fail, and the entry counts as a bad one.
bool Missing(const QString& path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

} // namespace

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
    audiolib::Handle ready = 0;
    {
        std::unique_lock lock(shared_->mutex);
        ready = shared_->Replace(Job());
        shared_->changed.wait_for(lock, std::chrono::milliseconds(LetGoMs),
                                  [this] { return shared_->running == 0; });
        shared_->closed = true;
    }
    audiolib::StreamFree(ready);
}

void TNextEntryOpener::Want(int device, const QString& path)
{
    const Job job{device, path};
    audiolib::Handle unwanted = 0;
    uint64_t serial = 0;
    {
        const std::lock_guard lock(shared_->mutex);
        if (shared_->wanted == job)
            return;
        unwanted = shared_->Replace(job);
        serial = shared_->serial;
    }
    audiolib::StreamFree(unwanted);
    if (job.Empty())
        return;
    // A thread of its own for each open: one held by a hung share never holds the next entry's. It is
    // let go at once; the reaper joins it once its open has returned.
    try {
        // The worker's path is a copy of its own, sharing no text with the GUI thread's strings, whose
        // users Qt counts with atomics the race detector does not see.
        const Job own{job.device, QString(job.path.constData(), job.path.size())};
        platform::ReapedThread([shared = shared_, serial, own] { Open(shared, serial, own); }).LetGo();
    } catch (const std::system_error&) {
        shared_->Finish(serial, 0, TFailure::Unplayable);
    }
}

TNextEntryOpener::TTaken TNextEntryOpener::Take(int device, const QString& path)
{
    if (path.isEmpty()) {
        Drop();
        return {0, false, TFailure::Missing};
    }
    Want(device, path);
    const std::lock_guard lock(shared_->mutex);
    // Opening it a second time here could hang the GUI thread on what holds the worker.
    if (!shared_->done) {
        shared_->awaited = true;
        return {0, true, TFailure::None};
    }
    const TTaken taken{std::exchange(shared_->ready, 0), false, shared_->failure};
    // Taken: wanted again later, it is opened again.
    shared_->wanted = Job();
    shared_->done = false;
    return taken;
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

void TNextEntryOpener::Open(const std::shared_ptr<Shared>& shared, uint64_t serial, const Job& job)
{
    OpenFunction open;
    {
        const std::lock_guard lock(shared->mutex);
        open = shared->open;
    }
    const audiolib::Handle stream = open(job.device, job.path);
    TFailure failure = TFailure::None;
    if (stream == 0)
        failure = Missing(job.path) ? TFailure::Missing : TFailure::Unplayable;
    shared->Finish(serial, stream, failure);
}
