#pragma once

#include "RealtimeGuard.h"

#include <cstdint>
#include <vector>

// What the guard's platform parts share: whether the calling thread is armed, what it counted, and where our
// own code lies in the plug-in binary.
namespace realtime_guard::detail
{

extern thread_local bool armed;
extern thread_local Counts counted;

struct CodeRange
{
    std::uintptr_t begin, end; // offsets into the plug-in binary
};
extern std::vector<CodeRange> ourCode; // sorted by begin
// Where the watched binary is mapped now, found again at every guarded call (outside the guard) because the
// host may have loaded or reloaded it in between.
extern std::uintptr_t mappedBase, mappedEnd;

// Keeps the ranges of the functions whose mangled names are in the quill namespace, sorted.
void keepOurFunctions(std::vector<CodeRange> ranges);
bool isOurFunctionName(const char* mangled) noexcept;
bool inOurCode(void* frame) noexcept;

} // namespace realtime_guard::detail
