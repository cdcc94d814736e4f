#pragma once
// One file-system call on a path that may lie on a share, run on a thread of its own within a bound, its
// answer handed to the receiver's thread. The path is claimed (ShareCalls) for the call's whole length:
// while an earlier call on it is still held, the answer is "still held" at once and no thread starts, so
// a dead share costs one held thread per path however often it is asked; a call begun just after another
// on its path is made once that one returns. A call past its bound is given
// up and its thread let go, never waited for; what it returns later is dropped on the receiver's thread.
#include "platform/QueuedCall.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace platform {

enum class CallOutcome {
    Answered,  // the call returned within its bound
    StillHeld, // an earlier call on the path has not returned yet: nothing was started
    NoAnswer,  // the bound passed first (or no thread could start)
};

// Why a call gave no answer, for a log line that names the road and the path: "No answer in 5 s." or
// "Still held by an earlier call.". Empty when it answered.
QString NoAnswerReason(CallOutcome outcome, int boundMs);

namespace detail {

enum class CallStart { Started, StillHeld, NoThread };

// The receiver as a worker may post to it: once it is destroyed, or the call is settled, what is posted
// is dropped.
class Mailbox {
public:
    static std::shared_ptr<Mailbox> Of(QObject* receiver);
    // Any thread.
    void Post(std::function<void()> call);
    // On the receiver's thread, once the call is settled: nothing more is posted, and the receiver
    // keeps no watch of it.
    void Close();

private:
    std::mutex lock_;
    QObject* receiver_ = nullptr; // under lock_
    QMetaObject::Connection watch_;
};
// Claims the path for a call its caller waits boundMs for and runs call on a reaped thread, once the
// earlier calls on the path returned, holding the claim until call returns; then what call returned hands
// its answer over, so a caller answered may call on the path again at once.
CallStart StartClaimedCall(const QString& path, int boundMs, std::function<std::function<void()>()> call);

} // namespace detail

// work() runs on a thread of its own and gets its inputs by value; done(outcome, result) runs exactly once
// on the receiver's thread, never after the receiver is gone and never before this returns. The result
// is a default Result unless the outcome is Answered. A Result that owns something (a stream) frees it in
// its destructor: an answer past the bound is dropped.
template <typename Work, typename Done>
void RunBoundedCall(QObject* receiver, const QString& path, int boundMs, Work work, Done done)
{
    using Result = decltype(work());
    struct Pending {
        Done done;
        std::shared_ptr<detail::Mailbox> mailbox;
        bool settled = false;
        void Settle(CallOutcome outcome, Result&& result)
        {
            if (std::exchange(settled, true))
                return;
            mailbox->Close();
            // Its captures go with the call: a later answer finds nothing to keep alive.
            Done call = std::move(done);
            call(outcome, std::move(result));
        }
    };
    // Touched on the receiver's thread alone: the worker only posts its answer there.
    auto pending = std::make_shared<Pending>(Pending{std::move(done), detail::Mailbox::Of(receiver)});
    const detail::CallStart start = detail::StartClaimedCall(
        path, boundMs,
        [mailbox = pending->mailbox, pending, work = std::move(work)]() mutable -> std::function<void()> {
            auto result = std::make_shared<Result>(work());
            return [mailbox, pending, result] {
                mailbox->Post(
                    [pending, result] { pending->Settle(CallOutcome::Answered, std::move(*result)); });
            };
        });
    if (start != detail::CallStart::Started) {
        const CallOutcome outcome =
            start == detail::CallStart::StillHeld ? CallOutcome::StillHeld : CallOutcome::NoAnswer;
        QueueCall(receiver, [pending, outcome] { pending->Settle(outcome, Result{}); });
        return;
    }
    QTimer::singleShot(boundMs, receiver, [pending] { pending->Settle(CallOutcome::NoAnswer, Result{}); });
}

// Runs work as RunBoundedCall does, but the caller waits for its answer, at most boundMs: for a call whose
// answer the caller needs before it goes on (a save as the program ends). The result is a default Result
// unless the outcome is Answered.
template <typename Work>
std::pair<CallOutcome, decltype(std::declval<Work>()())> CallWithin(const QString& path, int boundMs,
                                                                    Work work)
{
    using Result = decltype(work());
    struct Waiting {
        std::mutex lock;
        std::condition_variable answered;
        std::optional<Result> result;
    };
    auto waiting = std::make_shared<Waiting>();
    const detail::CallStart start = detail::StartClaimedCall(
        path, boundMs, [waiting, work = std::move(work)]() mutable -> std::function<void()> {
            auto result = std::make_shared<Result>(work());
            return [waiting, result] {
                {
                    const std::lock_guard guard(waiting->lock);
                    waiting->result.emplace(std::move(*result));
                }
                waiting->answered.notify_all();
            };
        });
    if (start != detail::CallStart::Started)
        return {start == detail::CallStart::StillHeld ? CallOutcome::StillHeld : CallOutcome::NoAnswer,
                Result{}};
    std::unique_lock guard(waiting->lock);
    if (!waiting->answered.wait_for(guard, std::chrono::milliseconds(boundMs),
                                    [&] { return waiting->result.has_value(); }))
        return {CallOutcome::NoAnswer, Result{}};
    return {CallOutcome::Answered, std::move(*waiting->result)};
}

} // namespace platform
