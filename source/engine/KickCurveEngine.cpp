#include "engine/KickCurveEngine.h"

#include "engine/EngineMath.h"
#include "engine/KeyDetection.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quill
{

namespace
{

using namespace keyDetection;

// trunc(rate x seconds); the rate has no upper bound, so saturate instead of overflowing an int.
int truncatedSamples(double rate, double seconds) noexcept
{
    const double samples = std::trunc(rate * seconds);
    constexpr double largest = static_cast<double>(std::numeric_limits<int>::max() - 1);
    return samples >= largest ? static_cast<int>(largest) : static_cast<int>(samples);
}

} // namespace

void KickCurveEngine::prepare(double hostSampleRate) noexcept
{
    engineRate = engineRateFor(hostSampleRate, anyRate);
    decay = static_cast<float>(std::exp(-1.0 / (engineRate * peakReleaseSeconds)));
    smoothing = static_cast<float>(1.0 - std::exp(-1.0 / (engineRate * smoothingSeconds)));
    computeSampleCounts();
    reset(1.0f);
}

void KickCurveEngine::computeSampleCounts() noexcept
{
    armSamples = truncatedSamples(engineRate, belowCloseSeconds);
    lockoutSamples = truncatedSamples(engineRate, lockoutSeconds);
}

void KickCurveEngine::reset(float startGain) noexcept
{
    envelope = 0.0f;
    gain = std::isfinite(startGain) ? clampValue(startGain, 0.0f, 1.0f) : 1.0f;
    progress = 1.0;
    belowCount = 0;
    lockout = 0;
    armed = true;
    active = false;
    hit = false;
}

void KickCurveEngine::startCurve(const DuckCurve& blockCurve, float rawDepth, double curveSeconds) noexcept
{
    curve = blockCurve; // later edits reach only the next hit
    curveEvaluator.prepare(curve);
    depth = std::isfinite(rawDepth) ? clampValue(rawDepth, 0.0f, maxDepthDb)
                                    : parameterDefault(presetPlace::depth);
    const double duration =
        (std::isfinite(curveSeconds) && curveSeconds > 0.0) ? curveSeconds : fallbackCurveSeconds;
    progress = 0.0;
    active = true;
    hit = true;
    lockout = lockoutSamples; // the caller keeps its running count and takes this value back
    increment = 1.0 / std::max(1.0, engineRate * duration);
}

} // namespace quill
