#pragma once

#include <cmath>

namespace quill
{

// ln(10) / 20: exp(dB x this) is the amplitude ratio of a level in decibels.
constexpr float decibelsToNepers = 0.115129255f;

// The -6 dB amplitude ratio: the detectors close (or re-arm) this far below their open level.
constexpr float closeLineRatio = 0.5011872f;

// Linear interpolation in double precision that is exact at both ends and, for t up to 1, never passes b.
// Editor and engine both draw through it, so the curve on screen is the curve that is heard.
double lerp(double a, double b, double t) noexcept;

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
