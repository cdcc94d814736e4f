/* The file-system hold shim: see FsHold.h. */
#define _GNU_SOURCE
#undef _FORTIFY_SOURCE
#include "FsHold.h"

#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

/* The checked variants a fortified caller links to; the headers declare them only under fortify. */
int __open_2(const char* path, int flags);
int __open64_2(const char* path, int flags);
int __openat_2(int dirFd, const char* path, int flags);
int __openat64_2(int dirFd, const char* path, int flags);
ssize_t __read_chk(int fd, void* buffer, size_t count, size_t bufferSize);
ssize_t __pread_chk(int fd, void* buffer, size_t count, off_t offset, size_t bufferSize);
ssize_t __pread64_chk(int fd, void* buffer, size_t count, off64_t offset, size_t bufferSize);

/* pathPart is matched as a substring of a call's path; switchFile NULL means the hold is always in
   force; holdMs 0 means no time limit; failErrno 0 means a call goes on after its hold. */
struct Config {
    char* pathPart;
    char* switchFile;
    int holdMs;
    int failErrno;
};

/* A replaced configuration is never freed: a call on another thread may still be reading it. */
static _Atomic(struct Config*) current;
/* Thread id of the watched thread, 0 until FsHoldWatchThisThread; no Linux thread id is 0, so no
   call counts as watched before then. */
static atomic_int watchedThread;
static atomic_int watchedFailErrno;
/* watchedCalls and allCalls count matched calls since FsHoldWatchThisThread; heldNow counts calls
   inside Hold now. */
static atomic_long watchedCalls;
static atomic_long allCalls;
static atomic_long heldNow;
/* The paths of the calls on a path held now (a free slot is NULL), for FsHoldHeldNowOn. Under the lock: a
 * held call's path is its caller's, gone once the call returns. */
enum { HeldPathSlots = 64 };
static pthread_mutex_t heldPathsLock = PTHREAD_MUTEX_INITIALIZER;
static const char* heldPaths[HeldPathSlots];
/* One flag per descriptor below 65536, set by an open of a matching path and cleared on close; a
   call on a descriptor at or above that bound is never held. */
enum { FdCount = 1 << 16 };
static atomic_uchar heldFds[FdCount];

/* Looks name up with RTLD_NEXT, finding the definition this shim hides, once per call site;
   relaxed order is enough because racing threads store the same pointer. */
static void* Resolve(_Atomic(void*)* slot, const char* name)
{
    void* function = atomic_load_explicit(slot, memory_order_relaxed);
    if (!function) {
        function = dlsym(RTLD_NEXT, name);
        atomic_store_explicit(slot, function, memory_order_relaxed);
    }
    return function;
}

/* Each use gets its own static slot, and the pointer is cast to the type of the wrapper of the
   same name, which shares the real function's signature. */
