#pragma once

#include <cstddef>

namespace soak
{

// The process's memory as the soak judges it: the bytes the allocator has handed out and not taken back
// (the sanitizer's own count under a sanitizer, the C library's otherwise) and the resident set.
struct MemoryReading
{
    std::size_t liveHeapBytes = 0;
    std::size_t residentBytes = 0;
};

MemoryReading readMemory();

} // namespace soak
