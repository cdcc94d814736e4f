// The signals that would end the program silently reach it as one call on the GUI thread naming the
// signal and its sender; what the parent ignored stays ignored, and everything is as before afterwards.
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <optional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void (*HandlerOf(int number))(int)
{
    struct sigaction action {};
    sigaction(number, nullptr, &action);
    return action.sa_handler;
}

TEST(TerminationSignalsTest, TheLineNamesTheSignalAndWhoSentIt)
{
    const struct {
        platform::ReceivedSignal received;
        const char* line;
    } cases[] = {
        {{SIGUSR1, 4242, true}, "Ended by signal SIGUSR1 from process 4242"},
        {{SIGHUP, 0, false}, "Ended by signal SIGHUP from the system"},
        {{SIGRTMIN + 3, 17, true}, "Ended by signal SIGRTMIN+3 from process 17"},
        {{SIGRTMIN, 17, true}, "Ended by signal SIGRTMIN from process 17"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::SignalEndText(c.received), c.line);
}

TEST(TerminationSignalsTest, OneCallForTheFirstSignalAndIgnoredSignalsStayIgnored)
{
    const auto savedUsr2 = HandlerOf(SIGUSR2);
    signal(SIGUSR2, SIG_IGN); // as nohup leaves SIGHUP
    const int others[] = {SIGUSR1, SIGHUP, SIGTERM, SIGPIPE};
    std::map<int, void (*)(int)> before;
    for (const int number : others)
        before[number] = HandlerOf(number);
    std::optional<platform::ReceivedSignal> received;
    int calls = 0;
    {
        const platform::TerminationSignals taken([&](const platform::ReceivedSignal& r) {
            received = r;
            ++calls;
        });
        EXPECT_EQ(HandlerOf(SIGUSR2), SIG_IGN);
        EXPECT_EQ(HandlerOf(SIGPIPE), SIG_IGN);
        std::raise(SIGUSR1);
        std::raise(SIGHUP);
        ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 5000));
        std::raise(SIGTERM);
        QTest::qWait(100);
    }
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->number, SIGUSR1);
    EXPECT_EQ(received->sender, ::getpid());
    EXPECT_TRUE(received->fromProcess);
    for (const int number : others)
        EXPECT_EQ(HandlerOf(number), before[number]) << number;
    EXPECT_EQ(HandlerOf(SIGUSR2), SIG_IGN);
    signal(SIGUSR2, savedUsr2);
}

// SIGABRT, SIGSYS and SIGTRAP sent by another process end the program by its road as SIGTERM does;
// raised by the program itself (abort(), a fault) they still end it with the default, a core.
TEST(TerminationSignalsTest, AFaultsSignalIsARequestToEndOnlyWhenAnotherProcessSentIt)
{
    for (const int number : {SIGABRT, SIGSYS, SIGTRAP}) {
        SCOPED_TRACE(platform::SignalName(number).toStdString());
        std::optional<platform::ReceivedSignal> received;
        const platform::TerminationSignals taken([&](const platform::ReceivedSignal& r) { received = r; });
        const pid_t sender = ::fork();
        if (sender == 0) {
            ::kill(::getppid(), number);
            ::_exit(0);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return received.has_value(); }, 5000));
        ASSERT_EQ(::waitpid(sender, nullptr, 0), sender);
        EXPECT_EQ(received->number, number);
        EXPECT_EQ(received->sender, sender);

        // A child holds the same handlers: what it raises itself is a fault.
        const pid_t faulty = ::fork();
        if (faulty == 0) {
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            std::raise(number);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(faulty, &status, 0), faulty);
        EXPECT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), number);
    }
}

} // namespace
