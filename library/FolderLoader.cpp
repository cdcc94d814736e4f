#include "library/FolderLoader.h"

#include "platform/QueuedCall.h"
#include "platform/ReapedThread.h"
#include "platform/ShareCalls.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// Files read while the GUI has not taken the previous batch; beyond this the worker waits.
constexpr size_t MaxPendingFiles = 2048;

enum class Step { Processing, Adding, Files, PassedOver, PageRead, End };

struct Event {
    explicit Event(Step step, QString text = {}, uint64_t page = 0, FolderFileList files = {},
                   platform::CallOutcome why = platform::CallOutcome::Answered)
        : step(step), text(std::move(text)), page(page), files(std::move(files)), why(why)
    {
    }
    Step step;
    QString text;
    uint64_t page;
    FolderFileList files;
    platform::CallOutcome why;
};

using Clock = std::chrono::steady_clock;

// One folder's reading, under its load's lock: the bound counts while the reader is in the file system,
// not while it waits for the GUI to take what it read.
struct FolderRead {
    bool inFileSystem = true;
    Clock::time_point since = Clock::now();
    bool done = false;
    bool passedOver = false; // from then on the reader hands over nothing
};

} // namespace

// One load. The GUI side takes its events only while it is the loader's current load, so a cancelled
// load never reaches a later one's pages.
struct TFolderLoad {
    std::mutex lock;
    std::condition_variable taken;
    std::condition_variable progress; // a folder's reader moved on, or the load stopped
    bool stop = false;                // set by the GUI thread; after it the worker posts nothing more
    bool posted = false;              // a request to take the pending events is on its way to the GUI
    size_t pendingFiles = 0;
    std::vector<Event> pending; // under lock
    TFolderLoader* owner;
    std::function<void()> fileHook;
    int boundMs = TFolderLoader::FolderBoundMs;
    platform::ReapedThread worker; // holds this load itself: let go, never joined here

    // Queues the event and posts one take request unless one is on its way. False once stopped, or once
    // the folder the event comes from was passed over.
    bool Offer(const std::shared_ptr<TFolderLoad>& self, Event&& event, FolderRead* from = nullptr)
    {
        std::unique_lock guard(lock);
        if (from)
            from->inFileSystem = false;
        if (event.step == Step::Files)
            taken.wait(guard, [this] { return pendingFiles < MaxPendingFiles || stop; });
        if (stop || (from && from->passedOver))
            return false;
        // Files of one page in a row make one batch.
        if (event.step == Step::Files && !pending.empty() && pending.back().step == Step::Files &&
            pending.back().page == event.page) {
            for (FolderFile& file : event.files)
                pending.back().files.push_back(std::move(file));
        } else {
            pending.push_back(std::move(event));
        }
        if (pending.back().step == Step::Files)
            ++pendingFiles;
        if (!posted) {
            posted = true;
            TFolderLoader* target = owner;
            platform::QueueCall(target, [target, self] { target->Take(self); });
        }
        if (from) {
            from->inFileSystem = true;
            from->since = Clock::now();
            progress.notify_all();
        }
        return true;
    }

