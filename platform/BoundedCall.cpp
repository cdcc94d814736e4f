#include "platform/BoundedCall.h"

#include "platform/ReapedThread.h"
#include "platform/ShareCalls.h"

#include <system_error>

namespace platform {

QString NoAnswerReason(CallOutcome outcome, int boundMs)
{
    switch (outcome) {
    case CallOutcome::Answered:
        break;
    case CallOutcome::StillHeld:
        return QStringLiteral("Still held by an earlier call.");
    case CallOutcome::NoAnswer:
        return QStringLiteral("No answer in %1 s.").arg(boundMs / 1000.0);
    }
    return {};
}

} // namespace platform

namespace platform::detail {

std::shared_ptr<Mailbox> Mailbox::Of(QObject* receiver)
{
    auto mailbox = std::make_shared<Mailbox>();
    mailbox->receiver_ = receiver;
    // Posted before the receiver goes, a call is dropped with its posted events.
    mailbox->watch_ = QObject::connect(receiver, &QObject::destroyed, [weak = std::weak_ptr(mailbox)] {
        if (const std::shared_ptr<Mailbox> box = weak.lock()) {
            const std::lock_guard guard(box->lock_);
            box->receiver_ = nullptr;
        }
    });
    return mailbox;
}

void Mailbox::Post(std::function<void()> call)
{
    // Under the lock: the receiver cannot go between the look at it and the post.
    const std::lock_guard guard(lock_);
    if (receiver_)
        QueueCall(receiver_, std::move(call));
}

void Mailbox::Close()
{
    QObject::disconnect(watch_);
    const std::lock_guard guard(lock_);
    receiver_ = nullptr;
}

CallStart StartClaimedCall(const QString& path, int boundMs, std::function<std::function<void()>()> call)
{
    // The owner of calls on a share claims the path (an empty one claims nothing) and counts the call
    // against its file system; a path still held, or a share holding its most, starts nothing.
    ShareCalls::Call claim = ShareCalls::Begin(path, boundMs);
    if (!claim)
        return CallStart::StillHeld;
    try {
        ReapedThread thread([claim = std::move(claim), call = std::move(call)]() mutable {
            // Its bound passed behind an earlier call on the path: the caller's own bound answers.
            if (!claim.Turn())
                return;
            const std::function<void()> handOver = call();
            claim.End();
            handOver();
        });
        // Joined by the reaper once the call returns; a call held on a share is never waited for.
        thread.LetGo();
    } catch (const std::system_error& error) {
        qWarning("Bounded call: no thread can start (%s)", error.what());
        return CallStart::NoThread;
    }
    return CallStart::Started;
}

} // namespace platform::detail
