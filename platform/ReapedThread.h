#pragma once
// A worker thread that may sit in a system call on a share (a decoder, a folder reader, a file opener):
// whoever lets it go never waits for it. The thread reaper joins it once its work has returned and then
// drops what the work used; a worker still held when the process ends is left as it is and ends with
// the process, so neither a window nor the exit waits on a hung mount. Without Qt and defined here, so
// the audio library (which links nothing of ours) lets its decoders go through it as well.
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

namespace detail {

class ThreadReaper {
public:
    // Never destroyed: nothing waits for it at exit, and a worker that returns then still finds it.
    static ThreadReaper& Instance()
    {
        static ThreadReaper* const reaper = new ThreadReaper;
        return *reaper;
    }

    // Whether a worker's work has returned; under the reaper's lock.
    struct End {
        bool returned = false;
    };

    void Returned(End& end)
    {
        {
            const std::lock_guard lock(mutex_);
            end.returned = true;
        }
        wake_.notify_one();
    }

    void Take(std::thread thread, std::shared_ptr<End> end, std::shared_ptr<void> keep)
    {
        {
            const std::lock_guard lock(mutex_);
            letGo_.push_back({std::move(thread), std::move(end), std::move(keep)});
        }
        wake_.notify_one();
    }

    // Workers let go whose threads are not joined yet: those still held, and those about to be joined.
    size_t Pending()
    {
        const std::lock_guard lock(mutex_);
        return letGo_.size();
    }

private:
    struct LetGo {
        std::thread thread;
        std::shared_ptr<End> end;
        std::shared_ptr<void> keep;
    };

    ThreadReaper()
    {
        std::thread([this] { Run(); }).detach();
    }

    [[noreturn]] void Run()
    {
        std::unique_lock lock(mutex_);
        const auto returned = [](const LetGo& worker) { return worker.end->returned; };
        while (true) {
            wake_.wait(lock, [&] { return std::any_of(letGo_.begin(), letGo_.end(), returned); });
            const auto split = std::stable_partition(letGo_.begin(), letGo_.end(),
                                                     [&](const LetGo& worker) { return !returned(worker); });
            std::vector<LetGo> done(std::make_move_iterator(split), std::make_move_iterator(letGo_.end()));
            letGo_.erase(split, letGo_.end());
            lock.unlock();
            // Each has returned from its work: the join waits for its last instructions only. What
            // the work used goes after its thread.
            for (LetGo& worker : done)
                worker.thread.join();
            done.clear();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<LetGo> letGo_;
};

} // namespace detail

class ReapedThread {
public:
    ReapedThread() = default;
    template <typename Work>
    explicit ReapedThread(Work work)
        : end_(std::make_shared<detail::ThreadReaper::End>()),
          thread_([end = end_, work = std::move(work)]() mutable {
              work();
              detail::ThreadReaper::Instance().Returned(*end);
          })
    {
    }
    ReapedThread(ReapedThread&&) noexcept = default;
    ReapedThread& operator=(ReapedThread&& other) noexcept
    {
        LetGo();
        thread_ = std::move(other.thread_);
        end_ = std::move(other.end_);
        return *this;
    }
    ReapedThread(const ReapedThread&) = delete;
    ReapedThread& operator=(const ReapedThread&) = delete;
    ~ReapedThread() { LetGo(); }

    // Started and not let go yet.
    bool Running() const { return thread_.joinable(); }

    // Hands the thread to the reaper with `keep`, what its work uses, dropped once the thread is
    // joined. Never waits. `keep` may own this very object: nothing of it is touched after the hand-over.
    void LetGo(std::shared_ptr<void> keep = nullptr)
    {
        if (!thread_.joinable())
            return;
        std::thread thread = std::move(thread_);
        std::shared_ptr<detail::ThreadReaper::End> end = std::move(end_);
        detail::ThreadReaper::Instance().Take(std::move(thread), std::move(end), std::move(keep));
    }

    // Workers let go and not joined yet, in the whole process (tests and measurements).
    static size_t PendingReaps() { return detail::ThreadReaper::Instance().Pending(); }

private:
    std::shared_ptr<detail::ThreadReaper::End> end_;
    std::thread thread_;
};

} // namespace platform