    // Reads one folder on a thread of its own and waits for it within the bound. False once stopped.
    static bool ReadFolder(const std::shared_ptr<TFolderLoad>& self, uint64_t page, const QString& folder)
    {
        platform::ShareCalls::Call claim = platform::ShareCalls::Begin(folder, self->boundMs);
        if (!claim)
            return self->Offer(self,
                               Event(Step::PassedOver, folder, page, {}, platform::CallOutcome::StillHeld));
        auto read = std::make_shared<FolderRead>();
        try {
            platform::ReapedThread reader([self, read, page, folder, claim = std::move(claim)]() mutable {
                // Its bound passed behind an earlier call on the folder: passed over at the bound.
                if (!claim.Turn())
                    return;
                EachFolderFile(folder, [&](FolderFile&& file) {
                    if (self->fileHook)
                        self->fileHook();
                    FolderFileList one;
                    one.push_back(std::move(file));
                    return self->Offer(self, Event(Step::Files, {}, page, std::move(one)), read.get());
                });
                claim.End();
                {
                    const std::lock_guard guard(self->lock);
                    read->done = true;
                }
                self->progress.notify_all();
            });
            // A folder held on a share is never waited for: the reaper joins it once its call returns.
            reader.LetGo();
        } catch (const std::system_error&) {
            return self->Offer(self,
                               Event(Step::PassedOver, folder, page, {}, platform::CallOutcome::NoAnswer));
        }
        std::unique_lock guard(self->lock);
        while (!self->stop && !read->done) {
            if (!read->inFileSystem) {
                self->progress.wait(guard);
                continue;
            }
            const Clock::time_point deadline = read->since + std::chrono::milliseconds(self->boundMs);
            if (Clock::now() >= deadline)
                break;
            self->progress.wait_until(guard, deadline);
        }
        if (self->stop)
            return false;
        if (read->done)
            return true;
        read->passedOver = true;
        guard.unlock();
        return self->Offer(self, Event(Step::PassedOver, folder, page, {}, platform::CallOutcome::NoAnswer));
    }

    static void Run(std::shared_ptr<TFolderLoad> self, QList<TFolderJob> jobs)
    {
        for (TFolderJob& job : jobs) {
            if (!job.Name.isEmpty() && !self->Offer(self, Event(Step::Processing, job.Name)))
                return;
            for (const QString& folder : std::as_const(job.Folders)) {
                if (!self->Offer(self, Event(Step::Adding, folder)) || !ReadFolder(self, job.Page, folder))
                    return;
            }
            if (!self->Offer(self, Event(Step::PageRead, {}, job.Page)))
                return;
        }
        self->Offer(self, Event(Step::End));
    }
};

TFolderLoader::TFolderLoader(QObject* parent) : QObject(parent) {}

TFolderLoader::~TFolderLoader()
{
    Cancel();
}

bool TFolderLoader::Start(QList<TFolderJob> jobs)
{
    if (current_)
        return false;
    auto load = std::make_shared<TFolderLoad>();
    load->owner = this;
    load->fileHook = fileHook_;
    load->boundMs = folderBoundMs_;
    current_ = load;
    load->worker = platform::ReapedThread(
        [load, jobs = std::move(jobs)]() mutable { TFolderLoad::Run(load, std::move(jobs)); });
    return true;
}

void TFolderLoader::Cancel()
{
    const std::shared_ptr<TFolderLoad> load = std::exchange(current_, nullptr);
    if (!load)
        return;
    {
        std::lock_guard guard(load->lock);
        load->stop = true;
    }
    load->taken.notify_all();
    load->progress.notify_all();
    // The worker may sit in a read on a hung share: it ends on its own once the read returns.
    load->worker.LetGo();
}

void TFolderLoader::Take(const std::shared_ptr<TFolderLoad>& load)
{
    std::vector<Event> events;
    {
        std::lock_guard guard(load->lock);
        if (load->stop || load != current_)
            return;
        events.swap(load->pending);
        load->pendingFiles = 0;
        load->posted = false;
    }
    load->taken.notify_all();
    // A callback may cancel this load (or start another): nothing of it is delivered after that.
    for (Event& event : events) {
        if (current_ != load)
            return;
        switch (event.step) {
        case Step::Processing:
            if (OnProcessing)
                OnProcessing(event.text);
            break;
        case Step::Adding:
            if (OnAdding)
                OnAdding(event.text);
            break;
        case Step::Files:
            if (OnFiles)
                OnFiles(event.page, std::move(event.files));
            break;
        case Step::PassedOver:
            if (OnPassedOver)
                OnPassedOver(event.text, event.why);
            break;
        case Step::PageRead:
            if (OnPageRead)
                OnPageRead(event.page);
            break;
        case Step::End:
            Finish();
            break;
        }
    }
}

void TFolderLoader::Finish()
{
    const std::shared_ptr<TFolderLoad> load = std::exchange(current_, nullptr);
    // The worker posted its end as its last act.
    load->worker.LetGo();
    if (OnFinished)
        OnFinished();
}
