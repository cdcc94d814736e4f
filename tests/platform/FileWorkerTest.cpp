// The worker that keeps file-system calls off the GUI thread: results come on the receiver's thread in
// the order the jobs were given, a held job holds only what was given after it, and an owner that goes
// while a job is held is neither held nor reached afterwards.
#include "platform/FileWorker.h"
#include "HeldGate.h"
#include "PollUntil.h"
#include "TaskLimit.h"

#include <QObject>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(FileWorker, ResultsComeInOrderOnTheReceiversThreadWhileAHeldJobHoldsOnlyWhatFollows)
{
    QObject receiver;
    platform::FileWorker worker(&receiver);
    HeldGate gate;
    QList<int> delivered;
    bool onReceiversThread = true;
    for (int job = 0; job < 6; ++job)
        worker.Run(
            [job, &gate] {
                if (job == 3)
                    gate.Wait();
                return job;
            },
            [&](int result) {
                onReceiversThread = onReceiversThread && QThread::currentThread() == receiver.thread();
                delivered.append(result);
            });
    // The caller's thread goes on: its timer fires while the fourth job is held.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 5 && delivered.size() == 3; }, 10000));
    EXPECT_EQ(delivered, QList<int>({0, 1, 2}));
    EXPECT_TRUE(worker.Busy());
    gate.Release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !worker.Busy(); }, 10000));
    EXPECT_EQ(delivered, QList<int>({0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(onReceiversThread);
}

TEST(FileWorker, AnOwnerGoneWhileAJobIsHeldIsNotWaitedForAndGetsNothing)
{
    QObject receiver;
    HeldGate gate;
    std::atomic<bool> finished = false;
    bool delivered = false;
    {
        platform::FileWorker worker(&receiver);
        worker.Run(
            [&] {
                gate.Wait();
                finished = true;
                return 0;
            },
            [&](int) { delivered = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return gate.Reached(); }, 10000));
        // A worker waited for would deadlock here; the gate opens only below, as a share that answers
        // at last.
    }
    EXPECT_FALSE(gate.Open());
    gate.Release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished.load(); }, 10000));
    QTest::qWait(20);
    EXPECT_FALSE(delivered);
}

// With the task limit reached, the worker has no thread: the program goes on, its jobs wait, and the
// next job given once a thread can start again runs them all.
TEST(FileWorker, NoThreadIsNoEndOfTheProgramAndTheJobsWait)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(20);
            QObject receiver;
            std::atomic<int> ran{0};
            const auto job = [&ran] { return ++ran; };
            if (!ReachTaskLimit())
                std::_Exit(2);
            platform::FileWorker worker(&receiver);
            worker.Run(job, [](int) {});
            if (ran != 0 || !worker.Busy())
                std::_Exit(3);
            rlimit limit{};
            getrlimit(RLIMIT_NPROC, &limit);
            limit.rlim_cur = limit.rlim_max;
            setrlimit(RLIMIT_NPROC, &limit);
            worker.Run(job, [](int) {});
            std::_Exit(PollUntil([&] { return ran == 2; }) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
