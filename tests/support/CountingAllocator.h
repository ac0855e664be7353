#pragma once

#include <atomic>

// Linking CountingAllocator.cpp into a test executable replaces the global allocation functions with
// versions that count allocations while armed, so a test can prove that audio-thread code never touches
// the heap.
namespace counting_allocator
{

extern std::atomic<bool> armed;
extern std::atomic<int> allocations;

// Counts allocations for as long as it lives.
struct Armed
{
    Armed() { armed.store(true); }
    ~Armed() { armed.store(false); }
    Armed(const Armed&) = delete;
    Armed& operator=(const Armed&) = delete;
};

} // namespace counting_allocator