#define REAL(name)                                                                                           \
    ({                                                                                                       \
        static _Atomic(void*) slot;                                                                          \
        (__typeof__(&name))Resolve(&slot, #name);                                                            \
    })

/* An empty string is kept as NULL, so an empty switch file means the hold is always in force. */
static char* Copy(const char* text)
{
    return text && *text ? strdup(text) : NULL;
}

/* A NULL or empty pathPart stores a NULL configuration and the shim passes everything through; a
   call inside Hold sees the pointer change and goes on. */
void FsHoldSet(const char* pathPart, const char* switchFile, int holdMs, int failErrno)
{
    struct Config* config = NULL;
    if (pathPart && *pathPart) {
        config = calloc(1, sizeof *config);
        config->pathPart = Copy(pathPart);
        config->switchFile = Copy(switchFile);
        config->holdMs = holdMs;
        config->failErrno = failErrno;
    }
    atomic_store(&current, config);
}

void FsHoldWatchThisThread(void)
{
    /* The counters restart so they cover only calls from here on. */
    atomic_store(&watchedThread, (int)gettid());
    atomic_store(&watchedCalls, 0);
    atomic_store(&allCalls, 0);
}

long FsHoldWatchedCalls(void)
{
    return atomic_load(&watchedCalls);
}

long FsHoldAllCalls(void)
{
    return atomic_load(&allCalls);
}

long FsHoldHeldNow(void)
{
    return atomic_load(&heldNow);
}

/* Counts listed paths containing pathPart: with calls held on /share/a.ini and /share/b.ini,
   FsHoldHeldNowOn("a.ini") answers 1. */
long FsHoldHeldNowOn(const char* pathPart)
{
    long held = 0;
    pthread_mutex_lock(&heldPathsLock);
    for (int i = 0; i < HeldPathSlots; ++i)
        held += heldPaths[i] && strstr(heldPaths[i], pathPart);
    pthread_mutex_unlock(&heldPathsLock);
    return held;
}

/* Lists a held call's path; answers its slot (-1: no path, or every slot taken). */
static int ListHeldPath(const char* path)
{
    /* A NULL path, from a call on a descriptor, gets -1 and is not listed; a held call beyond the
       64 slots also gets -1, so it counts in heldNow but not here. */
    int slot = -1;
    pthread_mutex_lock(&heldPathsLock);
    for (int i = 0; path && slot < 0 && i < HeldPathSlots; ++i)
        if (!heldPaths[i]) {
            heldPaths[i] = path;
            slot = i;
        }
    pthread_mutex_unlock(&heldPathsLock);
    return slot;
}

static void UnlistHeldPath(int slot)
{
    if (slot < 0)
        return;
    pthread_mutex_lock(&heldPathsLock);
    heldPaths[slot] = NULL;
    pthread_mutex_unlock(&heldPathsLock);
}

/* Runs when the library is loaded, before the program's main, so a preloaded program is configured
   from the environment alone; a non-numeric FSHOLD_MS or FSHOLD_ERRNO reads as 0. */
__attribute__((constructor)) static void ReadEnvironment(void)
{
    const char* ms = getenv("FSHOLD_MS");
    const char* failErrno = getenv("FSHOLD_ERRNO");
    FsHoldSet(getenv("FSHOLD_PATH"), getenv("FSHOLD_SWITCH"), ms ? atoi(ms) : 0,
              failErrno ? atoi(failErrno) : 0);
}

void FsHoldFailWatched(int failErrno)
{
    atomic_store(&watchedFailErrno, failErrno);
}

/* Counts a call on the path; answers the errno a call of the watched thread fails with at once (0: none). */
static int Count(void)
{
    /* Every matched call counts in allCalls; only the watched thread's calls count in watchedCalls
       and can get an errno to fail with instead of a hold. */
    atomic_fetch_add(&allCalls, 1);
    if (atomic_load(&watchedThread) != (int)gettid())
        return 0;
    atomic_fetch_add(&watchedCalls, 1);
    return atomic_load(&watchedFailErrno);
}

/* The switch file is looked at through the kernel directly, never through the calls this shim takes. */
static int InForce(const struct Config* config)
{
    /* Going to the kernel keeps this check out of the shim's own access and faccessat, which would
       count and possibly hold it. */
    return !config->switchFile || syscall(SYS_faccessat, AT_FDCWD, config->switchFile, F_OK, 0) == 0;
}

static long ElapsedMs(const struct timespec* start)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    /* Seconds and nanoseconds are subtracted apart: from 1.900 s to 2.100 s gives 1000 - 800 = 200
       ms. */
    return (now.tv_sec - start->tv_sec) * 1000 + (now.tv_nsec - start->tv_nsec) / 1000000;
}

/* Holds the call (on path, or on a descriptor: NULL) while the configuration says so; answers the errno it
 * must then fail with (0: go on). A new configuration (FsHoldSet) lets every held call go on. */
static int Hold(struct Config* config, const char* path)
{
    /* Outside the hold the call goes on at once and is neither listed nor counted in heldNow. */
    if (!InForce(config))
        return 0;
    const int slot = ListHeldPath(path);
    atomic_fetch_add(&heldNow, 1);
    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    int failErrno = config->failErrno;
    for (;;) {
        /* A replaced configuration ends the hold with no errno, so FsHoldSet lets every held call
           go on. */
        if (atomic_load(&current) != config) {
            failErrno = 0;
            break;
        }
        /* With holdMs 0 only the switch file's removal or a new configuration ends the hold; the
           loop looks again every 5 ms. */
        if ((config->holdMs > 0 && ElapsedMs(&start) >= config->holdMs) || !InForce(config))
            break;
        const struct timespec step = {0, 5 * 1000 * 1000};
        nanosleep(&step, NULL);
    }
    atomic_fetch_sub(&heldNow, 1);
    UnlistHeldPath(slot);
    return failErrno;
}

