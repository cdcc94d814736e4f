/*
 * Answers file-system questions with POSIX calls on each path's encoded name. VolumeAnswers probes
 * upward to an existing parent, IsSameFile compares device and inode, and CreateNewFile creates
 * exclusively. ReadWholeFile takes its descriptor, size and refusal reason from OpenRegularFile,
 * then closes that descriptor itself on every path.
 */
#include "platform/FileSystem.h"

#include "platform/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {

bool VolumeAnswers(const QString& absolutePath)
{
    QString probe = absolutePath;
    for (;;) {
        struct statvfs info {};
        if (::statvfs(QFile::encodeName(probe).constData(), &info) == 0)
            return true;
        if ((errno != ENOENT && errno != ENOTDIR) || probe == QLatin1String("/"))
            return false;
        const qsizetype slash = probe.lastIndexOf(QLatin1Char('/'));
        // Only ENOENT or ENOTDIR moves the probe up: "/mnt/share/new" is probed as "/mnt/share",
        // then "/mnt", whose only slash at index 0 turns it into "/".
        probe = slash > 0 ? probe.left(slash) : QStringLiteral("/");
    }
}

bool IsSameFile(const QFile& opened, const QString& other)
{
    struct stat a {};
    struct stat b {};
    return ::fstat(opened.handle(), &a) == 0 && ::stat(QFile::encodeName(other).constData(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::error_code CreateNewFile(const QString& path)
{
    // O_EXCL makes the check and the creation one step, so a file made meanwhile by another
    // program gives EEXIST.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return {errno, std::generic_category()};
    ::close(fd);
    return {};
}

bool ReadWholeFile(const QString& path, QByteArray& bytes, QString& reason, qint64 most)
{
    bytes.clear();
    const RegularFile file = OpenRegularFile(QFile::encodeName(path).constData());
    if (file.fd < 0) {
        reason = QString::fromStdString(file.failure);
        return false;
    }
    if (file.size > most) {
        ::close(file.fd);
        reason = QStringLiteral("it is %1 bytes long, more than the %2 allowed").arg(file.size).arg(most);
        return false;
    }
    bool whole = true;
    bytes.resize(file.size);
    qsizetype got = 0;
    while (whole && got < bytes.size()) {
        const ssize_t n = ::read(file.fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        // A read of zero before the size is reached means the file shrank since it was opened; the
        // partial bytes are cleared below so a caller never gets a part.
        if (n <= 0) {
            reason = n < 0 ? QString::fromLocal8Bit(std::strerror(errno))
                           : QStringLiteral("it ended after %1 of its %2 bytes").arg(got).arg(bytes.size());
            whole = false;
        } else {
            got += n;
        }
    }
    ::close(file.fd);
    if (!whole)
        bytes.clear();
    return whole;
}

} // namespace platform
