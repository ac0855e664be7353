/*
 * Holds the state and arithmetic shared by the guard's platform parts. Watching a binary fills the
 * sorted code ranges, building a Scope sets the mapping and arms the thread, and each offence then
 * looks its stack frames up here.
 */
#include "RealtimeGuardState.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace realtime_guard::detail
{

thread_local bool armed = false;
thread_local Counts counted;
std::vector<CodeRange> ourCode;
std::uintptr_t mappedBase = 0, mappedEnd = 0;

void keepOurFunctions(std::vector<CodeRange> ranges)
{
    std::sort(ranges.begin(), ranges.end(),
              [](const CodeRange& a, const CodeRange& b) { return a.begin < b.begin; });
    ourCode = std::move(ranges);
}

// quill:: functions, their const members and the lambdas inside them
bool isOurFunctionName(const char* name) noexcept
{
    // The mangled 5 is the length of the name, so a namespace quilling, mangled as 8quilling, does
    // not match.
    return std::strncmp(name, "_ZN5quill", 9) == 0 || std::strncmp(name, "_ZNK5quill", 10) == 0 ||
           std::strncmp(name, "_ZZN5quill", 10) == 0 || std::strncmp(name, "_ZZNK5quill", 11) == 0;
}

bool inOurCode(void* frame) noexcept
{
    const auto address = reinterpret_cast<std::uintptr_t>(frame);
    if (address < mappedBase || address >= mappedEnd)
        return false;
    const auto offset = address - mappedBase;
    // Finds the first range starting after the offset; only the one before it can hold it. With
    // ranges 100-140 and 200-280, offset 150 picks the first and fails against its end, 140.
    auto it = std::upper_bound(ourCode.begin(), ourCode.end(), offset,
                               [](std::uintptr_t o, const CodeRange& r) { return o < r.begin; });
    return it != ourCode.begin() && offset < std::prev(it)->end;
}

} // namespace realtime_guard::detail

namespace realtime_guard
{

Scope::~Scope()
{
    detail::armed = false;
}

bool Scope::watchedBinaryMapped() const noexcept
{
    return detail::mappedEnd > detail::mappedBase && !detail::ourCode.empty();
}

Counts Scope::counts() const noexcept
{
    // The thread's totals are not reset, so subtract what the constructor saved; call this on the
    // thread that built the Scope.
    Counts c;
    c.allocations = detail::counted.allocations - start.allocations;
    c.deallocations = detail::counted.deallocations - start.deallocations;
    c.locks = detail::counted.locks - start.locks;
    return c;
}

} // namespace realtime_guard
