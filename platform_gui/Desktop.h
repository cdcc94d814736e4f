#pragma once
// Handing files and addresses to the desktop.
#include <QString>

namespace platform {

// Opens a file with its desktop application, or an address with the browser.
bool OpenWithDesktop(const QString& fileOrUrl);
// The same, and where nothing could open it (no desktop opener installed) a box says so: the operator's
// request never ends in silence.
void OpenWithDesktopOrSay(const QString& fileOrUrl);

} // namespace platform
