#include "platform/FileWorker.h"

#include "platform/QueuedCall.h"
#include "platform/ReapedThread.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>

namespace platform {

struct FileWorker::State {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::function<std::function<void()>()>> jobs; // under lock
    QObject* receiver = nullptr;                             // under lock; null once the owner is gone
    int undelivered = 0;                                     // jobs given and not delivered yet
    ReapedThread thread;

    static void Run(const std::shared_ptr<State>& self)
    {
        std::unique_lock guard(self->lock);
        for (;;) {
            self->wake.wait(guard, [&] { return !self->jobs.empty() || !self->receiver; });
            if (!self->receiver)
                return;
            auto job = std::move(self->jobs.front());
            self->jobs.pop_front();
            guard.unlock();
            std::function<void()> deliver = job();
            guard.lock();
            if (!self->receiver)
                return;
            // Posted under the lock: the owner cannot go between the look at the receiver and the post.
            QueueCall(self->receiver, [self, deliver = std::move(deliver)] {
                {
                    std::lock_guard done(self->lock);
                    if (!self->receiver)
                        return;
                    --self->undelivered;
                }
                deliver();
            });
        }
    }
};

FileWorker::FileWorker(QObject* receiver) : state_(std::make_shared<State>())
{
    state_->receiver = receiver;
    Start();
}

void FileWorker::Start()
{
    if (state_->thread.Running())
        return;
    try {
        state_->thread = ReapedThread([self = state_] { State::Run(self); });
    } catch (const std::system_error& error) {
        // The task limit is reached: the jobs wait, and the next one given tries again.
        qWarning("File worker: no thread can start (%s)", error.what());
    }
}

FileWorker::~FileWorker()
{
    {
        std::lock_guard guard(state_->lock);
        state_->receiver = nullptr;
        state_->jobs.clear();
    }
    state_->wake.notify_all();
    // An idle worker ends at once; one inside a call that may hang on a share is not waited for.
    state_->thread.LetGo();
}

bool FileWorker::Busy() const
{
    std::lock_guard guard(state_->lock);
    return state_->undelivered > 0;
}

void FileWorker::Queue(std::function<std::function<void()>()> job)
{
    {
        std::lock_guard guard(state_->lock);
        state_->jobs.push_back(std::move(job));
        ++state_->undelivered;
    }
    Start();
    state_->wake.notify_one();
}

} // namespace platform
