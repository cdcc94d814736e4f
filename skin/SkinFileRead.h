#pragma once
// A skin package file read to its description: the work the skin component hands to its worker. It
// touches no widget and no pixmap (images are QImage), so it runs on any thread, and two of them at once.
#include "skin/core/SkinDescription.h"

#include <QString>
#include <optional>

enum class SkinFileStatus {
    Loaded,     // the description is read
    NoPackage,  // nothing is there, or no regular file: no skin
    OldVersion, // a package of another version; the message is OldSkinMessage
    Failed,     // damaged or unreadable; the message says why
};

struct TSkinFileRead {
    SkinFileStatus status = SkinFileStatus::Failed;
    QString message;                             // OldSkinMessage, or why it failed; empty otherwise
    std::optional<TSkinDescription> description; // when Loaded
};

// Reads the file whole (at most MaxSkinPackageFile bytes, without a wait on a FIFO or device) and its
// description. No exception leaves it: a lack of memory while decoding is a failure like damage.
TSkinFileRead ReadSkinFile(const QString& path);

// No skin package comes near this: a larger file is refused unread.
inline constexpr qint64 MaxSkinPackageFile = 64 * 1024 * 1024;
