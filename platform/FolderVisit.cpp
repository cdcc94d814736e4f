/*
 * Classifies a path and lists the folder it names, or the folder holding the file it names,
 * through QFileInfo and QDir; VisitPath relies on KindOf to choose which.
 */
#include "platform/FolderVisit.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

PathKind KindOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return PathKind::Missing;
    return info.isDir() ? PathKind::Folder : PathKind::File;
}

FolderVisit VisitPath(const QString& path)
{
    FolderVisit visit;
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    // A missing path is handled like a file: "/a/b/new.txt" gives folder "/a/b" and file name
    // "new.txt".
    if (KindOf(clean) == PathKind::Folder) {
        visit.folder = clean;
    } else {
        const QFileInfo file(clean);
        visit.folder = file.absolutePath();
        visit.fileName = file.fileName();
    }
    const QDir folder(visit.folder);
    // A folder that does not exist leaves read false and entries empty.
    if (!folder.exists())
        return visit;
    visit.read = folder.isReadable();
    const QFileInfoList infos = folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot,
                                                     QDir::DirsFirst | QDir::Name | QDir::IgnoreCase);
    visit.entries.reserve(size_t(infos.size()));
    for (const QFileInfo& info : infos)
        visit.entries.push_back(
            {info.fileName(), info.isDir(), info.isDir() ? 0 : info.size(), info.lastModified()});
    return visit;
}

} // namespace platform
