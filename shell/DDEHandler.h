#pragma once
// The station's DDE side: its conversation "Macros" receives execute requests, splits their lines into
// macros and keeps them until a consumer is connected, then hands every held macro over in one call.
// Only Open macros naming an absolute path of a regular file are kept; whatever is refused is answered
// with its reason, so the client knows. Each file is looked at on a thread of its own within the
// channel's bound, so a hung share never holds the GUI thread or another request, and holds the other
// files of its request for that bound at most; a file that gives no answer in time is refused. A request
// is handed over whole once its files were looked at. One instance, DDEHandler, from program start
// (before any window) until after the log is closed. GUI thread only.
#include "platform/Dde.h"
#include "platform/ShareLooks.h"
#include "playout/AddRequest.h"

#include <QStringList>

#include <functional>
#include <vector>

class TDDEHandler {
public:
    using MacroHandler = std::function<void(TDDEHandler* sender, const QStringList& macros)>;

    // What waits for a consumer holds at most as many characters as one request may carry bytes, so
    // the first request a starting station gets always fits; a request that would go past it is
    // refused whole. Once a consumer is connected nothing is capped.
    static constexpr qsizetype MaxPendingCharacters = platform::DdeMaxExecuteBytes;

    // Serves the conversation "Macros" under the service; it listens from Listen on.
    explicit TDDEHandler(const QString& service);

    platform::DdeServer Conversation;
    QStringList Pending;
    MacroHandler OnMacros;

    // False (after a line on stderr) when the conversation cannot be served: the program runs on
    // without it.
    bool Listen();
    // The conversation's execute event: each line split into macros, their files looked at each on its
    // own, then the hand-over and the answer, on the GUI thread: empty when every macro was taken, else
    // why some or all were not.
    void ExecuteMacro(const QStringList& lines, platform::DdeServer::Answer answer);
    // Whether requests are still being looked at (tests and measurements).
    bool Checking() const { return checker_.Busy(); }
    // How long a request's file may take to answer (tests shorten it).
    void SetLookBound(int milliseconds) { checker_.SetBoundMs(milliseconds); }
    // The macros of a line: split at each "][" outside double quotes, each trimmed of blanks and
    // control characters; empty ones dropped.
    static QStringList SplitMacros(const QString& line);
    // Hands Pending to OnMacros when both exist, then clears it.
    void Dispatch();
    // Connects the consumer and hands over what was received before.
    void SetHandler(MacroHandler handler);
    QString ConversationName() const;

private:
    // The Open macros of a request whose files were looked at, and the request's refusals so far.
    struct Request;
    void Take(const Request& request, const platform::DdeServer::Answer& answer);

    // After the conversation: it goes first, and answers nothing once the handler is being destroyed.
    platform::ShareLooks checker_;
};

inline TDDEHandler* DDEHandler = nullptr;

// What a hand-over appends to channel 1: each Open macro's file, kept on repeat. The handler has refused
// the rest: a line-in or label text, or a relative path, is never queued.
QList<TAddRequest> EnqueueRequests(const QStringList& macros);

// DDEHandler's SetHandler; the settings window connects its consumer at the end of its first showing.
void SetDDEMacroHandler(TDDEHandler::MacroHandler handler);

// A refused DDE request or macro as a log line (error, settings window), its control characters
// escaped; on stderr too while the log keeps nothing (before the settings are loaded).
void LogDdeRefusal(const QString& reason);
