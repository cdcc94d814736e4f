#include "foundation/LastLines.h"

#include "platform/RegularFile.h"

#include <QFile>

#include <algorithm>

QStringList LastLines(const QString& path, int count)
{
    if (count <= 0)
        return {};
    // Never waits on a FIFO given the log's name; what the file grows by meanwhile is not read.
    const platform::RegularFile opened = platform::OpenRegularFile(QFile::encodeName(path).constData());
    QFile file;
    if (opened.fd < 0 || !file.open(opened.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (opened.fd >= 0)
            ::close(opened.fd);
        return {};
    }
    constexpr qint64 Chunk = qint64(1) << 16;
    const qint64 earliest = std::max<qint64>(0, opened.size - MaxLastLinesBytes);
    QByteArray tail;
    qint64 start = opened.size;
    // Back from the end until the tail holds a line end before the lines wanted, or the part read.
    while (start > earliest && tail.count('\n') <= count) {
        const qint64 from = std::max(earliest, start - Chunk);
        if (!file.seek(from))
            return {};
        const QByteArray part = file.read(start - from);
        if (part.size() != start - from)
            return {};
        tail.prepend(part);
        start = from;
    }
    QList<QByteArray> lines = tail.split('\n');
    if (lines.last().isEmpty())
        lines.removeLast(); // the last line's end
    if (start > 0)
        lines.removeFirst(); // the rest of a line that begins before the part read
    QStringList texts;
    for (qsizetype i = std::max<qsizetype>(0, lines.size() - count); i < lines.size(); ++i) {
        QByteArray& line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        texts.append(QString::fromUtf8(line));
    }
    return texts;
}
