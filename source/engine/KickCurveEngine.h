#pragma once

#include "engine/DuckCurve.h"
#include "engine/EngineMath.h"

#include <algorithm>
#include <cmath>

namespace quill
{

// Kick Curve: every accepted hit of the key plays one copy of the curve over one note value at the host
// tempo. It has its own detector, re-armed once the key has stayed 6 dB below the threshold for 6 ms, and a
// 20 ms lockout after each accepted hit.
class KickCurveEngine
{
public:
    KickCurveEngine() noexcept = default;

    // Validates the rate (any finite positive rate, else 48 kHz), recomputes the coefficients and resets
    // with a gain of 1.
    void prepare(double hostSampleRate) noexcept;

    // Silent envelope, nothing playing, armed; the gain starts at startGain (clamped, 1 if not finite).
    void reset(float startGain) noexcept;

    float step(float keyLevel, float rawThreshold, const DuckCurve& blockCurve, float rawDepth,
               double curveSeconds) noexcept;

    float getEnvelope() const noexcept { return envelope; }
    float getGain() const noexcept { return gain; }
    bool wasHit() const noexcept { return hit; }
    bool isActive() const noexcept { return active; }
    bool isArmed() const noexcept { return armed; }
    double getProgress() const noexcept { return progress; }
    double getIncrement() const noexcept { return increment; }
    float getDepth() const noexcept { return depth; }
    float getOpenLevel() const noexcept { return openLevel; }
    double getEngineRate() const noexcept { return engineRate; }
    float getDecay() const noexcept { return decay; }
    float getSmoothing() const noexcept { return smoothing; }
    const DuckCurve& getCurve() const noexcept { return curve; }

private:
    static constexpr double fallbackCurveSeconds = 0.5;
    static constexpr float silenceFloor = 1e-8f;
    static constexpr float snapDistance = 1e-6f;

    void computeSampleCounts() noexcept;

    double engineRate = 48000.0;
    double progress = 1.0;
    double increment = 1.0 / 24000.0;
    float envelope = 0.0f;
    float gain = 1.0f;
    float depth = 24.0f;
    // Placeholders until prepare(); an engine that runs before it uses these.
    float decay = 0.99f;
    float smoothing = 0.1f;
    int belowCount = 0;
    int lockout = 0;
    int armSamples = 288;        // trunc(rate x 6 ms)
    int lockoutSamples = 960;    // trunc(rate x 20 ms)
    float thresholdCache = 1.0f; // outside the valid range, so that the first step computes the open level
    float openLevel = 1.0f;
    float lastCut = 0.0f; // the target gain last computed, for this cut and depth
    float lastDepth = 24.0f;
    float lastTarget = 1.0f;
    bool armed = true;
    bool active = false;
    bool hit = false;
    DuckCurve curve = makePresetCurve(shapeSmooth);
};

inline float KickCurveEngine::step(float keyLevel, float rawThreshold, const DuckCurve& blockCurve,
                                   float rawDepth, double curveSeconds) noexcept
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
    // While the curve holds a value, or nothing plays, the target does not change: skip the power.
    if (cut != lastCut || depth != lastDepth)
    {
        lastCut = cut;
        lastDepth = depth;
        lastTarget = std::pow(10.0f, -depth * cut * 0.05f);
    }
    const float target = lastTarget;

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
