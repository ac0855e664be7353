#pragma once

#include <algorithm>
#include <cmath>

namespace quill::snapgrid
{

// The Sync timing grid: 4, 8 or 16 steps per cycle (0 is off). Values are percent of the cycle.

inline double clampTo(double t, double lo, double hi) noexcept
{
    if (!std::isfinite(t))
        t = lo;
    return std::clamp(t, lo, std::max(lo, hi));
}

// t on the grid inside [lo, hi]. An end of the range wins over the grid line when the pointer is strictly
// nearer to it, so a handle can still reach its limit. Without grid lines in range, or with the grid
// bypassed, t is only clamped.
inline double snapTiming(double t, double lo, double hi, int steps, bool bypass) noexcept
{
    hi = std::max(lo, hi);
    const double clamped = clampTo(t, lo, hi);
    if (steps <= 0 || bypass || !std::isfinite(t))
        return clamped;
    const double s = 100.0 / steps;
    const double first = std::ceil(lo / s), last = std::floor(hi / s);
    if (first > last)
        return clamped;
    double result = std::clamp(std::round(t / s), first, last) * s;
    if (std::abs(lo - t) < std::abs(result - t))
        result = lo;
    if (std::abs(hi - t) < std::abs(result - t))
        result = hi;
    return result;
}

// A wheel move along the grid: from v, `lines` grid lines in the wheel's direction. A value within the
// tolerance of a line counts as on it, so every step reaches the next line.
inline double stepAlongGrid(double v, int lines, int steps, double tolerance) noexcept
{
    if (steps <= 0 || lines == 0 || !std::isfinite(v))
        return v;
    const double s = 100.0 / steps;
    const double index = lines >= 1 ? std::floor((v + tolerance) / s) : std::ceil((v - tolerance) / s);
    return (index + lines) * s;
}

// Whether a grid line lies inside [lo, hi].
inline bool hasGridLine(double lo, double hi, int steps) noexcept
{
    if (steps <= 0)
        return false;
    const double s = 100.0 / steps;
    return std::ceil(lo / s) <= std::floor(hi / s);
}

} // namespace quill::snapgrid
