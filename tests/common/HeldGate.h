#pragma once
// A file-system call held as a hung share holds it: a worker that reaches the gate waits there until the
// test releases it (or the gate goes, so no test can leave a thread waiting for ever). A wait also ends
// at the gate's time limit, which only code that wrongly waits for a held worker lets run out:
// TimedOut then says so, and the test fails instead of hanging.
#include <chrono>
#include <condition_variable>
#include <mutex>

class HeldGate {
public:
    explicit HeldGate(std::chrono::milliseconds limit = std::chrono::seconds(10)) : limit_(limit) {}
    ~HeldGate() { Release(); }

    // Called on the worker: waits until released.
    void Wait()
    {
        std::unique_lock guard(lock_);
        reached_ = true;
        released_.notify_all();
        if (!released_.wait_for(guard, limit_, [this] { return open_; }))
            timedOut_ = true;
    }
    void Release()
    {
        std::lock_guard guard(lock_);
        open_ = true;
        released_.notify_all();
    }
    // Closes the gate again after a Release.
    void Hold()
    {
        std::lock_guard guard(lock_);
        open_ = false;
    }
    bool Reached()
    {
        std::lock_guard guard(lock_);
        return reached_;
    }
    // Waits until a worker has reached the gate; false when none did within the limit.
    bool WaitReached()
    {
        std::unique_lock guard(lock_);
        return released_.wait_for(guard, limit_, [this] { return reached_; });
    }
    bool Open()
    {
        std::lock_guard guard(lock_);
        return open_;
    }
    bool TimedOut()
    {
        std::lock_guard guard(lock_);
        return timedOut_;
    }

private:
    const std::chrono::milliseconds limit_;
    std::mutex lock_;
    std::condition_variable released_;
    bool reached_ = false;
    bool open_ = false;
    bool timedOut_ = false;
};
