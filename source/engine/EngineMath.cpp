#include "engine/EngineMath.h"

#include <algorithm>
#include <limits>

namespace quill
{

double lerp(double a, double b, double t) noexcept
{
    // With the ends on opposite sides of zero the plain form cannot overshoot and is exact at both ends.
    if ((a <= 0.0 && b >= 0.0) || (a >= 0.0 && b <= 0.0))
        return t * b + (1.0 - t) * a;

    if (t == 1.0)
        return b;

    const double x = std::fma(t, b - a, a);
    // One rounding in the fused form; the limit keeps the result from stepping past b near t = 1.
    return (t > 1.0) == (b > a) ? std::max(b, x) : std::min(b, x);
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
