#include "engine/EngineMath.h"

#include <cmath>
#include <limits>

namespace quill
{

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
