#pragma once
// The program's own file and folder dialog. Nothing in it touches the file system on the GUI thread: the
// folder shown, the folders a typed path goes through (its completion) and the files chosen are looked at
// on workers, each a bounded call under the owner of calls on a share (ShareCalls), whose answers come
// back to the dialog. A folder that does not answer shows as such in the dialog, and one whose earlier
// look is still held costs no new thread. Closing never waits: a look still in its call is left to
// finish, and its answer is dropped.
#include "platform/FolderVisit.h"
#include "platform_gui/DialogKinds.h"
#include "platform_gui/FileFilters.h"

#include <QDialog>
#include <QStringList>

#include <map>
#include <set>
#include <vector>

class QComboBox;
class QCompleter;
class QLabel;
class QLineEdit;
class QStringListModel;
class QTreeWidget;

namespace platform {

enum class CallOutcome;

class TFileDialog : public QDialog {
    Q_OBJECT

public:
    // kind: OpenFile, SaveFile or Folder. It opens at options.start (a folder, or a file in a folder),
    // else in the station folder.
    TFileDialog(DialogKind kind, const FileDialogOptions& options, QWidget* parent = nullptr);

    // After the dialog was accepted: the chosen paths, absolute (several only where several files may
    // be chosen).
    const QStringList& SelectedPaths() const { return selected_; }
    // The folder shown, absolute and clean, and what the dialog says of it (empty when it is listed).
    const QString& Folder() const { return folder_; }
    QString StatusText() const;
    // Whether an answer is awaited: the folder shown, a completion or the chosen files (tests).
    bool Looking() const { return !reading_.empty() || choosing_; }

    // Enter and the accept button: what the name field names is looked at, then entered or chosen.
    void accept() override;

private:
    // Shows the folder `path` names, or the folder of the file it names with the file in the name field.
    void Visit(const QString& path);
    // Reads a folder on a worker unless it is being read already.
    void Read(const QString& folder);
    void Took(const QString& asked, FolderVisit visit);
    void Unanswered(const QString& asked, CallOutcome outcome);
    // The entries of the folder shown that the kind and the filter let through.
    void Fill();
    // The completions of the name field's text, from the folder it goes through once that is read.
    void Complete();
    void Selected();
    void Activated(int row);
    // The name field's names as paths: several in double quotes, or one; relative ones in the folder shown.
    QStringList TypedPaths() const;
    // The kinds of the paths as the folder shown lists them, when it lists them all.
    bool Listed(const QStringList& paths, std::vector<PathKind>& kinds) const;
    void Decide(const QStringList& paths, const std::vector<PathKind>& kinds, PathKind folderKind);
    void Choose(QStringList paths);
    void Say(const QString& text);
    QString Resolved(const QString& name) const;

    const DialogKind kind_;
    const FileDialogOptions options_;
    const QList<FileFilter> filters_;
    QString folder_;
    QString wanted_;                      // the folder the operator went to, shown once it answers
    std::map<QString, FolderVisit> read_; // the folders read, by path
    std::set<QString> reading_;           // the folders whose reading is awaited
    bool choosing_ = false;               // the look at the chosen paths is awaited
    QStringList selected_;

    QLabel* folderText_;
    QTreeWidget* list_;
    QLabel* status_;
    QLineEdit* name_;
    QComboBox* filterBox_;
    QStringListModel* completions_;
    QCompleter* completer_;
};

} // namespace platform
