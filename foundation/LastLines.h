#pragma once
// The last lines of a text file, for showing the end of a long file such as the day's log.
#include <QString>
#include <QStringList>

// No more than this of a file's end is read, however long its lines.
inline constexpr qint64 MaxLastLinesBytes = 8 * 1024 * 1024;

// Up to count of the file's last lines (UTF-8, CR LF or LF ends, the ends removed), oldest first.
// Only the file's end is read, as long as it was when opened, and at most MaxLastLinesBytes of it.
// Empty when the file cannot be read or is no regular file (a FIFO is never waited on).
QStringList LastLines(const QString& path, int count);
