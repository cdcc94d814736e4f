#pragma once
// Reading and writing the combinations file, which both programs share. A load replaces the tree only
// when the whole file was read; a save replaces the file in one step, and a version of the file this
// program has not read is kept beside it before it is replaced.
#include "library/CombinationsFormat.h"
#include "platform/FileStamp.h"

#include <QString>
#include <QTreeWidget>
#include <cstdint>
#include <vector>

namespace library {

enum class LoadStatus { Loaded, Missing, Unreadable, Damaged };

struct LoadResult {
    LoadStatus status = LoadStatus::Missing;
    QString error;             // empty when loaded or missing
    platform::FileStamp stamp; // the version looked at (not `exists` when none answered)
};

struct SaveResult {
    bool ok = false;
    QString error;
    QString backup; // the kept earlier version, when one was made
};

// The file as read, on any thread: its stamp before the read, and its records when it decoded.
struct FileRead {
    LoadResult result;
    std::vector<CombiRecord> records;
};
FileRead ReadCombinationsFile(const QString& path);
// The records into the tree when the file was read whole; on anything but Loaded the tree is exactly as
// it was.
LoadResult PutInTree(QTreeWidget* tree, FileRead&& read);
// Both on the calling thread. Never writes.
LoadResult LoadTreeFromFile(QTreeWidget* tree, const QString& path);
// Every node of the tree in pre-order, written atomically.
SaveResult SaveTreeToFile(const QTreeWidget* tree, const QString& path);

using platform::FileStamp;

// How many versions replaced by a save stay beside the combinations file.
inline constexpr size_t BackupsKept = 10;

// The combinations file as one program knows it: the version it last read or wrote. The file may lie
// on a share: each call on it runs on a thread of its own, and the caller waits for it within the bound
// given, so a share that hangs costs it the bound at most; a file that gives no answer in time counts as
// unreadable, or as not written.
class TCombinationsFile {
public:
    explicit TCombinationsFile(QString path) : path_(std::move(path)) {}

    const QString& Path() const { return path_; }
    const FileStamp& Known() const { return known_; }

    // The first load also removes what a save cut short by a kill left beside the file.
    LoadResult Load(QTreeWidget* tree, int boundMs);
    // A file that differs from the known version (another program wrote it, or it failed to load) is
    // first kept as "<name>.<yyyyMMdd-HHmmss>.bak"; the save is refused when that fails. The newest
    // BackupsKept backups stay, older ones go.
    SaveResult Save(const QTreeWidget* tree, int boundMs);
    // The user agreed to replace what is there now (the save dialog asked before overwriting): the next
    // save keeps no backup of it.
    void AcceptPresent(int boundMs);

private:
    QString path_;
    FileStamp known_; // "missing" until the file is read or written
    bool read_ = false;
};

} // namespace library
