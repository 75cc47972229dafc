/*
 * Reads the process's resident memory, through a Windows call or /proc, and the calling thread's
 * CPU time.
 */
#include "ProcessMeters.h"

#include <juce_core/juce_core.h>

#include <ctime>

#if JUCE_WINDOWS
 #include <windows.h>
 #include <psapi.h>
#else
 #include <fstream>
 #include <unistd.h>
#endif

namespace zq6::test
{
std::int64_t residentBytes()
{
#if JUCE_WINDOWS
    PROCESS_MEMORY_COUNTERS counters {};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)))
        return 0;
    return static_cast<std::int64_t>(counters.WorkingSetSize);
#else
    std::ifstream statm("/proc/self/statm");
    std::int64_t pages = 0, resident = 0;
    if (!(statm >> pages >> resident))
        return 0;
    // statm gives total size then resident size, both in pages; 5000 resident pages of 4096 bytes
    // are 20480000 bytes.
    return resident * static_cast<std::int64_t>(sysconf(_SC_PAGESIZE));
#endif
}

double threadCpuMicros()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1.0e6 + static_cast<double>(now.tv_nsec) * 1.0e-3;
}
} // namespace zq6::test
