#include "platform/ShareLooks.h"

#include "platform/QueuedCall.h"
#include "platform/ReapedThread.h"
#include "platform/ShareCalls.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>

namespace platform {

// What the workers share with the owner: whether it is still there, and the answers they left for it.
// One lock orders a worker's making of an answer before the owner's reading of it.
struct ShareLooks::Shared {
    struct Answer {
        uint64_t batch;
        size_t index;
        std::shared_ptr<void> found;
    };
    std::mutex lock;
    ShareLooks* owner = nullptr; // null once the owner is gone
    std::vector<Answer> answers;
    bool takePosted = false; // the owner is told once for all the answers left since it last took them
};

// One look's worker and its owner, under the shared lock: whichever comes first, the answer or the
// bound, decides.
struct ShareLooks::LookState {
    bool returned = false;
    bool givenUp = false;
};

// A look thread: it runs the looks handed to it one after another, and ends once dropped (after the
// look it runs, if any) or when a look of it was given up. Dropping it never waits for it.
class ShareLooks::Runner {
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

QString ShareLooks::Reason(Unanswered why, int boundMs)
{
    switch (why) {
    case Unanswered::NoAnswer:
        return QStringLiteral("no answer in %1 s").arg(boundMs / 1000.0);
    case Unanswered::PathHeld:
        return QStringLiteral("still no answer from its last look");
    case Unanswered::FileSystemHeld:
        return QStringLiteral("its share already holds %1 calls").arg(ShareCalls::MaxCallsPerFileSystem);
    case Unanswered::NoThread:
        return QStringLiteral("no thread could look at it");
    }
    return {};
}

ShareLooks::ShareLooks(int boundMs) : boundMs_(boundMs), shared_(std::make_shared<Shared>())
{
    shared_->owner = this;
    overdue_.setSingleShot(true);
    overdue_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&overdue_, &QTimer::timeout, &overdue_, [this] { MarkOverdue(); });
}

ShareLooks::~ShareLooks()
{
    const std::lock_guard guard(shared_->lock);
    shared_->owner = nullptr;
    // What still looks is let go with the batches: its thread ends once its call returns.
    for (auto& [id, batch] : batches_)
        for (const size_t index : batch.looking)
            batch.items[index].state->givenUp = true;
}

void ShareLooks::Run(std::vector<Look> looks, std::function<void()> done)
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
    PostHandOver();
}

