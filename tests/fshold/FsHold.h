/* A test shim that makes a file system slow or hung on one path, as a network share can be.
 *
 * Built as the shared library libfshold.so. It takes the C library's file-system calls: open, openat,
 * fopen, opendir, stat, lstat, fstatat, statx, access, faccessat and their 64-bit and checked variants,
 * execve and execv, and read, pread, readv and fstat on a descriptor opened on such a path. A call whose path
 * contains the configured part is "held" while the hold is in force: it sleeps, then goes on (or fails with
 * the configured errno). Every other call goes straight to the C library.
 *
 * Two ways to use it:
 *  - Preloaded into a program (LD_PRELOAD=libfshold.so), configured once from the environment:
 *      FSHOLD_PATH    the part of a path whose calls are held (unset or empty: the shim does nothing)
 *      FSHOLD_SWITCH  a file: the hold is in force only while it exists (a held call goes on as soon as
 *                     it is removed); unset: always in force
 *      FSHOLD_MS      the longest a call is held, in milliseconds; unset or 0: until the switch file goes
 *                     (for ever without one)
 *      FSHOLD_ERRNO   after its hold a call fails with this errno (5 = EIO) instead of going on
 *  - Linked into a test (its definitions then come before the C library's, as a preload's do) and set
 *    with FsHoldSet; FsHoldSet(0, 0, 0, 0) turns it off. The counters tell the test which threads touched
 *    the path. */
#ifndef SZ_TESTS_FSHOLD_H
#define SZ_TESTS_FSHOLD_H

#ifdef __cplusplus
extern "C" {
#endif

/* Replaces the configuration (the strings are copied). Calls already held keep the one they started
 * with. */
void FsHoldSet(const char* pathPart, const char* switchFile, int holdMs, int failErrno);

/* Makes the calling thread the watched one (a GUI thread) and zeroes the counters. */
void FsHoldWatchThisThread(void);

/* From now on a call on the path made by the watched thread is not held but fails at once with this errno
 * (0: it is held like any other): a guard that the GUI thread makes no such call then fails at once instead
 * of hanging. FsHoldWatchThisThread keeps it. */
void FsHoldFailWatched(int failErrno);

/* Calls on the configured path (held or not) made by the watched thread, and by all threads, since the
 * last FsHoldWatchThisThread. */
long FsHoldWatchedCalls(void);
long FsHoldAllCalls(void);

/* Calls held at this moment. */
long FsHoldHeldNow(void);

/* Calls on a path that contains the part held at this moment (calls on a descriptor are not among them):
 * which file a look is held on, where several are looked at at once. */
long FsHoldHeldNowOn(const char* pathPart);

#ifdef __cplusplus
}
#endif

#endif
