#pragma once
// Where a file or folder dialog opens. The toolkit's dialog reads its start folder on the GUI thread, so
// the folder is looked at first on a worker: one on a share that does not answer within the wait opens
// the dialog in the station folder instead, and the air is never held by a dialog's start.
#include <QString>

namespace platform {

// The wait for the look, platform::AnswerWaitMs unless tests shorten it.
void SetDialogStartWait(int milliseconds);

// The start as given (a folder, or a file in a folder) when its folder answered the look within the wait;
// else the station folder, also at once while an earlier look at the same start is still held. Events
// other than the user's are handled during the wait, so channel 1 goes on; GUI thread only.
QString CheckedDialogStart(const QString& start);

} // namespace platform