/* For a call on a path: sets *matched and answers the errno to fail with (0: go on). */
static int PathCall(const char* path, int* matched)
{
    /* The configuration is loaded once and handed to Hold, whose comparison with current then
       tells whether it was replaced meanwhile. */
    struct Config* config = atomic_load(&current);
    *matched = config && path && strstr(path, config->pathPart);
    if (!*matched)
        return 0;
    const int failNow = Count();
    /* A watched thread with an errno set fails without a hold. */
    return failNow ? failNow : Hold(config, path);
}

static int FdCall(int fd)
{
    struct Config* config = atomic_load(&current);
    /* A marked descriptor counts only while a configuration is set: after FsHoldSet with no path,
       calls on it go straight through. */
    if (!config || fd < 0 || fd >= FdCount || !atomic_load(&heldFds[fd]))
        return 0;
    const int failNow = Count();
    return failNow ? failNow : Hold(config, NULL);
}

static void MarkFd(int fd, int matched)
{
    /* Storing 0 for an unmatched open clears a mark left by an earlier descriptor of the same
       number. */
    if (fd >= 0 && fd < FdCount)
        atomic_store(&heldFds[fd], (unsigned char)matched);
}

/* Declares matched in the wrapper's scope so an open can mark its descriptor; on a failing errno
   the wrapper returns failValue with errno set, without calling the C library. */
#define PATH_CALL(path, failValue)                                                                           \
    int matched;                                                                                             \
    do {                                                                                                     \
        const int failErrno = PathCall(path, &matched);                                                      \
        if (failErrno) {                                                                                     \
            errno = failErrno;                                                                               \
            return failValue;                                                                                \
        }                                                                                                    \
    } while (0)

#define FD_CALL(fd)                                                                                          \
    do {                                                                                                     \
        const int failErrno = FdCall(fd);                                                                    \
        if (failErrno) {                                                                                     \
            errno = failErrno;                                                                               \
            return -1;                                                                                       \
        }                                                                                                    \
    } while (0)

/* Opens: the descriptor remembers whether its path is the held one. */
#define OPEN_BODY(name, ...)                                                                                 \
    PATH_CALL(path, -1);                                                                                     \
    const int fd = REAL(name)(__VA_ARGS__);                                                                  \
    MarkFd(fd, matched);                                                                                     \
    return fd

/* The variadic opens: the mode is there only when the flags create a file. */
#define VARIADIC_OPEN_BODY(name, ...)                                                                        \
    va_list arguments;                                                                                       \
    va_start(arguments, flags);                                                                              \
    const mode_t mode = __OPEN_NEEDS_MODE(flags) ? va_arg(arguments, mode_t) : 0;                            \
    va_end(arguments);                                                                                       \
    OPEN_BODY(name, __VA_ARGS__, mode)

/* __OPEN_NEEDS_MODE is true for O_CREAT or O_TMPFILE; only then is a mode argument read, and 0 is
   passed otherwise. */
int open(const char* path, int flags, ...)
{
    VARIADIC_OPEN_BODY(open, path, flags);
}

int open64(const char* path, int flags, ...)
{
    VARIADIC_OPEN_BODY(open64, path, flags);
}

int openat(int dirFd, const char* path, int flags, ...)
{
    VARIADIC_OPEN_BODY(openat, dirFd, path, flags);
}

int openat64(int dirFd, const char* path, int flags, ...)
{
    VARIADIC_OPEN_BODY(openat64, dirFd, path, flags);
}

/* The checked variants take no mode, so they pass their arguments on as they are. */
int __open_2(const char* path, int flags)
{
    OPEN_BODY(__open_2, path, flags);
}

int __open64_2(const char* path, int flags)
{
    OPEN_BODY(__open64_2, path, flags);
}

int __openat_2(int dirFd, const char* path, int flags)
{
    OPEN_BODY(__openat_2, dirFd, path, flags);
}

int __openat64_2(int dirFd, const char* path, int flags)
{
    OPEN_BODY(__openat64_2, dirFd, path, flags);
}

/* A failed fopen returns NULL without marking; a successful one marks the stream's descriptor. */
#define FOPEN_BODY(name)                                                                                     \
    PATH_CALL(path, NULL);                                                                                   \
    FILE* file = REAL(name)(path, mode);                                                                     \
    if (file)                                                                                                \
        MarkFd(fileno(file), matched);                                                                       \
    return file

FILE* fopen(const char* path, const char* mode)
{
    FOPEN_BODY(fopen);
}

FILE* fopen64(const char* path, const char* mode)
{
    FOPEN_BODY(fopen64);
}

