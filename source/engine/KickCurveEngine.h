#pragma once

#include "engine/DuckCurve.h"
#include "engine/EngineMath.h"
#include "engine/KeyDetection.h"
#include "engine/ParameterDeclarations.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

    // step() in its parts, for the block process, whose threshold is the same for the whole block and which
    // may run the parts over several samples at a time. step() is updateThreshold(), then advance(), which
    // runs the detector, takes a hit and moves the curve on, returning this sample's cut (in [0, 1]), then
    // targetFor() with that cut and the depth that getDepth() gave right after advance(), then
    // smoothTowards(). Nothing before the smoothing depends on the gain.
    void updateThreshold(float rawThreshold) noexcept;
    float advance(float keyLevel, const DuckCurve& blockCurve, float rawDepth, double curveSeconds) noexcept;
    // The detector of advance() for several samples in a row, with each sample's curve phase (NaN while no
    // curve plays: cutAt gives 0 there), depth, envelope and hit flag. A hit prepares the curve that
    // getCurveEvaluator() reads from then on.
    // Optionally, in the same pass, smoothTowards() for the first smoothCount of the targets in smoothed,
    // replacing each by its gain: the detector never depends on the gain, and the two chains run side by
    // side.
    void advanceDetector(const float* keyLevels, int numSamples, const DuckCurve& blockCurve, float rawDepth,
                         double curveSeconds, double* phases, float* depths, float* envelopes, bool* hits,
                         float* smoothed = nullptr, int smoothCount = 0) noexcept;
    CurveEvaluator& getCurveEvaluator() noexcept { return curveEvaluator; }
    float targetFor(float cut, float depthAtCut) noexcept; // not const: it keeps the last power
    float smoothTowards(float target) noexcept;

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

    void computeSampleCounts() noexcept;
    void startCurve(const DuckCurve& blockCurve, float rawDepth, double curveSeconds) noexcept;

    double engineRate = 48000.0;
    double progress = 1.0;
    double increment = 1.0 / 24000.0;
    float envelope = 0.0f;
    float gain = 1.0f;
    float depth = parameterDefault(presetPlace::depth);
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
    float lastDepth = parameterDefault(presetPlace::depth);
    float lastTarget = 1.0f;
    bool armed = true;
    bool active = false;
    bool hit = false;
    DuckCurve curve = makePresetCurve(shapeSmooth);
    CurveEvaluator curveEvaluator{curve}; // always prepared from curve
};

inline void KickCurveEngine::updateThreshold(float rawThreshold) noexcept
{
    const float threshold = keyDetection::thresholdFor(rawThreshold);
    if (threshold != thresholdCache)
    {
        thresholdCache = threshold;
        openLevel = std::pow(10.0f, threshold * 0.05f);
    }
}

inline float KickCurveEngine::step(float keyLevel, float rawThreshold, const DuckCurve& blockCurve,
                                   float rawDepth, double curveSeconds) noexcept
{
    updateThreshold(rawThreshold);
    const float cut = advance(keyLevel, blockCurve, rawDepth, curveSeconds);
    return smoothTowards(targetFor(cut, depth));
}

inline float KickCurveEngine::advance(float keyLevel, const DuckCurve& blockCurve, float rawDepth,
                                      double curveSeconds) noexcept
{
    double phase;
    float depthAtCut;
    float envelopeAtCut;
    bool hitAtCut;
    advanceDetector(&keyLevel, 1, blockCurve, rawDepth, curveSeconds, &phase, &depthAtCut, &envelopeAtCut,
                    &hitAtCut);
    const float cut = curveEvaluator.cutAt(phase);
    return cut > 0.0f ? std::min(cut, 1.0f) : 0.0f; // also keeps a NaN out of the gain
}

inline void KickCurveEngine::advanceDetector(const float* keyLevels, int numSamples,
                                             const DuckCurve& blockCurve, float rawDepth, double curveSeconds,
                                             double* phases, float* depths, float* envelopes, bool* hits,
                                             float* smoothed, int smoothCount) noexcept
{
    // The running state in locals, so that it stays in registers over the samples; the members are written
    // back before a hit starts the curve (which sets its own part of them) and at the end.
    float env = envelope;
    int below = belowCount;
    int lock = lockout;
    bool isArmed = armed;
    bool isActive = active;
    bool hitNow = hit;
    double position = progress;
    double step = increment;
    float curveDepth = depth;
    const float open = openLevel;
    const float closeLevel = open * closeLineRatio;
    float smoothedGain = gain;

    for (int i = 0; i < std::max(numSamples, smoothCount); ++i)
    {
        if (i < smoothCount)
        {
            const float target = smoothed[i];
            if (target != smoothedGain) // a gain on its target stays there
            {
                const float previous = smoothedGain;
                smoothedGain += (target - smoothedGain) * smoothing;
                if (std::abs(target - smoothedGain) < keyDetection::snapDistance || smoothedGain == previous)
                {
                    smoothedGain = target;
                    QUILL_KEEP_BRANCH();
                }
            }
            smoothed[i] = smoothedGain;
        }
        if (i >= numSamples)
            continue;

        const float keyLevel = keyLevels[i];
        const float k = std::isfinite(keyLevel) ? std::abs(keyLevel) : 0.0f;

        env = std::max(env * decay, k);
        if (env < keyDetection::silenceFloor)
        {
            env = 0.0f;
            QUILL_KEEP_BRANCH();
        }

        hitNow = false;
        if (lock > 0)
            --lock;

        if (k < closeLevel)
        {
            below = std::min(below + 1, 1 + armSamples);
            if (below >= armSamples)
                isArmed = true;
        }
        else
        {
            below = 0;
        }

        if (isArmed && k >= open)
        {
            isArmed = false; // a crossing inside the lockout only disarms
            if (lock == 0)
            {
                startCurve(blockCurve, rawDepth, curveSeconds);
                isActive = active;
                hitNow = hit;
                position = progress;
                step = increment;
                curveDepth = depth;
                lock = lockout;
            }
        }

        phases[i] = isActive ? position : std::numeric_limits<double>::quiet_NaN();
        if (isActive)
        {
            position += step;
            if (position >= 1.0)
                isActive = false;
        }

        depths[i] = curveDepth;
        envelopes[i] = env;
        hits[i] = hitNow;
    }

    gain = smoothedGain;
    envelope = env;
    belowCount = below;
    lockout = lock;
    armed = isArmed;
    active = isActive;
    hit = hitNow;
    progress = position;
}

inline float KickCurveEngine::targetFor(float cut, float depthAtCut) noexcept
{
    // While the curve holds a value, or nothing plays, the target does not change: skip the power.
    if (cut != lastCut || depthAtCut != lastDepth)
    {
        lastCut = cut;
        lastDepth = depthAtCut;
        lastTarget = std::pow(10.0f, -depthAtCut * cut * 0.05f);
    }
    return lastTarget;
}

inline float KickCurveEngine::smoothTowards(float target) noexcept
{
    const float previous = gain;
    gain += (target - gain) * smoothing;
    if (std::abs(target - gain) < keyDetection::snapDistance || gain == previous)
    {
        gain = target;
        QUILL_KEEP_BRANCH();
    }
    return gain;
}

} // namespace quill
