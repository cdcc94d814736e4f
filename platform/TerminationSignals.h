#pragma once
// Every signal that would end the program at once without a word (a closed terminal's SIGHUP, SIGQUIT,
// SIGUSR1, a stray SIGALRM, logout's SIGTERM, Ctrl+C's SIGINT, ...) as a call on the GUI thread, so the
// program ends by its own road and says who ended it. The handler only writes what arrived to a pipe,
// whose reading end the event loop watches. SIGPIPE and SIGXFSZ are ignored instead: a write to a
// closed pipe or past the file-size limit fails and is reported by its writer, and a station does not
// go off the air for a log reader that went away. A signal that the program's parent ignores (nohup)
// stays ignored. SIGABRT, SIGSYS and SIGTRAP are taken so only when another process sent them: raised
// by the program itself or by the kernel they are faults, and end it with a core.
#include <QObject>
#include <QString>

#include <csignal>
#include <functional>
#include <vector>

#include <sys/types.h>

class QSocketNotifier;

namespace platform {

struct ReceivedSignal {
    int number = 0;
    pid_t sender = 0;        // the sending process, when one sent it
    bool fromProcess = true; // false: the kernel raised it (a hung-up terminal, a CPU limit)
};

// "SIGUSR1", "SIGRTMIN+3".
QString SignalName(int number);
// The line an end by a signal leaves: "Ended by signal SIGUSR1 from process 4242".
QString SignalEndText(const ReceivedSignal& received);

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // onSignal runs once, on the GUI thread, after the first signal that arrives while this object
    // lives (the first of those that arrived together).
    explicit TerminationSignals(std::function<void(const ReceivedSignal&)> onSignal);
    // The handlers that were in place before come back.
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void Drain();

    std::function<void(const ReceivedSignal&)> onSignal_;
    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    bool called_ = false;
    // Each signal whose handling was changed, with what it was before.
    std::vector<std::pair<int, struct sigaction>> previous_;
};

} // namespace platform
