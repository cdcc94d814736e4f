#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

volatile sig_atomic_t writeEnd = -1;

// Async-signal-safe: one write of a few bytes (a pipe takes it whole), errno kept.
void OnSignal(int number, siginfo_t* info, void*)
{
    const int savedErrno = errno;
    ReceivedSignal received;
    received.number = number;
    // Codes at or below 0 are kill(), sigqueue() and tgkill(): a process sent it, and si_pid names it.
    received.fromProcess = info != nullptr && info->si_code <= 0;
    received.sender = received.fromProcess ? info->si_pid : 0;
    if (writeEnd >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(writeEnd, &received, sizeof received);
    }
    errno = savedErrno;
}

// SIGABRT, SIGSYS and SIGTRAP raised by the program itself or by the kernel (abort(), a refused system
// call, a breakpoint) are faults and end it with a core as before; sent by another process with kill()
// they are a request to end like SIGTERM.
void OnFaultOrRequest(int number, siginfo_t* info, void* context)
{
    if (info != nullptr && info->si_code <= 0 && info->si_pid != ::getpid()) {
        OnSignal(number, info, context);
        return;
    }
    // Blocked until this handler returns, then taken by the default.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(number, &fallback, nullptr);
    ::raise(number);
}

// Every signal whose default ends the process, but the faults (SIGSEGV, SIGBUS, ...), after which
// nothing can go on. SIGXCPU warns of a CPU limit that kills soon after.
std::vector<int> EndingSignals()
{
    std::vector<int> numbers = {SIGTERM,   SIGINT,  SIGHUP,  SIGQUIT, SIGUSR1,   SIGUSR2, SIGALRM,
                                SIGVTALRM, SIGPROF, SIGPOLL, SIGXCPU, SIGSTKFLT, SIGPWR};
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number)
        numbers.push_back(number);
    return numbers;
}

} // namespace

QString SignalName(int number)
{
    if (number >= SIGRTMIN && number <= SIGRTMAX)
        return number == SIGRTMIN ? QStringLiteral("SIGRTMIN")
                                  : QStringLiteral("SIGRTMIN+%1").arg(number - SIGRTMIN);
    if (const char* abbreviation = ::sigabbrev_np(number))
        return QStringLiteral("SIG") + QString::fromLatin1(abbreviation);
    return QStringLiteral("signal %1").arg(number);
}

QString SignalEndText(const ReceivedSignal& received)
{
    const QString from = received.fromProcess ? QStringLiteral("from process %1").arg(received.sender)
                                              : QStringLiteral("from the system");
    return QStringLiteral("Ended by signal %1 %2").arg(SignalName(received.number), from);
}

TerminationSignals::TerminationSignals(std::function<void(const ReceivedSignal&)> onSignal)
    : onSignal_(std::move(onSignal))
{
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    writeEnd = pipe_[1];
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::Drain);
    const auto take = [this](int number, const struct sigaction& action) {
        struct sigaction before {};
        if (::sigaction(number, nullptr, &before) != 0 || before.sa_handler == SIG_IGN)
            return;
        if (::sigaction(number, &action, nullptr) == 0)
            previous_.emplace_back(number, before);
    };
    struct sigaction handled {};
    handled.sa_sigaction = OnSignal;
    sigemptyset(&handled.sa_mask);
    handled.sa_flags = SA_RESTART | SA_SIGINFO;
    for (const int number : EndingSignals())
        take(number, handled);
    struct sigaction faultOrRequest = handled;
    faultOrRequest.sa_sigaction = OnFaultOrRequest;
    for (const int number : {SIGABRT, SIGSYS, SIGTRAP})
        take(number, faultOrRequest);
    struct sigaction ignored {};
    ignored.sa_handler = SIG_IGN;
    sigemptyset(&ignored.sa_mask);
    for (const int number : {SIGPIPE, SIGXFSZ})
        take(number, ignored);
}

TerminationSignals::~TerminationSignals()
{
    if (pipe_[0] < 0)
        return;
    for (const auto& [number, before] : previous_)
        ::sigaction(number, &before, nullptr);
    writeEnd = -1;
    delete notifier_;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void TerminationSignals::Drain()
{
    ReceivedSignal first;
    ReceivedSignal received;
    bool any = false;
    while (::read(pipe_[0], &received, sizeof received) == ssize_t(sizeof received)) {
        if (!any)
            first = received;
        any = true;
    }
    // The first one ends the program; those that come while it ends change nothing.
    if (any && !called_ && onSignal_) {
        called_ = true;
        onSignal_(first);
    }
}

} // namespace platform
