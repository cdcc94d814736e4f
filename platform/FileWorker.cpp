#include "platform/FileWorker.h"

#include "platform/QueuedCall.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {

struct FileWorker::State {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::function<std::function<void()>()>> jobs; // under lock
    QObject* receiver = nullptr;                             // under lock; null once the owner is gone
    bool running = false;                                    // a job is in hand
    int undelivered = 0;                                     // jobs given and not delivered yet
    std::thread thread;

    static void Run(const std::shared_ptr<State>& self)
    {
        std::unique_lock guard(self->lock);
        for (;;) {
            self->wake.wait(guard, [&] { return !self->jobs.empty() || !self->receiver; });
            if (!self->receiver)
                return;
            auto job = std::move(self->jobs.front());
            self->jobs.pop_front();
            self->running = true;
            guard.unlock();
            std::function<void()> deliver = job();
            guard.lock();
            self->running = false;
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
    state_->thread = std::thread(&State::Run, state_);
}

FileWorker::~FileWorker()
{
    bool idle = false;
    {
        std::lock_guard guard(state_->lock);
        state_->receiver = nullptr;
        state_->jobs.clear();
        idle = !state_->running;
    }
    state_->wake.notify_all();
    // An idle worker ends at once; one inside a call that may hang on a share is not waited for.
    if (idle)
        state_->thread.join();
    else
        state_->thread.detach();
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
    state_->wake.notify_one();
}

} // namespace platform
