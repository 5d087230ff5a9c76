/*
 * Asks getrusage for the peak resident set and returns it in KiB, dividing by 1024 where the
 * system counts bytes; a failed call gives -1.
 */
#include "script/process_memory.h"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#endif

namespace sestava::script {

long long peakResidentKb()
{
#if defined(__unix__) || defined(__APPLE__)
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return -1;
#if defined(__APPLE__)
    return static_cast<long long>(usage.ru_maxrss) / 1024; // bytes there
#else
    return static_cast<long long>(usage.ru_maxrss);
#endif
#else
    return -1;
#endif
}

} // namespace sestava::script
