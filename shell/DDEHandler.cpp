/*
 * Receives the execute requests of the DDE conversation and sorts their macros. Macros without an
 * Open path are refused at once. Each remaining path gets a file look, run through checker_, whose
 * callbacks record in a shared Request whether the file is regular or why it gave no answer. When
 * every look has finished, Take puts the macros of regular files into Pending, applies the cap
 * that holds while no consumer is connected, and answers with the joined refusal reasons. Dispatch
 * hands Pending to the consumer as soon as one is set by SetHandler.
 */
#include "shell/DDEHandler.h"

#include "foundation/Log.h"
#include "foundation/Strings.h"
#include "platform/AnswerWait.h"
#include "platform/RegularFile.h"
#include "platform/ShareCalls.h"
#include "platform/Text.h"
#include "shell/ShellNames.h"

#include <QFile>

#include <cstdio>
#include <memory>
#include <utility>

namespace {

// A refused macro is named in the answer and the log up to this length.
constexpr qsizetype RefusedMacroShown = 100;

// Refused macros of one kind: how many, and the first, as the answer names them.
class Refusals {
public:
    // Every refusal is counted, but only the first is kept, cut to 100 characters. Three refusals
    // report as "3 <what>, the first: <text>".
    explicit Refusals(QString what) : what_(std::move(what)) {}

    void Add(const QString& text)
    {
        if (count_++ == 0)
            first_ = text.left(RefusedMacroShown);
    }
    void Report(QStringList& reasons) const
    {
        if (count_ > 0)
            reasons.append(QStringLiteral("%1 %2, the first: %3").arg(count_).arg(what_, first_));
    }

private:
    QString what_;
    qsizetype count_ = 0;
    QString first_;
};

bool LogKeepsErrors()
{
    // The log keeps errors only while it is open and its level is 1, 2 or -1; otherwise
    // LogDdeRefusal also writes the refusal to stderr.
    return !Log.Closed && (Log.Level == 1 || Log.Level == 2 || Log.Level == -1);
}

} // namespace

// The conversation's execute callback runs ExecuteMacro and its refusal callback logs. The file
// checker is bounded by AnswerWaitMs until SetLookBound changes it.
TDDEHandler::TDDEHandler(const QString& service)
    : Conversation(
          service, QLatin1String(MacrosTopic),
          [this](const QStringList& lines, platform::DdeServer::Answer answer) {
              ExecuteMacro(lines, std::move(answer));
          },
          [](const QString& reason) { LogDdeRefusal(reason); }),
      checker_(platform::AnswerWaitMs)
{
}

bool TDDEHandler::Listen()
{
    QString error;
    if (Conversation.Listen(&error))
        return true;
    std::fprintf(stderr, "The DDE server does not run: %s\n", qPrintable(error));
    return false;
}

// What becomes of an Open macro's file once looked at.
enum class FileLook { Regular, NotRegular, Unanswered };

// The four containers are parallel: index i holds one macro, its path, its look and, when
// unanswered, why.
struct TDDEHandler::Request {
    QStringList macros;                                // Open macros with an absolute path, in order
    QStringList paths;                                 // their paths
    std::vector<FileLook> looks;                       // what each file was found to be
    std::vector<platform::ShareLooks::Unanswered> why; // of those that gave no answer
    Refusals notOpen{"macro(s) that open no file"};
};

void TDDEHandler::ExecuteMacro(const QStringList& lines, platform::DdeServer::Answer answer)
{
    // Every look callback and the final callback hold a copy of this pointer, so the request lives
    // until the last of them is released.
    auto request = std::make_shared<Request>();
    for (const QString& line : lines) {
        for (const QString& macro : SplitMacros(line)) {
            // Whatever OpenMacroPath gives no path for is refused here, before any file is looked
            // at.
            if (const std::optional<QString> path = OpenMacroPath(macro); !path) {
                request->notOpen.Add(macro);
            } else {
                request->macros.append(macro);
                request->paths.append(*path);
            }
        }
    }
    // Each file looked at on its own within the channel's bound, so a file on a hung share holds
    // neither the others nor a later request.
    request->looks.resize(size_t(request->paths.size()), FileLook::Unanswered);
    request->why.resize(size_t(request->paths.size()), platform::ShareLooks::Unanswered::NoAnswer);
    std::vector<platform::ShareLooks::Look> looks;
    for (qsizetype i = 0; i < request->paths.size(); ++i) {
        looks.push_back(platform::ShareLooks::MakeLook<bool>(
            request->paths[i],
            [path = QFile::encodeName(request->paths[i])] {
                return platform::IsRegularFile(path.constData());
            },
            [request, i](bool regular) {
                request->looks[size_t(i)] = regular ? FileLook::Regular : FileLook::NotRegular;
            },
            [request, i](platform::ShareLooks::Unanswered why) { request->why[size_t(i)] = why; }));
    }
    // The answer is moved into the final callback; it is sent only from Take, after all the looks.
    checker_.Run(std::move(looks), [this, request, answer = std::move(answer)] { Take(*request, answer); });
}

