#include "platform/BoundedLooks.h"

#include "platform/QueuedCall.h"
#include "platform/ReapedThread.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>

namespace platform {

namespace {

std::atomic<int> heldThreads{0};

} // namespace

// What the look threads share with the owner: whether it is still there to take their answers.
struct BoundedLooks::Shared {
    std::mutex lock;
    BoundedLooks* owner = nullptr; // under lock; null once the owner is gone
};

// One look's thread and its owner: whichever comes first, the answer or the bound, decides.
// Its answer passes through here under the lock, which orders what the look made before the owner's
// reading of it (the race detector cannot see the order Qt's event queue gives).
struct BoundedLooks::LookState {
    std::mutex lock;
    bool returned = false;
    bool givenUp = false;
    std::shared_ptr<void> found;
};

// A look thread: it runs the looks handed to it one after another, and ends once dropped (after the
// look it runs, if any) or when a look of it was given up. Dropping it never waits for it.
class BoundedLooks::Runner {
public:
    // One look; false when it was given up, which ends the thread.
    using Job = std::function<bool()>;

    // Starts the thread on its first look; throws std::system_error when it cannot start.
    explicit Runner(Job job) : mailbox_(std::make_shared<Mailbox>())
    {
        mailbox_->job = std::move(job);
        thread_ = ReapedThread([mailbox = mailbox_] {
            std::unique_lock lock(mailbox->lock);
            while (true) {
                mailbox->wake.wait(lock, [&] { return mailbox->job || mailbox->end; });
                if (!mailbox->job)
                    return;
                Job job = std::move(mailbox->job);
                mailbox->job = nullptr;
                lock.unlock();
                if (!job())
                    return;
                job = nullptr; // what the look used goes here, not on the owner's thread
                lock.lock();
            }
        });
    }
    ~Runner()
    {
        {
            const std::lock_guard lock(mailbox_->lock);
            mailbox_->end = true;
        }
        mailbox_->wake.notify_one();
        thread_.LetGo();
    }
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Its next look, once the last one has answered.
    void Hand(Job job)
    {
        {
            const std::lock_guard lock(mailbox_->lock);
            mailbox_->job = std::move(job);
        }
        mailbox_->wake.notify_one();
    }

private:
    struct Mailbox {
        std::mutex lock;
        std::condition_variable wake;
        Job job;
        bool end = false;
    };
    std::shared_ptr<Mailbox> mailbox_;
    ReapedThread thread_;
};

BoundedLooks::BoundedLooks(int boundMs) : boundMs_(boundMs), shared_(std::make_shared<Shared>())
{
    shared_->owner = this;
    overdue_.setSingleShot(true);
    overdue_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&overdue_, &QTimer::timeout, &overdue_, [this] { GiveUpOverdue(); });
}

BoundedLooks::~BoundedLooks()
{
    {
        const std::lock_guard guard(shared_->lock);
        shared_->owner = nullptr;
    }
    // What still looks is let go with the batches: held in its call, it counts as given up.
    for (auto& [id, batch] : batches_) {
        for (const size_t index : batch.looking) {
            Slot& slot = batch.items[index];
            const std::lock_guard guard(slot.state->lock);
            if (!slot.state->returned) {
                slot.state->givenUp = true;
                ++heldThreads;
            }
        }
    }
}

int BoundedLooks::HeldThreads()
{
    return heldThreads;
}

void BoundedLooks::Run(std::vector<Look> looks, std::function<void()> done)
{
    const uint64_t id = nextId_++;
    Batch& batch = batches_[id];
    batch.items.resize(looks.size());
    for (size_t i = 0; i < looks.size(); ++i)
        batch.items[i].look = std::move(looks[i]);
    batch.done = std::move(done);
    StartLooks(batch, id);
    ArmTimer();
    // Handed over from the event loop, never inside the caller's own call.
    QueueCall(&overdue_, [shared = shared_] {
        if (shared->owner)
            shared->owner->HandOver();
    });
}