DIR* opendir(const char* path)
{
    PATH_CALL(path, NULL);
    (void)matched;
    return REAL(opendir)(path);
}

/* The mark is cleared before the real close, so a descriptor number that another thread's open
   reuses at once keeps the mark that open set. */
int close(int fd)
{
    MarkFd(fd, 0);
    return REAL(close)(fd);
}

int fclose(FILE* file)
{
    /* fileno is taken before fclose, while the stream is still valid. */
    if (file)
        MarkFd(fileno(file), 0);
    return REAL(fclose)(file);
}

/* Calls on a path that answer an int. */
#define PATH_BODY(name, ...)                                                                                 \
    PATH_CALL(path, -1);                                                                                     \
    (void)matched;                                                                                           \
    return REAL(name)(__VA_ARGS__)

/* Stat and access calls on a matched path are held, or failed, before the C library answers; its
   result is returned as it is. */
int stat(const char* path, struct stat* status)
{
    PATH_BODY(stat, path, status);
}

int stat64(const char* path, struct stat64* status)
{
    PATH_BODY(stat64, path, status);
}

int lstat(const char* path, struct stat* status)
{
    PATH_BODY(lstat, path, status);
}

int lstat64(const char* path, struct stat64* status)
{
    PATH_BODY(lstat64, path, status);
}

int fstatat(int dirFd, const char* path, struct stat* status, int flags)
{
    PATH_BODY(fstatat, dirFd, path, status, flags);
}

int fstatat64(int dirFd, const char* path, struct stat64* status, int flags)
{
    PATH_BODY(fstatat64, dirFd, path, status, flags);
}

int statx(int dirFd, const char* path, int flags, unsigned int mask, struct statx* status)
{
    PATH_BODY(statx, dirFd, path, flags, mask, status);
}

int access(const char* path, int mode)
{
    PATH_BODY(access, path, mode);
}

int faccessat(int dirFd, const char* path, int mode, int flags)
{
    PATH_BODY(faccessat, dirFd, path, mode, flags);
}

/* realpath fails with NULL and errno set, as the C library's does. */
char* realpath(const char* path, char* resolved)
{
    PATH_CALL(path, NULL);
    (void)matched;
    return REAL(realpath)(path, resolved);
}

/* A program started from the held path: its exec is held as an open of it would be, in the child of the fork
 * whose parent waits for the exec's outcome. Made through the kernel directly: the child of a threaded
 * process must not look symbols up. */
int execve(const char* path, char* const argv[], char* const envp[])
{
    PATH_CALL(path, -1);
    (void)matched;
    return (int)syscall(SYS_execve, path, argv, envp);
}

int execv(const char* path, char* const argv[])
{
    /* execv passes environ to execve, so it is held the same way. */
    return execve(path, argv, environ);
}

/* Calls on a descriptor opened on the held path. */
#define FD_BODY(name, ...)                                                                                   \
    FD_CALL(fd);                                                                                             \
    return REAL(name)(__VA_ARGS__)

/* Each read on a marked descriptor is counted and held again, so a file read in several pieces
   waits once per piece. */
ssize_t read(int fd, void* buffer, size_t count)
{
    FD_BODY(read, fd, buffer, count);
}

ssize_t __read_chk(int fd, void* buffer, size_t count, size_t bufferSize)
{
    FD_BODY(__read_chk, fd, buffer, count, bufferSize);
}

ssize_t pread(int fd, void* buffer, size_t count, off_t offset)
{
    FD_BODY(pread, fd, buffer, count, offset);
}

ssize_t pread64(int fd, void* buffer, size_t count, off64_t offset)
{
    FD_BODY(pread64, fd, buffer, count, offset);
}

ssize_t __pread_chk(int fd, void* buffer, size_t count, off_t offset, size_t bufferSize)
{
    FD_BODY(__pread_chk, fd, buffer, count, offset, bufferSize);
}

ssize_t __pread64_chk(int fd, void* buffer, size_t count, off64_t offset, size_t bufferSize)
{
    FD_BODY(__pread64_chk, fd, buffer, count, offset, bufferSize);
}

ssize_t readv(int fd, const struct iovec* vectors, int count)
{
    FD_BODY(readv, fd, vectors, count);
}

int fstat(int fd, struct stat* status)
{
    FD_BODY(fstat, fd, status);
}

int fstat64(int fd, struct stat64* status)
{
    FD_BODY(fstat64, fd, status);
}
