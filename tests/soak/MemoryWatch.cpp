/*
 * Takes one reading of the process's memory, choosing the heap counter at compile time and reading
 * the resident size from Linux's proc file system.
 */
#include "MemoryWatch.h"

#include <fstream>
#include <malloc.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SOAK_SANITIZER_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SOAK_SANITIZER_ALLOCATOR 1
#endif

#if SOAK_SANITIZER_ALLOCATOR
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace soak
{

MemoryReading readMemory()
{
    MemoryReading reading;
#if SOAK_SANITIZER_ALLOCATOR
    reading.liveHeapBytes = __sanitizer_get_current_allocated_bytes();
#else
    reading.liveHeapBytes = mallinfo2().uordblks;
#endif
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    // Both fields count pages, hence the multiplication below; if the file cannot be read,
    // resident stays 0.
    statm >> pages >> resident;
    reading.residentBytes = resident * (std::size_t)sysconf(_SC_PAGESIZE);
    return reading;
}

} // namespace soak
