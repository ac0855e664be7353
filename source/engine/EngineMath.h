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

// std::nearbyint for the small values choices and pattern points hold, without the library call: adding and
// removing 2^23 rounds to the nearest integer, ties to even, in the default rounding mode, which is what
// nearbyint does there. (mingw's nearbyint saves and restores the floating-point environment on every call,
// a cost the pattern's 36 values paid each block on Windows.) Larger or non-finite values come back as they
// are.
inline float nearestInteger(float x) noexcept
{
    constexpr float shift = 8388608.0f;
    if (!(std::fabs(x) < shift))
        return x;
    return x >= 0.0f ? (x + shift) - shift : (x - shift) + shift;
}

// The -6 dB amplitude ratio: the detectors close (or re-arm) this far below their open level.
constexpr float closeLineRatio = 0.5011872f;

// A fused multiply-add: one rounding, so the same result on every platform and processor. glibc picks the
// processor's FMA instruction at run time; mingw's runtime (Windows) has only a software one, some forty
// instructions, and the curve's per-sample interpolation below paid for it in every mode. There the
// instruction is picked at start-up, where the processor has it (the software one until then).
#if defined(_WIN32) && defined(__GNUC__) && defined(__x86_64__)
namespace detail
{
extern double (*fusedMultiplyAdd)(double, double, double) noexcept;
}
inline double fusedMultiplyAdd(double a, double b, double c) noexcept
{
    return detail::fusedMultiplyAdd(a, b, c);
}
#else
inline double fusedMultiplyAdd(double a, double b, double c) noexcept
{
    return std::fma(a, b, c);
}
#endif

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

    const double x = fusedMultiplyAdd(t, b - a, a);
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
