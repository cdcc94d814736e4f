// One call on a path that may sit on a share: its answer comes on the receiver's thread within the bound,
// a call held past it is given up while its path stays claimed, and every call on the held path is then
// answered "still held" at once without a thread, until the held call returns.
#include "platform/BoundedCall.h"
#include "HeldGate.h"
#include "platform/ShareCalls.h"

#include <QObject>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>

namespace {

using platform::CallOutcome;
using platform::RunBoundedCall;
using platform::ShareCalls;

struct Answer {
    CallOutcome outcome;
    int result;
};

TEST(BoundedCall, AnAnswerComesOnTheReceiversThreadAfterThePathIsReleased)
{
    QObject receiver;
    const QString path = QStringLiteral("/share/answers.wav");
    std::optional<Answer> answer;
    bool onReceiversThread = false;
    bool heldAtAnswer = true;
    RunBoundedCall(
        &receiver, path, 10000, [] { return 7; },
        [&](CallOutcome outcome, int result) {
            answer = Answer{outcome, result};
            onReceiversThread = QThread::currentThread() == receiver.thread();
            heldAtAnswer = ShareCalls::Held(path);
        });
    EXPECT_FALSE(answer) << "answered before the call returned to its caller";
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000));
    EXPECT_EQ(answer->outcome, CallOutcome::Answered);
    EXPECT_EQ(answer->result, 7);
    EXPECT_TRUE(onReceiversThread);
    EXPECT_FALSE(heldAtAnswer) << "a caller answered could not call on its path again at once";
}

TEST(BoundedCall, AHeldCallIsGivenUpAndItsPathAnswersStillHeldWithoutAThread)
{
    QObject receiver;
    const QString path = QStringLiteral("/share/held.wav");
    HeldGate gate;
    std::atomic<int> started = 0;
    QList<Answer> answers;
    const auto call = [&](int value, int boundMs) {
        RunBoundedCall(
            &receiver, path, boundMs,
            [&, value] {
                ++started;
                gate.Wait();
                return value;
            },
            [&](CallOutcome outcome, int result) {
                answers.append({outcome, result});
            });
    };
    call(1, 50);
    ASSERT_TRUE(gate.WaitReached());
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 1; }, 10000));
    EXPECT_EQ(answers[0].outcome, CallOutcome::NoAnswer);
    EXPECT_EQ(answers[0].result, 0);
    for (int again = 2; again <= 4; ++again)
        call(again, 50);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 4; }, 10000));
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(answers[i].outcome, CallOutcome::StillHeld) << i;
    EXPECT_EQ(started, 1) << "a second thread was started on a held path";

    // The share answers at last: the late answer is dropped, and the path is asked again.
    gate.Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ShareCalls::Held(path); }, 10000));
    call(5, 10000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 5; }, 10000));
    EXPECT_EQ(answers[4].outcome, CallOutcome::Answered);
    EXPECT_EQ(answers[4].result, 5);
    QTest::qWait(20);
    EXPECT_EQ(answers.size(), 5) << "the given-up call was answered as well";
    EXPECT_FALSE(gate.TimedOut());
}

TEST(BoundedCall, AReceiverGoneFirstIsNeverCalled)
{
    HeldGate gate;
    bool called = false;
    std::atomic<bool> returned = false;
    {
        QObject receiver;
        RunBoundedCall(
            &receiver, QStringLiteral("/share/gone.wav"), 10000,
            [&] {
                gate.Wait();
                returned = true;
                return 0;
            },
            [&](CallOutcome, int) { called = true; });
        ASSERT_TRUE(gate.WaitReached());
    }
    gate.Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return returned.load(); }, 10000));
    QTest::qWait(20);
    EXPECT_FALSE(called);
}

} // namespace
