#pragma once

#include "engine/EngineMath.h"
#include "engine/ParameterDeclarations.h"

#include <cmath>
#include <limits>

namespace quill::keyDetection
{

// What the two key detectors (the gain computer's Follow gate and the Kick Curve engine's hit detector)
// share: their times, floors and guards.

// The rate used when the host's is of no use.
inline constexpr double fallbackRate = 48000.0;
// The highest host rate the gain computer takes as it is; the Kick Curve engine takes any.
inline constexpr double highestFollowRate = 768000.0;
inline constexpr double anyRate = std::numeric_limits<double>::infinity();

inline constexpr double peakReleaseSeconds = 0.012; // the peak envelope's release
inline constexpr double smoothingSeconds = 0.00022; // the usual de-click of the gain
// The Follow gate closes, and the Curve detector re-arms, after the key has been this long below the close
// line.
inline constexpr double belowCloseSeconds = 0.006;
inline constexpr double lockoutSeconds = 0.020; // no new hit counts within this long of one

// An envelope below this is silence and becomes 0.
inline constexpr float silenceFloor = 1e-8f;
// The smoothed gain lands exactly on its target from this close, so unity leaves samples untouched. It also
// lands there where a step no longer moves it: at the higher rates the step near unity rounds away before the
// gain is this close, and the gain would stop just short of it for good.
inline constexpr float snapDistance = 1e-6f;

inline constexpr float maxDepthDb = 96.0f;

// The host's rate when it is finite, above 0 and at most `highest`, else the fallback.
inline double engineRateFor(double hostRate, double highest) noexcept
{
    return (std::isfinite(hostRate) && hostRate > 0.0 && hostRate <= highest) ? hostRate : fallbackRate;
}

// The threshold a detector works with: the raw value within -120..0 dBFS, the parameter's default when it is
// not a number.
inline float thresholdFor(float rawThreshold) noexcept
{
    return std::isfinite(rawThreshold) ? clampValue(rawThreshold, -120.0f, 0.0f)
                                       : parameterDefault(presetPlace::threshold);
}

} // namespace quill::keyDetection
