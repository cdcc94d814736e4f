#pragma once
// An exclusive lock on a file of the user's own (made when missing, never followed through a link),
// held while the object lives: what two copies of a program must not do at once.
#include <QByteArray>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

class FileLock {
public:
    // Waits for the lock; a file that cannot be made leaves nothing locked.
    explicit FileLock(const QByteArray& path)
        : fd_(::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR))
    {
        if (fd_ >= 0)
            ::flock(fd_, LOCK_EX);
    }
    ~FileLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_;
};

} // namespace platform
