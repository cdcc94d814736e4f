#include "library/CombinationsFile.h"

#include "library/CombinationsNodes.h"
#include "platform/BinaryReader.h"
#include "platform/BoundedCall.h"
#include "platform/Clock.h"
#include "platform/FileReplace.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace library {

namespace {

QString ErrnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Keeps the file's present version beside it: a hard link when the file system allows one, else a copy.
bool KeepBackup(const QString& path, QString& backup, QString& error)
{
    const QString stem = path + u'.' + platform::Now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 1; n < 1000; ++n) {
        backup = stem + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + QStringLiteral(".bak");
        if (QFileInfo::exists(backup) || QFileInfo(backup).isSymLink())
            continue;
        if (::link(QFile::encodeName(path).constData(), QFile::encodeName(backup).constData()) == 0)
            return true;
        if (errno == EEXIST)
            continue;
        QFile source(path);
        if (source.copy(backup))
            return true;
        error = "Cannot keep " + path + " as " + backup + ": " + source.errorString();
        return false;
    }
    error = "Cannot keep " + path + ": every backup name is taken";
    return false;
}

// Drops all but the newest BackupsKept of the file's backups: each save over another program's version
// adds one, and a station runs for years. Their names order them: the time, then the number in it.
void PruneBackups(const QString& path)
{
    const QFileInfo file(path);
    static const QRegularExpression name(QStringLiteral("^\\.(\\d{8}-\\d{6})(?:-(\\d+))?\\.bak$"));
    std::vector<std::pair<std::pair<QString, int>, QString>> backups;
    const QDir folder = file.dir();
    const QString prefix = file.fileName();
    for (const QString& entry :
         folder.entryList({prefix + QStringLiteral(".*.bak")}, QDir::Files | QDir::System)) {
        const QRegularExpressionMatch match = name.match(entry.mid(prefix.size()));
        if (match.hasMatch())
            backups.push_back(
                {{match.captured(1), match.captured(2).isEmpty() ? 1 : match.captured(2).toInt()}, entry});
    }
    if (backups.size() <= BackupsKept)
        return;
    std::sort(backups.begin(), backups.end());
    for (size_t i = 0; i < backups.size() - BackupsKept; ++i)
        QFile::remove(folder.filePath(backups[i].second));
}

} // namespace

FileRead ReadCombinationsFile(const QString& path)
{
    FileRead read;
    read.result.stamp = platform::StampOf(path);
    const auto fail = [&](LoadStatus status, QString error) {
        read.result.status = status;
        read.result.error = std::move(error);
        return std::move(read);
    };
    errno = 0;
    platform::BinaryReader reader(path);
    if (!reader.IsOpen()) {
        const int error = errno;
        if (error == ENOENT)
            return fail(LoadStatus::Missing, {});
        const QString reason = error                     ? ErrnoText(error)
                               : QFileInfo(path).isDir() ? ErrnoText(EISDIR)
                                                         : QStringLiteral("not a regular file");
        return fail(LoadStatus::Unreadable, "Cannot read " + path + ": " + reason);
    }
    const QByteArray bytes = reader.ReadBytes(reader.Size());
    if (reader.HasError() || bytes.size() != reader.Size())
        return fail(LoadStatus::Unreadable, "Cannot read " + path + ": " + ErrnoText(EIO));
    DecodeError error;
    if (!DecodeCombinations(bytes, read.records, error))
        return fail(LoadStatus::Damaged, QStringLiteral("Combinations file damaged: %1: %2 at byte %3")
                                             .arg(path, error.reason)
                                             .arg(error.offset));
    read.result.status = LoadStatus::Loaded;
    return read;
}

LoadResult PutInTree(QTreeWidget* tree, FileRead&& read)
{
    if (read.result.status != LoadStatus::Loaded)
        return read.result;
    const std::vector<CombiRecord>& records = read.records;
    const std::vector<TCombiItem*> nodes = BuildNodes(records);
    QList<QTreeWidgetItem*> topLevel;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (records[i].parent < 0)
            topLevel.append(nodes[i]);
    }
    // One step, one repaint: the old items go and the new ones come while the view does not draw.
    const bool updates = tree->updatesEnabled();
    tree->setUpdatesEnabled(false);
    tree->clear();
    tree->addTopLevelItems(topLevel);
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (records[i].expanded)
            nodes[i]->setExpanded(true);
    }
    tree->setUpdatesEnabled(updates);
    return read.result;
}

LoadResult LoadTreeFromFile(QTreeWidget* tree, const QString& path)
{
    return PutInTree(tree, ReadCombinationsFile(path));
}

SaveResult SaveTreeToFile(const QTreeWidget* tree, const QString& path)
{
    QString reason;
    if (!platform::ReplaceFile(path, EncodeTree(*tree->invisibleRootItem()), reason))
        return {false, "Cannot write " + path + ": " + reason, {}};
    return {true, {}, {}};
}

LoadResult TCombinationsFile::Load(QTreeWidget* tree, int boundMs)
{
    auto [outcome, read] = platform::CallWithin(path_, boundMs, [path = path_, first = !read_] {
        // A save cut short by a kill (in this program or the other) left its temporary file beside it.
        if (first)
            platform::RemoveReplaceLeftovers(path);
        return ReadCombinationsFile(path);
    });
    if (outcome != platform::CallOutcome::Answered)
        return {LoadStatus::Unreadable,
                "Cannot read " + path_ + ": " + platform::NoAnswerReason(outcome, boundMs),
                {}};
    read_ = true;
    LoadResult result = PutInTree(tree, std::move(read));
    // Only a version read whole counts as known; a damaged one is kept before it is ever replaced.
    if (result.status == LoadStatus::Loaded || result.status == LoadStatus::Missing)
        known_ = result.stamp;
    return result;
}

namespace {

// What a save did, on the thread that wrote: its result and the version it left.
struct Written {
    SaveResult result;
    FileStamp stamp;
};

Written WriteVersion(const QString& path, const FileStamp& known, const QByteArray& bytes)
{
    Written written;
    const FileStamp present = platform::StampOf(path);
    if (present.exists && present != known) {
        QString error;
        if (!KeepBackup(path, written.result.backup, error)) {
            written.result = {false, error, {}};
            return written;
        }
        PruneBackups(path);
    }
    QString reason;
    if (!platform::ReplaceFile(path, bytes, reason)) {
        written.result.error = "Cannot write " + path + ": " + reason;
        return written;
    }
    written.result.ok = true;
    written.stamp = platform::StampOf(path);
    return written;
}

} // namespace

SaveResult TCombinationsFile::Save(const QTreeWidget* tree, int boundMs)
{
    auto [outcome, written] = platform::CallWithin(
        path_, boundMs, [path = path_, known = known_, bytes = EncodeTree(*tree->invisibleRootItem())] {
            return WriteVersion(path, known, bytes);
        });
    if (outcome != platform::CallOutcome::Answered)
        return {false, "Cannot write " + path_ + ": " + platform::NoAnswerReason(outcome, boundMs), {}};
    if (written.result.ok)
        known_ = written.stamp;
    return written.result;
}

void TCombinationsFile::AcceptPresent(int boundMs)
{
    const auto [outcome, present] =
        platform::CallWithin(path_, boundMs, [path = path_] { return platform::StampOf(path); });
    // Unanswered, nothing is known of it: the next save keeps what is there as a backup.
    if (outcome == platform::CallOutcome::Answered)
        known_ = present;
}

} // namespace library
