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

// The descriptor, opened non-blocking, as a RegularFile when it is one, its flags then set to `flags`
// (ordinary blocking I/O: the open set only O_NONBLOCK besides them); closed and refused otherwise.
inline RegularFile KeepRegularFile(int fd, int flags)
{
    RegularFile file;
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        file.failure = std::generic_category().message(errno);
    else if (!S_ISREG(info.st_mode))
        file.failure = NotRegularReason(info.st_mode);
    // A regular file's reads and writes never wait for another process: they go on as ordinary ones.
    else if (::fcntl(fd, F_SETFL, flags) != 0)
        file.failure = std::generic_category().message(errno);
    if (!file.failure.empty()) {
        ::close(fd);
        return file;
    }
    file.fd = fd;
    file.size = info.st_size;
    return file;
}

// Why a name could not be opened: what it is when it is there and no regular file (a socket cannot be
// opened at all), else the open's error.
inline std::string OpenFailure(const char* path, int error)
{
    struct stat info {};
    return ::stat(path, &info) == 0 && !S_ISREG(info.st_mode) ? NotRegularReason(info.st_mode)
                                                              : std::generic_category().message(error);
}

inline RegularFile OpenRegularFile(const char* path)
{
    // Non-blocking, so a FIFO's open returns at once; the descriptor then says what was opened.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        RegularFile file;
        file.failure = OpenFailure(path, errno);
        return file;
    }
    return KeepRegularFile(fd, 0);
}

// Opens the file for appending (made when missing), only when it is a regular file, without a wait:
// opening a FIFO to write waits for a reader, or fails without one. The same refusals as
// OpenRegularFile.
inline RegularFile OpenRegularFileToAppend(const char* path)
{
    struct stat info {};
    if (::stat(path, &info) == 0 && !S_ISREG(info.st_mode)) {
        RegularFile file;
        file.failure = NotRegularReason(info.st_mode);
        return file;
    }
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0) {
        RegularFile file;
        file.failure = OpenFailure(path, errno);
        return file;
    }
    return KeepRegularFile(fd, O_APPEND);
}

} // namespace platform
