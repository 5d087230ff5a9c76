#pragma once
// Runs a piece of work in a child process whose address space may grow by a
// given number of bytes at most: a reader that allocates far more than its
// input justifies fails there (std::bad_alloc) instead of passing. Linux
// only; the sanitizer builds reserve address space of their own, so a test
// skips there (boundedMemoryAvailable).

#include <cstddef>
#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sestava::test {

constexpr bool boundedMemoryAvailable()
{
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

// True when `work` returned true in the child within `budget` more bytes.
template <class Work>
bool succeedsWithinMemory(std::size_t budget, Work work)
{
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    if (pages <= 0)
        return false;
    const pid_t child = fork();
    if (child == 0) {
        const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + budget;
        const rlimit bound{limit, limit};
        setrlimit(RLIMIT_AS, &bound);
        try {
            _exit(work() ? 0 : 1);
        } catch (...) {
            _exit(2);
        }
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace sestava::test
