/*
 * Turns a path or address into a URL, reading a bare name as a local file under the current
 * folder, and asks the desktop to open it.
 */
#include "platform_gui/Desktop.h"

#include "platform_gui/Dialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace platform {

bool OpenWithDesktop(const QString& fileOrUrl)
{
    const QUrl url = QUrl::fromUserInput(fileOrUrl, QDir::currentPath(), QUrl::AssumeLocalFile);
    return url.isValid() && QDesktopServices::openUrl(url);
}

void OpenWithDesktopOrSay(const QString& fileOrUrl)
{
    if (!OpenWithDesktop(fileOrUrl))
        ShowMessage(QStringLiteral("Error launching the external application"));
}

} // namespace platform
