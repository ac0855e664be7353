#pragma once

#include "engine/DuckCurve.h"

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
    int armSamples = 288;     // trunc(rate x 6 ms)
    int lockoutSamples = 960; // trunc(rate x 20 ms)
    float thresholdCache = 1.0f; // outside the valid range, so that the first step computes the open level
    float openLevel = 1.0f;
    bool armed = true;
    bool active = false;
    bool hit = false;
    DuckCurve curve = makePresetCurve(shapeSmooth);
};

} // namespace quill
