#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// "Sonvelazodu.ini" is replaced through "Sonvelazodu.ini.part-" and six letters or digits.
const QString PartMarker = QStringLiteral(".part-");
constexpr int PartLetters = 6;

QString RandomLetters()
{
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    for (int i = 0; i < PartLetters; ++i)
        text += QLatin1Char(Letters[QRandomGenerator::system()->bounded(int(sizeof(Letters) - 1))]);
    return text;
}

QString ErrnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Locks the new temporary file until it is renamed, so another program's sweep of leftovers leaves it
// alone. False when a sweep took it between its creation and the lock: it is gone or going, and the
// replace starts again under another name. A file system without locks gives no protection, and no
// failure either.
bool LockedAsOurs(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return errno != EWOULDBLOCK;
    struct stat status {};
    return ::fstat(fd, &status) != 0 || status.st_nlink > 0;
}

// The file a replace writes: a link's target, so the link stays a link.
QString ReplacedFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isSymLink() && info.exists() ? info.canonicalFilePath() : path;
}

} // namespace

bool ReplaceFile(const QString& path, const QByteArray& bytes, QString& error)
{
    const QString target = ReplacedFile(path);
    const QByteArray targetName = QFile::encodeName(target);
    struct stat existing {};
    const bool exists = ::stat(targetName.constData(), &existing) == 0;
    // A rename would replace a read-only file too, even for a user without rights to it.
    if (exists && ((existing.st_mode & S_IWUSR) == 0 || ::access(targetName.constData(), W_OK) != 0)) {
        error = QStringLiteral("the file is read-only");
        return false;
    }
    QByteArray partName;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        partName = QFile::encodeName(target + PartMarker + RandomLetters());
        fd = ::open(partName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
        if (fd >= 0 && !LockedAsOurs(fd)) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0) {
        error = ErrnoText();
        return false;
    }
    // The lock belongs to the open file, which the second descriptor keeps open, and so locked, past
    // the close that reports write errors, until the rename.
    const int holder = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    QString reason;
    if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0)
        reason = ErrnoText();
    else if (!WriteAll(fd, bytes) || ::fsync(fd) != 0)
        reason = ErrnoText();
    if (::close(fd) != 0 && reason.isEmpty())
        reason = ErrnoText();
    if (reason.isEmpty() && ::rename(partName.constData(), targetName.constData()) != 0)
        reason = ErrnoText();
    if (!reason.isEmpty())
        ::unlink(partName.constData());
    if (holder >= 0)
        ::close(holder);
    if (reason.isEmpty())
        return true;
    error = reason;
    return false;
}

namespace {

// A leftover whose writer still lives holds its lock and stays. The others go while this sweep holds
// their lock, so a writer that locks one after it was taken sees it gone. One that cannot be asked
// (unreadable, or a file system without locks) is taken as left over.
void RemoveLeftover(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return;
    }
    ::unlink(name.constData());
    if (fd >= 0)
        ::close(fd);
}

} // namespace

void RemoveReplaceLeftovers(const QString& path)
{
    const QFileInfo info(ReplacedFile(path));
    const QRegularExpression leftover(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(info.fileName() + PartMarker) +
                                            QStringLiteral("[A-Za-z0-9]{%1}").arg(PartLetters)));
    const QDir folder = info.dir();
    for (const QString& name :
         folder.entryList({info.fileName() + PartMarker + u'*'},
                          QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System)) {
        if (leftover.match(name).hasMatch())
            RemoveLeftover(folder.filePath(name));
    }
}

} // namespace platform