void ShareLooks::StartLooks(Batch& batch, uint64_t id)
{
    while (batch.nextStart < batch.items.size()) {
        Slot& slot = batch.items[batch.nextStart];
        if (!slot.look.work) {
            slot.stage = Stage::Answered;
            ++batch.nextStart;
            continue;
        }
        if (Join(slot, id, batch.nextStart)) {
            ++batch.nextStart;
            continue;
        }
        slot.fileSystem = ShareCalls::FileSystemOf(slot.look.path);
        // Beside the places, a look on a file system that holds one of the batch's starts as held itself.
        const bool placed = batch.inPlaces < ParallelLooks;
        if (!placed && batch.heldFileSystems.count(slot.fileSystem) == 0)
            break;
        const size_t index = batch.nextStart++;
        auto call = std::make_shared<ShareCalls::Call>(ShareCalls::Begin(slot.look.path, boundMs_));
        if (!*call) {
            slot.stage = Stage::Unanswered;
            slot.why = call->Refused() == ShareCalls::Refusal::PathHeld ? Unanswered::PathHeld
                                                                        : Unanswered::FileSystemHeld;
            continue;
        }
        slot.state = std::make_shared<LookState>();
        Runner::Job job = [shared = shared_, state = slot.state, call, work = std::move(slot.look.work), id,
                           index]() mutable {
            // Its bound passed behind an earlier call on the path: it is given up at its bound, unanswered.
            if (!call->Turn())
                return false;
            std::shared_ptr<void> found = work();
            work = nullptr; // what the work used goes here, not on the owner's thread
            call->End();    // answered: the path may be asked again
            const std::lock_guard guard(shared->lock);
            state->returned = true;
            if (state->givenUp || !shared->owner)
                return false;
            shared->answers.push_back({id, index, std::move(found)});
            if (!std::exchange(shared->takePosted, true))
                QueueCall(&shared->owner->overdue_, [shared] {
                    if (shared->owner)
                        shared->owner->TakeAnswers();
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
                slot.why = Unanswered::NoThread;
                continue;
            }
        }
        slot.stage = Stage::Looking;
        looking_[slot.look.path] = {id, index};
        const Clock::time_point now = Clock::now();
        slot.deadline = now + std::chrono::milliseconds(boundMs_);
        slot.heldAt = now + std::chrono::milliseconds(boundMs_ / ShareCalls::HeldAfterBoundDivisor);
        slot.held = !placed;
        batch.looking.push_back(index);
        batch.inPlaces += placed;
    }
    // No look left to start: the threads waiting for one end.
    if (batch.nextStart == batch.items.size())
        batch.idle.clear();
}

bool ShareLooks::Join(Slot& slot, uint64_t id, size_t index)
{
    const auto first = looking_.find(slot.look.path);
    if (first == looking_.end())
        return false;
    Slot& looking = batches_.at(first->second.first).items[first->second.second];
    // Held, though the timer may not have marked it yet: the path is ShareCalls' to answer for.
    if (looking.held || looking.heldAt <= Clock::now())
        return false;
    looking.joined.emplace_back(id, index);
    slot.stage = Stage::Joined;
    return true;
}

void ShareLooks::Settle(Slot& slot)
{
    if (const auto first = looking_.find(slot.look.path);
        first != looking_.end() && &batches_.at(first->second.first).items[first->second.second] == &slot)
        looking_.erase(first);
    for (const auto& [id, index] : std::exchange(slot.joined, {})) {
        Slot& joined = batches_.at(id).items[index];
        joined.stage = slot.stage;
        joined.found = slot.found;
        joined.why = slot.why;
    }
}

void ShareLooks::TakeAnswers()
{
    std::vector<Shared::Answer> answers;
    {
        const std::lock_guard guard(shared_->lock);
        answers.swap(shared_->answers);
        shared_->takePosted = false;
    }
    for (Shared::Answer& answer : answers) {
        const auto batch = batches_.find(answer.batch);
        if (batch == batches_.end())
            continue;
        Slot& slot = batch->second.items[answer.index];
        if (slot.stage != Stage::Looking)
            continue; // given up at its bound: a late answer is not handed over
        slot.stage = Stage::Answered;
        slot.found = std::move(answer.found);
        Settle(slot);
        if (!slot.held)
            --batch->second.inPlaces;
        batch->second.idle.push_back(std::move(slot.runner));
        std::erase(batch->second.looking, answer.index);
    }
    for (auto& [id, batch] : batches_)
        StartLooks(batch, id);
    HandOver();
    ArmTimer();
}

void ShareLooks::MarkOverdue()
{
    const Clock::time_point now = Clock::now();
    for (auto& [id, batch] : batches_) {
        for (const size_t index : std::vector<size_t>(batch.looking)) {
            Slot& slot = batch.items[index];
            if (!slot.held && slot.heldAt <= now) {
                slot.held = true;
                for (const auto& [joinedBatch, joinedIndex] : slot.joined)
                    batches_.at(joinedBatch).items[joinedIndex].held = true;
                --batch.inPlaces;
                batch.heldFileSystems.insert(slot.fileSystem);
            }
            if (slot.deadline > now)
                continue;
            {
                const std::lock_guard guard(shared_->lock);
                if (slot.state->returned)
                    continue; // its answer is on its way
                slot.state->givenUp = true;
            }
            slot.stage = Stage::Unanswered;
            slot.why = Unanswered::NoAnswer;
            Settle(slot);
            slot.runner.reset();
            std::erase(batch.looking, index);
        }
        StartLooks(batch, id);
    }
    HandOver();
    ArmTimer();
}

void ShareLooks::HandOver()
{
    const Clock::time_point start = Clock::now();
    const auto sliceOver = [&] { return Clock::now() - start >= std::chrono::milliseconds(HandOverSliceMs); };
    size_t handed = 0;
    // Whether the batches before this one let it hand over.
    bool free = true;
    for (auto entry = batches_.begin(); entry != batches_.end();) {
        Batch& batch = entry->second;
        while (free && batch.nextHandOver < batch.items.size()) {
            Slot& slot = batch.items[batch.nextHandOver];
            if (slot.stage != Stage::Answered && slot.stage != Stage::Unanswered)
                break;
            // The clock is read every few answers: most take microseconds.
            if (++handed % 16 == 0 && sliceOver()) {
                PostHandOver();
                return;
            }
            ++batch.nextHandOver;
            Look look = std::move(slot.look);
            const std::shared_ptr<void> found = std::move(slot.found);
            if (slot.stage == Stage::Unanswered) {
                if (look.unanswered)
                    look.unanswered(slot.why);
            } else if (look.answered) {
                look.answered(found);
            }
        }
        if (batch.nextHandOver < batch.items.size()) {
            const Slot& waitedFor = batch.items[batch.nextHandOver];
            free = free && (waitedFor.stage == Stage::Looking || waitedFor.stage == Stage::Joined) &&
                   waitedFor.held;
            ++entry;
            continue;
        }
        std::function<void()> done = std::move(batch.done);
        entry = batches_.erase(entry);
        if (done)
            done();
    }
}

void ShareLooks::PostHandOver()
{
    if (std::exchange(handOverPosted_, true))
        return;
    QueueCall(&overdue_, [shared = shared_] {
        if (ShareLooks* owner = shared->owner) {
            owner->handOverPosted_ = false;
            owner->HandOver();
        }
    });
}

void ShareLooks::ArmTimer()
{
    const Clock::time_point now = Clock::now();
    std::optional<Clock::time_point> first;
    for (const auto& [id, batch] : batches_)
        for (const size_t index : batch.looking) {
            const Slot& slot = batch.items[index];
            // The moment a look counts as held is a moment to start looks and hand over at too.
            const Clock::time_point next = slot.held ? slot.deadline : std::min(slot.heldAt, slot.deadline);
            if (!first || next < *first)
                first = next;
        }
    if (!first) {
        overdue_.stop();
        return;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*first - now);
    overdue_.start(int(std::max<int64_t>(left.count(), 0)));
}

} // namespace platform
