#pragma once
// What kind of box or dialog is asked for, and what a file or folder dialog is asked to show: shared by
// the boxes' one road (Dialogs) and the file dialog itself.
#include <QString>

namespace platform {

// Window: one of the program's own modal windows. An answerer's values are typed into its fields in
// their order, then its button is pressed.
// Font: face, size, style and the font's colour; Color: one colour.
enum class DialogKind { MessageBox, Input, Password, OpenFile, SaveFile, Folder, Window, Font, Color };

struct FileDialogOptions {
    QString caption;
    QString start; // a folder, or a file name to start from; the station folder when it does not answer
    QString filter;
    QString defaultExtension;
    bool multiSelect = false;
    bool promptOverwrite = false;
};

} // namespace platform
