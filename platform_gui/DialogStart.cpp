/*
 * Picks a file dialog's starting place: the given folder, or a given file's folder, when it
 * exists, and the program folder otherwise. The check runs on a worker under ShareCalls. Meanwhile
 * the GUI thread waits in a local loop that takes no user input, until the answer arrives or
 * DialogWaitMs passes, whichever comes first.
 */
#include "platform_gui/DialogStart.h"

#include "platform/AnswerWait.h"
#include "platform/FileWorker.h"
#include "platform/Paths.h"
#include "platform/ShareCalls.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <atomic>
#include <memory>
#include <optional>

namespace platform {

namespace {

std::atomic<int> waitMs{AnswerWaitMs};

bool Answers(const QString& start)
{
    const QFileInfo info(start);
    // A file name counts when its folder exists, even if the file itself does not.
    return info.isDir() || QFileInfo(info.path()).isDir();
}

} // namespace

void SetDialogWait(int milliseconds)
{
    waitMs = milliseconds;
}

int DialogWaitMs()
{
    return waitMs.load();
}

QString CheckedDialogStart(const QString& start)
{
    const QString stationFolder = ProgramFolder();
    if (start.isEmpty())
        return stationFolder;
    // A share that hangs costs one waiting look, not one per dialog.
    auto call = std::make_shared<ShareCalls::Call>(ShareCalls::Begin(start, waitMs.load()));
    // A call that did not begin gets the program folder at once, with no worker.
    if (!*call)
        return stationFolder;
    std::optional<bool> answered;
    QObject receiver;
    QEventLoop wait;
    {
        FileWorker worker(&receiver);
        worker.Run(
            [start, call] {
                if (!call->Turn())
                    return false;
                const bool answers = Answers(start);
                call->End();
                return answers;
            },
            [&](bool answers) {
                answered = answers;
                wait.quit();
            });
        QTimer::singleShot(waitMs.load(), &wait, &QEventLoop::quit);
        // A modal dialog's own loop would run here; the user's input waits for the dialog itself.
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Past the wait, answered stays empty, which gives the program folder.
    return answered.value_or(false) ? start : stationFolder;
}

} // namespace platform
