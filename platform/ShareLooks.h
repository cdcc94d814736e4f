#pragma once
// Files looked at on workers, each within a bound of its own and under ShareCalls (its path claimed for
// the look's length), and the answers handed to the owner's (the GUI) thread in the order the looks were
// given. A share that hangs holds only the looks at its own files, each for its own bound.
//
// Order. Within a batch an answer is handed over once every look given before it has answered or gone
// unanswered: a file held on a share holds the files after it for its bound at most, and one that
// answers after its bound is dropped, never handed over out of order. Batches are handed over in the
// order given too; a later batch passes an earlier one only while that one waits on a held look.
//
// Held looks. A look that has not answered within a tenth of its bound is taken as held, as ShareCalls
// takes it: it keeps its
// thread but gives up its place among the batch's ParallelLooks, and the batch's later looks on the same
// file system start at once instead of one by one behind it. So however many files of a batch a dead
// share holds, the batch waits one bound for them, not one per ParallelLooks of them.
//
// One file asked for again. A look at a path that an earlier look of this owner is looking at, and that
// does not count as held yet, joins it: it takes that look's answer, or its reason for none, and costs no
// thread nor place (one request naming a file many times, a jingle added twice). Once held, the path is
// ShareCalls' to answer for.
//
// Why a look goes unanswered, each said to the look's own `unanswered`: its own bound ran out (NoAnswer);
// an earlier call on its path has not returned (PathHeld) or its file system holds too many calls with no
// answer (FileSystemHeld), both at once and on no new thread; or no thread could start (NoThread).
//
// Hand-over. Answers reach the owner's thread in batches, not one event each, and the owner's thread
// hands them over for HandOverSliceMs at most in one go, so thousands of files cost few events and no
// long step.
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace platform {

class ShareLooks {
public:
    static constexpr int ParallelLooks = 4;
    static constexpr int HandOverSliceMs = 10;

    enum class Unanswered { NoAnswer, PathHeld, FileSystemHeld, NoThread };
    // Why, in words fit for a log line or a refusal: "no answer in 5 s", "still no answer from its last
    // look", ...
    static QString Reason(Unanswered why, int boundMs);

    // One look at `path`. Without work it answers at once with nothing, on no thread.
    struct Look {
        QString path;
        // On a worker, with the path claimed: what it found, handed to answered.
        std::function<std::shared_ptr<void>()> work;
        // On the owner's thread, in the look's turn: what work found, or why there is no answer.
        std::function<void(const std::shared_ptr<void>& found)> answered;
        std::function<void(Unanswered why)> unanswered;
    };

    // A look whose work returns a Result. Work runs on a worker and gets its inputs by value;
    // answered(Result) and unanswered(Unanswered) run on the owner's thread.
    template <typename Result, typename Work, typename Answered, typename Unanswered>
    static Look MakeLook(QString path, Work work, Answered answered, Unanswered unanswered)
    {
        return {std::move(path),
                [work = std::move(work)]() mutable -> std::shared_ptr<void> {
                    return std::make_shared<Result>(work());
                },
                // A copy: the looks that joined this one are handed the same answer.
                [answered = std::move(answered)](const std::shared_ptr<void>& found) mutable {
                    answered(found ? *std::static_pointer_cast<Result>(found) : Result{});
                },
                std::move(unanswered)};
    }

    // Made on the owner's thread, where everything but the work runs.
    explicit ShareLooks(int boundMs);
    ~ShareLooks();
    ShareLooks(const ShareLooks&) = delete;
    ShareLooks& operator=(const ShareLooks&) = delete;

    // Looks at a batch; done runs after its last answer was handed over. Nothing is handed over, and
    // done does not run, before this returns.
    void Run(std::vector<Look> looks, std::function<void()> done = {});

    int BoundMs() const { return boundMs_; }
    void SetBoundMs(int milliseconds) { boundMs_ = milliseconds; }
    // Whether a batch is still looked at or handed over (tests and measurements).
    bool Busy() const { return !batches_.empty(); }

private:
    using Clock = std::chrono::steady_clock;
    enum class Stage { Waiting, Looking, Joined, Answered, Unanswered };
    struct Shared;
    struct LookState;
    class Runner;
    struct Slot {
        Look look;
        Stage stage = Stage::Waiting;
        Unanswered why = Unanswered::NoAnswer;
        QString fileSystem;
        Clock::time_point deadline;
        Clock::time_point heldAt; // from then on the look counts as held
        bool held = false;
        std::shared_ptr<LookState> state;
        std::unique_ptr<Runner> runner; // while it looks
        std::shared_ptr<void> found;
        // The looks that joined this one, by batch and index: they get its answer with it.
        std::vector<std::pair<uint64_t, size_t>> joined;
    };
    struct Batch {
        std::vector<Slot> items;
        size_t nextStart = 0;
        size_t nextHandOver = 0;
        // The items looking now: what the timer and the bound look at, so a batch of many thousand files
        // costs no walk over all of them at each answer.
        std::vector<size_t> looking;
        int inPlaces = 0; // looking and not held: at most ParallelLooks
        // File systems on which a look of this batch is held: the batch's later looks there start at once.
        std::set<QString> heldFileSystems;
        // Threads whose look has answered, waiting for the batch's next one.
        std::vector<std::unique_ptr<Runner>> idle;
        std::function<void()> done;
    };

    void StartLooks(Batch& batch, uint64_t id);
    // Joins the look at `slot`'s path still looking and not held, if there is one.
    bool Join(Slot& slot, uint64_t id, size_t index);
    // The look has answered or gone unanswered: the looks that joined it go the same way.
    void Settle(Slot& slot);
    // Takes the answers the workers have left since the last time.
    void TakeAnswers();
    void MarkOverdue();
    // Hands over what is ready in every batch, in order, for a slice of time, and ends the batches that
    // are done; what is left goes on from the event loop.
    void HandOver();
    void PostHandOver();
    void ArmTimer();

    int boundMs_;
    uint64_t nextId_ = 0;
    std::map<uint64_t, Batch> batches_;
    // The look, by batch and index, that is looking at each path.
    std::map<QString, std::pair<uint64_t, size_t>> looking_;
    QTimer overdue_;
    bool handOverPosted_ = false;
    std::shared_ptr<Shared> shared_;
};

} // namespace platform
