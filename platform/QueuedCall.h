#pragma once
// A call handed from a thread of ours to another thread's event loop through Qt's posted-event queue,
// its order told to the race detector (HandOver.h).
#include <QObject>

#include <functional>
#include <utility>

namespace platform {

namespace detail {
void PostCall(QObject* receiver, std::function<void()>&& call);
} // namespace detail

// Queues the call to run on the receiver's thread and returns at once; dropped when the receiver is
// destroyed first. Any thread.
template <typename Call> void QueueCall(QObject* receiver, Call&& call)
{
    detail::PostCall(receiver, std::function<void()>(std::forward<Call>(call)));
}

} // namespace platform
