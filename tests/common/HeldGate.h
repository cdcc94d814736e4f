#pragma once
// A file-system call held as a hung share holds it: a worker that reaches the gate waits there until the
// test releases it (or the gate goes, so no test can leave a thread waiting for ever).
#include <condition_variable>
#include <mutex>

class HeldGate {
public:
    ~HeldGate() { Release(); }

    // Called on the worker: waits until released.
    void Wait()
    {
        std::unique_lock guard(lock_);
        reached_ = true;
        released_.wait(guard, [this] { return open_; });
    }
    void Release()
    {
        std::lock_guard guard(lock_);
        open_ = true;
        released_.notify_all();
    }
    bool Reached()
    {
        std::lock_guard guard(lock_);
        return reached_;
    }
    bool Open()
    {
        std::lock_guard guard(lock_);
        return open_;
    }

private:
    std::mutex lock_;
    std::condition_variable released_;
    bool reached_ = false;
    bool open_ = false;
};
