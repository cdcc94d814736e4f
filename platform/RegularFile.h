#pragma once
// Opening a file to read it only when it is a regular file, and never waiting on it: a plain open of a
// FIFO waits for a writer that may never come, and a device, socket or folder named like an audio file
// is no audio file. Whatever is refused comes back with the reason, for the log. Without Qt and
// defined here, so the audio library (which links nothing of ours) reads through it as well.
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

struct RegularFile {
    int fd = -1;         // open for reading with ordinary (blocking) reads; -1 when refused
    int64_t size = 0;    // bytes when opened
    std::string failure; // why it was refused: "a FIFO, not a regular file", "No such file or directory"
};

// Why a file that is not a regular one is refused, as the log says it.
inline std::string NotRegularReason(mode_t mode)
{
    const char* kind = S_ISFIFO(mode)   ? "a FIFO"
                       : S_ISSOCK(mode) ? "a socket"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                       : S_ISDIR(mode)  ? "a folder"
                                        : "a special file";
    return std::string(kind) + ", not a regular file";
}

// Whether the name is a regular file now, looked at without opening it: stat never waits the way an
// open of a FIFO or a device does.
inline bool IsRegularFile(const char* path)
{
    struct stat info {};
    return ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

inline RegularFile OpenRegularFile(const char* path)
{
    RegularFile file;
    // Non-blocking, so a FIFO's open returns at once; the descriptor then says what was opened.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // A socket cannot be opened at all: its name still says what it is.
        const int error = errno;
        struct stat info {};
        file.failure = ::stat(path, &info) == 0 && !S_ISREG(info.st_mode)
                           ? NotRegularReason(info.st_mode)
                           : std::generic_category().message(error);
        return file;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        file.failure = std::generic_category().message(errno);
    else if (!S_ISREG(info.st_mode))
        file.failure = NotRegularReason(info.st_mode);
    // A regular file's reads never wait for another process: they go on as ordinary reads. Of the
    // flags F_SETFL changes, the open set only O_NONBLOCK.
    else if (::fcntl(fd, F_SETFL, 0) != 0)
        file.failure = std::generic_category().message(errno);
    if (!file.failure.empty()) {
        ::close(fd);
        return file;
    }
    file.fd = fd;
    file.size = info.st_size;
    return file;
}

} // namespace platform
