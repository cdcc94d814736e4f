#pragma once
// An event handed to another thread through Qt's posted-event queue, told to the race detector. Qt is not
// built with it and locks that queue through futexes it does not see; tied here by hand, what a thread
// wrote before it posted happens before what the receiver's thread does once it delivers events again,
// as the queue's lock makes it. Nothing at all outside the detector's builds.
#include <QObject>
#include <QThread>

#if defined(__SANITIZE_THREAD__)
#define SZ_RACE_DETECTOR 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SZ_RACE_DETECTOR 1
#endif
#endif

#ifdef SZ_RACE_DETECTOR
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace platform {

// Just before a post to the receiver, from any thread.
inline void HandingOver([[maybe_unused]] const QObject* receiver)
{
#ifdef SZ_RACE_DETECTOR
    __tsan_release(receiver->thread());
#endif
}

// Where the current thread delivers an event, before anything reads it.
inline void TakingOver()
{
#ifdef SZ_RACE_DETECTOR
    __tsan_acquire(QThread::currentThread());
#endif
}

} // namespace platform
