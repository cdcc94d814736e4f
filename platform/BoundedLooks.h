#pragma once
// Files looked at on threads of their own, a few at a time, each within a bound of its own, and the
// answers handed to the owner's (the GUI) thread in the order the looks were given. A share that hangs
// holds only the look at its own file.
//
// Order. Within a batch an answer is handed over once every look given before it has answered or
// passed its bound: a file held on a share holds the files after it for its bound at most, and one
// that answers after its bound is dropped (it counts as unanswered), never handed over out of order.
// Batches are handed over in the order given too, so files given one after another keep their order;
// a later batch passes an earlier one only while that one waits on a look held past a tenth of the
// bound, so a held file holds a later batch for that moment at most.
//
// Threads. At most ParallelLooks looks of a batch run at once, each on a reaped thread, which takes the
// batch's next look once its own has answered, so a batch of many thousand files starts a few threads,
// not one per file. A look past its bound is given up: its thread is let go, never waited for, and while
// it stays held in its call it counts against MaxHeldThreads for the whole process. At that many, no
// look is started: a look counts as unanswered at once, as does one whose thread cannot start.
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

class BoundedLooks {
public:
    static constexpr int ParallelLooks = 4;
    static constexpr int MaxHeldThreads = 32;
    // A look that has not answered in this share of the bound holds no later batch.
    static constexpr int PassAfterBoundDivisor = 10;

    // One look. Without work it answers at once with nothing, on no thread.
    struct Look {
        // On a look thread: what it found, handed to answered.
        std::function<std::shared_ptr<void>()> work;
        // On the owner's thread, in the look's turn: with what work found, or no answer within the bound.
        std::function<void(const std::shared_ptr<void>& found)> answered;
        std::function<void()> unanswered;
    };

    // A look whose work returns a Result. Work runs on a look thread and gets its inputs by value;
    // answered(Result) and unanswered() run on the owner's thread.
    template <typename Result, typename Work, typename Answered, typename Unanswered>
    static Look MakeLook(Work work, Answered answered, Unanswered unanswered)
    {
        return {[work = std::move(work)]() mutable -> std::shared_ptr<void> {
                    return std::make_shared<Result>(work());
                },
                [answered = std::move(answered)](const std::shared_ptr<void>& found) mutable {
                    answered(found ? std::move(*std::static_pointer_cast<Result>(found)) : Result{});
                },
                std::move(unanswered)};
    }

    // Made on the owner's thread, where everything but the work runs.
    explicit BoundedLooks(int boundMs);
    ~BoundedLooks();
    BoundedLooks(const BoundedLooks&) = delete;
    BoundedLooks& operator=(const BoundedLooks&) = delete;

    // Looks at a batch; done runs after its last answer was handed over. Nothing is handed over, and
    // done does not run, before this returns.
    void Run(std::vector<Look> looks, std::function<void()> done = {});

    int BoundMs() const { return boundMs_; }
    void SetBoundMs(int milliseconds) { boundMs_ = milliseconds; }
    // Whether a batch is still looked at or handed over (tests and measurements).
    bool Busy() const { return !batches_.empty(); }
    // Look threads given up and still held in their calls, in the whole process.
    static int HeldThreads();

private:
    using Clock = std::chrono::steady_clock;
    enum class Stage { Waiting, Looking, Answered, Unanswered };
    struct Shared;
    struct LookState;
    class Runner;
    struct Slot {
        Look look;
        Stage stage = Stage::Waiting;
        Clock::time_point deadline;
        Clock::time_point passable; // from then on a later batch may pass this look
        std::shared_ptr<LookState> state;
        std::unique_ptr<Runner> runner; // while it looks
        std::shared_ptr<void> found;
    };
    struct Batch {
        std::vector<Slot> items;
        size_t nextStart = 0;
        size_t nextHandOver = 0;
        // The items looking now (at most ParallelLooks): what the timer and the bound look at, so a batch
        // of many thousand files costs no walk over all of them at each answer.
        std::vector<size_t> looking;
        // Threads whose look has answered, waiting for the batch's next one.
        std::vector<std::unique_ptr<Runner>> idle;
        std::function<void()> done;
    };

    void StartLooks(Batch& batch, uint64_t id);
    void Answer(uint64_t id, size_t index);
    void GiveUpOverdue();
    // Hands over what is ready in every batch, in order, and ends the batches that are done.
    void HandOver();
    void ArmTimer();

    int boundMs_;
    uint64_t nextId_ = 0;
    std::map<uint64_t, Batch> batches_;
    QTimer overdue_;
    std::shared_ptr<Shared> shared_;
};

} // namespace platform
