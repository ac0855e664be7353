#include "engine/KickCurveEngine.h"

#include "engine/EngineMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quill
{

namespace
{

constexpr double fallbackEngineRate = 48000.0;
constexpr double peakReleaseSeconds = 0.012;
constexpr double smoothingSeconds = 0.00022;
constexpr double armSeconds = 0.006;
constexpr double lockoutSeconds = 0.02;
constexpr double fallbackCurveSeconds = 0.5;
constexpr float silenceFloor = 1e-8f;
constexpr float snapDistance = 1e-6f;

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
    engineRate = (std::isfinite(hostSampleRate) && hostSampleRate > 0.0) ? hostSampleRate : fallbackEngineRate;
    decay = static_cast<float>(std::exp(-1.0 / (engineRate * peakReleaseSeconds)));
    smoothing = static_cast<float>(1.0 - std::exp(-1.0 / (engineRate * smoothingSeconds)));
    computeSampleCounts();
    reset(1.0f);
}

void KickCurveEngine::computeSampleCounts() noexcept
{
    armSamples = truncatedSamples(engineRate, armSeconds);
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

float KickCurveEngine::step(float keyLevel, float rawThreshold, const DuckCurve& blockCurve, float rawDepth,
                            double curveSeconds) noexcept
{
    const float k = std::isfinite(keyLevel) ? std::abs(keyLevel) : 0.0f;

    envelope = std::max(envelope * decay, k);
    if (envelope < silenceFloor)
        envelope = 0.0f;

    const float threshold = std::isfinite(rawThreshold) ? clampValue(rawThreshold, -120.0f, 0.0f) : -30.0f;
    if (threshold != thresholdCache)
    {
        thresholdCache = threshold;
        openLevel = std::pow(10.0f, threshold * 0.05f);
    }

    hit = false;
    if (lockout > 0)
        --lockout;

    if (k < openLevel * closeLineRatio)
    {
        belowCount = std::min(belowCount + 1, 1 + armSamples);
        if (belowCount >= armSamples)
            armed = true;
    }
    else
    {
        belowCount = 0;
    }

    if (armed && k >= openLevel)
    {
        armed = false; // a crossing inside the lockout only disarms
        if (lockout == 0)
        {
            curve = blockCurve; // later edits reach only the next hit
            depth = std::isfinite(rawDepth) ? clampValue(rawDepth, 0.0f, 96.0f) : 24.0f;
            const double duration =
                (std::isfinite(curveSeconds) && curveSeconds > 0.0) ? curveSeconds : fallbackCurveSeconds;
            progress = 0.0;
            active = true;
            hit = true;
            lockout = lockoutSamples;
            increment = 1.0 / std::max(1.0, engineRate * duration);
        }
    }

    float cut = active ? cutAt(curve, progress) : 0.0f;
    cut = cut > 0.0f ? std::min(cut, 1.0f) : 0.0f; // also keeps a NaN out of the gain
    const float target = std::pow(10.0f, -depth * cut * 0.05f);

    gain += (target - gain) * smoothing;
    if (std::abs(target - gain) < snapDistance)
        gain = target;

    if (active)
    {
        progress += increment;
        if (progress >= 1.0)
            active = false;
    }
    return gain;
}

} // namespace quill
