#pragma once

#include <algorithm>
#include <cmath>

namespace quill
{

// Marks a rarely changing branch of a per-sample recursion (a snap to 0 or to the target) that must stay a
// branch: as a select, its compare and blend would sit on the chain from one sample's value to the next and
// add their latency to every sample. An empty volatile statement cannot be executed speculatively, so the
// compiler keeps the branch; the processor predicts it.
#if defined(__GNUC__) || defined(__clang__)
#define QUILL_KEEP_BRANCH() __asm__ volatile("")
#else
#define QUILL_KEEP_BRANCH()
#endif

// ln(10) / 20: exp(dB x this) is the amplitude ratio of a level in decibels.
constexpr float decibelsToNepers = 0.115129255f;

// The -6 dB amplitude ratio: the detectors close (or re-arm) this far below their open level.
constexpr float closeLineRatio = 0.5011872f;

// Linear interpolation in double precision that is exact at both ends and, for t up to 1, never passes b.
// Editor and engine both draw through it, so the curve on screen is the curve that is heard. Defined here so
// that the per-sample curve and pattern evaluation inline it.
inline double lerp(double a, double b, double t) noexcept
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

inline float smoothstep(float t) noexcept
{
    return t * t * (3.0f - 2.0f * t);
}
inline double smoothstep(double t) noexcept
{
    return t * t * (3.0 - 2.0 * t);
}

// Clamp that lets a NaN through unchanged; callers that must not see NaN test std::isfinite first.
template <typename T> constexpr T clampValue(T value, T low, T high) noexcept
{
    return value < low ? low : (high < value ? high : value);
}

inline float finiteOr(float value, float fallback) noexcept
{
    return std::isfinite(value) ? value : fallback;
}

// x - floor(x): in [0, 1) for finite x, apart from the rounding of tiny negative x up to 1.
inline double fractionalPart(double x) noexcept
{
    return x - std::floor(x);
}

// Conversions from double that round towards one side, for limits that must hold after rounding.
float largestFloatNotAbove(double value) noexcept;
float smallestFloatNotBelow(double value) noexcept;

} // namespace quill