void BoundedLooks::StartLooks(Batch& batch, uint64_t id)
{
    while (batch.looking.size() < size_t(ParallelLooks) && batch.nextStart < batch.items.size()) {
        const size_t index = batch.nextStart++;
        Slot& slot = batch.items[index];
        if (!slot.look.work) {
            slot.stage = Stage::Answered;
            continue;
        }
        // Too many threads already sit in calls that do not return: no more are risked.
        if (heldThreads >= MaxHeldThreads) {
            slot.stage = Stage::Unanswered;
            continue;
        }
        slot.state = std::make_shared<LookState>();
        Runner::Job job = [shared = shared_, state = slot.state, work = std::move(slot.look.work), id,
                           index]() mutable {
            std::shared_ptr<void> found = work();
            work = nullptr; // what the work used goes here, not on the owner's thread
            {
                const std::lock_guard guard(state->lock);
                state->returned = true;
                if (state->givenUp) {
                    --heldThreads;
                    return false;
                }
                state->found = std::move(found);
            }
            // Posted under the lock: the owner cannot go between the look at it and the post.
            const std::lock_guard guard(shared->lock);
            if (shared->owner)
                QueueCall(&shared->owner->overdue_, [shared, id, index] {
                    if (shared->owner)
                        shared->owner->Answer(id, index);
                });
            return true;
        };
        if (!batch.idle.empty()) {
            slot.runner = std::move(batch.idle.back());
            batch.idle.pop_back();
            slot.runner->Hand(std::move(job));
        } else {
            try {
                slot.runner = std::make_unique<Runner>(std::move(job));
            } catch (const std::system_error&) {
                slot.stage = Stage::Unanswered;
                continue;
            }
        }
        slot.stage = Stage::Looking;
        const Clock::time_point now = Clock::now();
        slot.deadline = now + std::chrono::milliseconds(boundMs_);
        slot.passable = now + std::chrono::milliseconds(boundMs_ / PassAfterBoundDivisor);
        batch.looking.push_back(index);
    }
    // No look left to start: the threads waiting for one end.
    if (batch.nextStart == batch.items.size())
        batch.idle.clear();
}

void BoundedLooks::Answer(uint64_t id, size_t index)
{
    const auto batch = batches_.find(id);
    if (batch == batches_.end())
        return;
    Slot& slot = batch->second.items[index];
    if (slot.stage != Stage::Looking)
        return; // given up at its bound: a late answer is not handed over
    slot.stage = Stage::Answered;
    {
        const std::lock_guard guard(slot.state->lock);
        slot.found = std::move(slot.state->found);
    }
    batch->second.idle.push_back(std::move(slot.runner));
    std::erase(batch->second.looking, index);
    StartLooks(batch->second, id);
    HandOver();
    ArmTimer();
}

void BoundedLooks::GiveUpOverdue()
{
    const Clock::time_point now = Clock::now();
    for (auto& [id, batch] : batches_) {
        for (const size_t index : std::vector<size_t>(batch.looking)) {
            Slot& slot = batch.items[index];
            if (slot.deadline > now)
                continue;
            {
                const std::lock_guard guard(slot.state->lock);
                if (slot.state->returned)
                    continue; // its answer is on its way
                slot.state->givenUp = true;
                ++heldThreads;
            }
            slot.stage = Stage::Unanswered;
            slot.runner.reset();
            std::erase(batch.looking, index);
        }
        StartLooks(batch, id);
    }
    HandOver();
    ArmTimer();
}

void BoundedLooks::HandOver()
{
    const Clock::time_point now = Clock::now();
    // Whether the batches before this one let it hand over.
    bool free = true;
    for (auto entry = batches_.begin(); entry != batches_.end();) {
        Batch& batch = entry->second;
        while (free && batch.nextHandOver < batch.items.size()) {
            Slot& slot = batch.items[batch.nextHandOver];
            if (slot.stage != Stage::Answered && slot.stage != Stage::Unanswered)
                break;
            ++batch.nextHandOver;
            if (slot.stage == Stage::Unanswered) {
                if (slot.look.unanswered)
                    slot.look.unanswered();
            } else if (slot.look.answered) {
                slot.look.answered(slot.found);
            }
            slot.look = {};
            slot.found.reset();
        }
        if (batch.nextHandOver < batch.items.size()) {
            const Slot& waitedFor = batch.items[batch.nextHandOver];
            free = free && waitedFor.stage == Stage::Looking && waitedFor.passable <= now;
            ++entry;
            continue;
        }
        std::function<void()> done = std::move(batch.done);
        entry = batches_.erase(entry);
        if (done)
            done();
    }
}

void BoundedLooks::ArmTimer()
{
    std::optional<Clock::time_point> first;
    for (const auto& [id, batch] : batches_)
        for (const size_t index : batch.looking) {
            const Slot& slot = batch.items[index];
            if (!first || slot.deadline < *first)
                first = slot.deadline;
            // The moment a later batch may pass it is a moment to hand over at too.
            if (slot.passable > Clock::now() && slot.passable < *first)
                first = slot.passable;
        }
    if (!first) {
        overdue_.stop();
        return;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*first - Clock::now());
    overdue_.start(int(std::max<int64_t>(left.count(), 0)));
}

} // namespace platform
