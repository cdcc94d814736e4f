#pragma once
// The process's task limit reached, as under a service's limit or the machine's threads-max: no thread
// can start from now on. For a death-test child only, never the test runner itself. A limit does not
// bind the super-user, so a child running as root first becomes "nobody".
#include <sys/resource.h>
#include <unistd.h>

inline bool ReachTaskLimit()
{
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
        return false;
    rlimit limit{};
    if (getrlimit(RLIMIT_NPROC, &limit) != 0)
        return false;
    limit.rlim_cur = 0;
    return setrlimit(RLIMIT_NPROC, &limit) == 0;
}