void TDDEHandler::Take(const Request& request, const platform::DdeServer::Answer& answer)
{
    QStringList macros;
    qsizetype characters = 0;
    Refusals notFile{"file(s) missing or not regular files"};
    // By why each gave no answer, in the order of ShareLooks::Unanswered.
    Refusals unanswered[] = {
        Refusals{QStringLiteral("file(s) that gave no answer in %1 s").arg(checker_.BoundMs() / 1000.0)},
        Refusals{QStringLiteral("file(s) whose last look still gave no answer")},
        Refusals{QStringLiteral("file(s) on a share that already holds %1 calls")
                     .arg(platform::ShareCalls::MaxCallsPerFileSystem)},
        Refusals{QStringLiteral("file(s) no thread could look at")}};
    for (qsizetype i = 0; i < request.macros.size(); ++i) {
        switch (request.looks[size_t(i)]) {
        case FileLook::Regular:
            macros.append(request.macros[i]);
            characters += request.macros[i].size();
            break;
        case FileLook::NotRegular:
            notFile.Add(request.paths[i]);
            break;
        case FileLook::Unanswered:
            // The reason code picks its entry of the array above directly, so the two orders must
            // match.
            unanswered[size_t(request.why[size_t(i)])].Add(request.paths[i]);
            break;
        }
    }
    QStringList reasons;
    // The reasons appear in a fixed order: not Open macros, then missing or irregular files, then
    // each kind of unanswered file.
    request.notOpen.Report(reasons);
    notFile.Report(reasons);
    for (const Refusals& refusals : unanswered)
        refusals.Report(reasons);
    // The cap applies only while no consumer is connected. If the characters already waiting plus
    // this request's exceed MaxPendingCharacters, every accepted macro of this request is refused,
    // not just the excess.
    if (!OnMacros && !macros.isEmpty()) {
        qsizetype waiting = 0;
        for (const QString& macro : std::as_const(Pending))
            waiting += macro.size();
        if (waiting + characters > MaxPendingCharacters) {
            reasons.append(
                QStringLiteral("%1 file(s) not queued: %2 file(s) already wait for the station to start")
                    .arg(macros.size())
                    .arg(Pending.size()));
            macros.clear();
        }
    }
    // With a consumer connected, Dispatch hands these macros over at once; without one, they wait
    // in Pending.
    Pending += macros;
    Dispatch();
    // When nothing was refused, the answer is the empty string.
    answer(reasons.join(QStringLiteral("; ")));
}

QStringList TDDEHandler::SplitMacros(const QString& line)
{
    QStringList macros;
    const auto keep = [&macros](const QString& text) {
        if (QString macro = TrimBlanks(text); !macro.isEmpty())
            macros.append(std::move(macro));
    };
    // A file's name may hold "][": only a separator outside the quoted path splits.
    qsizetype start = 0;
    bool quoted = false;
    // The loop stops one short of the end because it reads line[i + 1]. For example,
    // [Open("a][b")][Open("c")] splits only at the second "][", since the first lies inside
    // quotes.
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        if (line[i] == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (!quoted && line[i] == QLatin1Char(']') && line[i + 1] == QLatin1Char('[')) {
            // The cut keeps the ']' with the first macro, and the next one starts at its '['.
            keep(line.mid(start, i + 1 - start));
            start = i + 1;
        }
    }
    // The text after the last separator is the final macro; if it is blank, keep drops it.
    keep(line.mid(start));
    return macros;
}

void TDDEHandler::Dispatch()
{
    if (!OnMacros || Pending.isEmpty())
        return;
    // The consumer gets everything held in one call, and Pending is cleared only after it returns.
    OnMacros(this, Pending);
    Pending.clear();
}

void TDDEHandler::SetHandler(MacroHandler handler)
{
    OnMacros = std::move(handler);
    // Macros received before the consumer connected are handed over now.
    Dispatch();
}

QString TDDEHandler::ConversationName() const
{
    return Conversation.Topic();
}

QList<TAddRequest> EnqueueRequests(const QStringList& macros)
{
    // Only macros that yield a path become requests, each added with 1 as its second value.
    QList<TAddRequest> requests;
    for (const QString& macro : macros)
        if (const std::optional<QString> path = OpenMacroPath(macro))
            requests.append({*path, 1});
    return requests;
}

void SetDDEMacroHandler(TDDEHandler::MacroHandler handler)
{
    // Before DDEHandler exists, or after it is gone, the handler is dropped.
    if (DDEHandler)
        DDEHandler->SetHandler(std::move(handler));
}

void LogDdeRefusal(const QString& reason)
{
    // Control characters are escaped before the reason reaches the log or stderr, so each refusal
    // stays on one line.
    const QString line = platform::EscapeControls(reason);
    WriteLog(1, 1, 15, -1, -1, QStringLiteral("DDE request refused: ") + line);
    if (!LogKeepsErrors())
        std::fprintf(stderr, "DDE request refused: %s\n", qPrintable(line));
}
