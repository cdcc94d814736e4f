#include "platform_gui/DialogStart.h"

#include "platform/FileWorker.h"
#include "platform/Paths.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <optional>
#include <set>

namespace platform {

namespace {

std::atomic<int> startWaitMs{DialogStartWaitMs};

// Starts whose look has not returned: a share that hangs costs one waiting thread, not one per dialog.
std::mutex heldLock;
std::set<QString> heldStarts;

bool Answers(const QString& start)
{
    const QFileInfo info(start);
    return info.isDir() || QFileInfo(info.path()).isDir();
}

} // namespace

void SetDialogStartWait(int milliseconds)
{
    startWaitMs = milliseconds;
}

QString CheckedDialogStart(const QString& start)
{
    const QString stationFolder = ProgramFolder();
    if (start.isEmpty())
        return stationFolder;
    {
        const std::lock_guard lock(heldLock);
        if (!heldStarts.insert(start).second)
            return stationFolder;
    }
    std::optional<bool> answered;
    QObject receiver;
    QEventLoop wait;
    {
        FileWorker worker(&receiver);
        worker.Run(
            [start] {
                const bool answers = Answers(start);
                const std::lock_guard lock(heldLock);
                heldStarts.erase(start);
                return answers;
            },
            [&](bool answers) {
                answered = answers;
                wait.quit();
            });
        QTimer::singleShot(startWaitMs.load(), &wait, &QEventLoop::quit);
        // A modal dialog's own loop would run here; the user's input waits for the dialog itself.
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return answered.value_or(false) ? start : stationFolder;
}

} // namespace platform
