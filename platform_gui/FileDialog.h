#pragma once
// The toolkit's file and folder dialog, built to open where it is told and to remember nothing: it never
// restores a folder, a history or shortcuts from the toolkit's own settings, where a folder on a share
// that hangs since would be read on the GUI thread before the dialog even shows.
#include "platform_gui/DialogKinds.h"

#include <QFileDialog>

#include <memory>

namespace platform {

// "Text files|*.txt|All files|*.*" as Qt writes it: "Text files (*.txt);;All files (*)".
QString ToQtFilter(const QString& toolkitFilter);

// kind: OpenFile, SaveFile or Folder. options.start is where it opens, read by the toolkit on the GUI
// thread: a start looked at already (CheckedDialogStart).
std::unique_ptr<QFileDialog> MakeFileDialog(DialogKind kind, const FileDialogOptions& options,
                                            QWidget* parent = nullptr);

} // namespace platform
