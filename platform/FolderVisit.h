#pragma once
// What a file dialog shows of a path: the folder it names, or the folder of the file it names, with that
// folder's entries. Read on a worker (it may sit on a share), never on the GUI thread.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace platform {

enum class PathKind { Missing, File, Folder };

struct FolderEntry {
    QString name;
    bool folder = false;
    qint64 size = 0;
    QDateTime modified;
};

struct FolderVisit {
    QString folder;    // absolute and clean
    QString fileName;  // the file the path named in that folder, if it did not name the folder itself
    bool read = false; // the folder could be listed
    std::vector<FolderEntry> entries; // folders first, then files, each by name ignoring case; no hidden ones
};

// Whether the path is a folder, a file (anything else that is there) or nothing. Any thread.
PathKind KindOf(const QString& path);

// The folder `path` names, or, when it names no folder, its own folder and name. Any thread.
FolderVisit VisitPath(const QString& path);

} // namespace platform
