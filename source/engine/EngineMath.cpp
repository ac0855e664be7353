#include "engine/EngineMath.h"

#include <cmath>
#include <limits>

namespace quill
{

bool cpuHasFusedMultiplyAdd() noexcept
{
#if QUILL_FMA_DISPATCH
    __builtin_cpu_init();
    return __builtin_cpu_supports("fma");
#else
    return false;
#endif
}

float largestFloatNotAbove(double value) noexcept
{
    float result = static_cast<float>(value);
    if (static_cast<double>(result) > value)
        result = std::nextafter(result, -std::numeric_limits<float>::infinity());
    return result;
}

float smallestFloatNotBelow(double value) noexcept
{
    float result = static_cast<float>(value);
    if (static_cast<double>(result) < value)
        result = std::nextafter(result, std::numeric_limits<float>::infinity());
    return result;
}

} // namespace quill
