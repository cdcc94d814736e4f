#pragma once
// File-system work kept off the GUI thread: jobs run on a thread of their own, one after another in the
// order given, and each one's result is handed to the receiver's thread in that same order. A share
// that hangs holds the worker and what was given after it, never the caller. An owner that goes while
// a job hangs lets the worker go: its thread ends by itself once the call returns, and delivers nothing.
#include <QObject>

#include <functional>
#include <memory>
#include <utility>

namespace platform {

class FileWorker {
public:
    // Results are delivered on the receiver's thread, never after this object or the receiver is gone.
    explicit FileWorker(QObject* receiver);
    ~FileWorker();
    FileWorker(const FileWorker&) = delete;
    FileWorker& operator=(const FileWorker&) = delete;

    // work() runs on the worker, then done(its result) on the receiver's thread. Neither may touch
    // what the other one does: work gets its inputs by value.
    template <typename Work, typename Done> void Run(Work work, Done done)
    {
        Queue([work = std::move(work), done = std::move(done)]() mutable -> std::function<void()> {
            return [result = work(), done = std::move(done)]() mutable { done(std::move(result)); };
        });
    }

    // True while a job waits or runs, or a result is on its way (tests and measurements).
    bool Busy() const;

private:
    struct State;
    std::shared_ptr<State> state_;

    // Starts the worker's thread unless it runs; without one (the task limit reached), jobs wait.
    void Start();
    // The job returns what to run on the receiver's thread.
    void Queue(std::function<std::function<void()>()> job);
};

} // namespace platform
