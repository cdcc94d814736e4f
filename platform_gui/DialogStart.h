#pragma once
// Where a file or folder dialog opens. The folder is looked at first on a worker: one on a share that does
// not answer within the wait opens the dialog in the station folder instead, and the air is never held by a
// dialog's start.
#include <QString>

namespace platform {

// How long a file or folder dialog waits for what it looks at (its start, a folder, a typed path):
// platform::AnswerWaitMs unless tests shorten it.
void SetDialogWait(int milliseconds);
int DialogWaitMs();

// The start as given (a folder, or a file in a folder) when its folder answered the look within the wait;
// else the station folder, also at once while an earlier look at the same start is still held. Events
// other than the user's are handled during the wait, so channel 1 goes on; GUI thread only.
QString CheckedDialogStart(const QString& start);

} // namespace platform
