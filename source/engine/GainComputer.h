#pragma once

#include "engine/BlockSettings.h"
#include "engine/EngineMath.h"
#include "engine/KeyDetection.h"
#include "engine/VectorKernels.h"

#include <algorithm>
#include <cmath>

namespace quill
{

// The always-running per-sample gain: a peak detector with an open line at the threshold and a close line
// 6 dB below it, the Follow behaviour (full cut while the gate is open, a smooth recovery after it closes),
// the Sync curve on the cycle phase, the decibel gain law and the de-click smoothing.
class GainComputer
{
public:
    GainComputer() noexcept;

    // Validates the rate (a usable host rate up to 768 kHz, else 48 kHz), recomputes every per-sample
    // coefficient and the recovery step, and resets the state.
    void prepare(double hostSampleRate) noexcept;

    // Envelopes 0, gain 1, recovery complete, counters 0, gate closed.
    void reset() noexcept;

    // Restarts the detector when the block switches between Follow and Curve, carrying the gain over so
    // that the switch does not jump.
    void resetDetector(float startGain) noexcept;

    // Once per block with the raw depth, threshold and recovery; work is done only for values that changed.
    void updateCaches(float rawDepth, float rawThreshold, float rawRecovery) noexcept;

    float step(const BlockSettings& settings, bool synced, double beatPosition, float keyLevel) noexcept;

    // step() in its parts, for the block process, which decides per block where the cut comes from, reads
    // the Sync curve through a prepared CurveEvaluator and may run the parts over several samples at a time.
    // step() is advanceDetector(), then the cut (the Follow cut in Kick mode, the curve at the cycle phase in
    // Sync mode when the grid is usable and the position finite, else 0), then applyCut() with
    // usesSlowerSmoothing(); applyCut() is targetFor() then smoothTowards(). The detector never depends on
    // the gain, and targetFor() only on the cut and the depth of the last updateCaches().
    void advanceDetector(float keyLevel) noexcept;
    float followCut() const noexcept;
    float targetFor(float cut) noexcept; // not const: it keeps the last exponential
    // targetFor() for many cuts at a time (in place allowed); the values may differ from it in the last bit.
    void targetsFor(const float* cuts, int count, float* targets) const noexcept
    {
        vector::decibelTargets(cuts, count, depthCache, fullDepthGain, targets);
    }
    float smoothTowards(float target, bool slowerSmoothing) noexcept;
    float applyCut(float cut, bool slowerSmoothing) noexcept;
    static bool usesSlowerSmoothing(const BlockSettings& settings) noexcept;
    static bool gridUsable(bool synced, double cycleLength) noexcept;

    // Whether the detector is at rest: envelopes 0, gate closed, no lockout, recovery complete. At rest, key
    // levels below the silence floor change nothing but the hit flag and the close count, which both read
    // 0: passSilence() stands for advanceDetector() over any number of such samples.
    bool detectorAtRest() const noexcept
    {
        return envelope == 0.0f && slowEnvelope == 0.0f && !open && lockout == 0 && recoveryProgress >= 1.0;
    }
    void passSilence() noexcept
    {
        belowCount = 0;
        hit = false;
    }

    float getEnvelope() const noexcept { return envelope; }
    float getGain() const noexcept { return gain; }
    bool isGateOpen() const noexcept { return open; }
    bool wasHit() const noexcept { return hit; }
    double getRecoveryProgress() const noexcept { return recoveryProgress; }
    double getEngineRate() const noexcept { return engineRate; }
    double getRecoveryStep() const noexcept { return recoveryStep; }
    float getFullDepthGain() const noexcept { return fullDepthGain; }
    float getOpenLevel() const noexcept { return openLevel; }
    float getCloseLevel() const noexcept { return closeLevel; }
    int getCloseSamples() const noexcept { return closeSamples; }
    int getLockoutSamples() const noexcept { return lockoutSamples; }

private:
    // A re-trigger while open must stand out this far above the recent level.
    static constexpr float retriggerRatio = 1.75f;

    void computeCoefficients() noexcept;
    void computeRecoveryStep() noexcept;
    void computeLevels() noexcept;

    double engineRate = 48000.0;
    double recoveryStep = 0.0;
    double recoveryProgress = 1.0;
    float decay = 0.0f;
    float slowCoefficient = 0.0f;
    float smoothingA = 0.0f; // 0.22 ms, the usual de-click
    float smoothingB = 0.0f; // 0.3 ms, for the inverted Sync curve whose cut rises at the cycle end
    int closeSamples = 1;
    int lockoutSamples = 1;

    float depthCache = parameterDefault(presetPlace::depth);
    float fullDepthGain = 1.0f;
    float thresholdCache = parameterDefault(presetPlace::threshold);
    float openLevel = 0.0f;
    float closeLevel = 0.0f;
    float recoveryCache = parameterDefault(presetPlace::recovery);
    float lastPartialCut =
        -1.0f; // the target gain of the last cut strictly between 0 and 1, for the depth cache
    float lastPartialTarget = 1.0f;

    float envelope = 0.0f;
    float slowEnvelope = 0.0f;
    float gain = 1.0f;
    int belowCount = 0;
    int lockout = 0;
    bool open = false;
    bool hit = false;
};

inline void GainComputer::advanceDetector(float keyLevel) noexcept
{
    const float k = std::isfinite(keyLevel) ? std::max(keyLevel, 0.0f) : 0.0f;

    const float previousEnvelope = envelope;
    envelope = std::max(previousEnvelope * decay, k);
    if (envelope < keyDetection::silenceFloor)
    {
        envelope = 0.0f;
        QUILL_KEEP_BRANCH();
    }

    if (lockout > 0)
        --lockout;

    bool hitNow;
    if (!open)
        hitNow = envelope >= openLevel;
    else
        hitNow = lockout == 0 && k >= openLevel && k > previousEnvelope && k > retriggerRatio * slowEnvelope;

    // Where the slow envelope has caught up (in silence, both are 0) the step would change nothing; as a
    // branch, the step's latency leaves the chain from one sample to the next. Envelopes are 0 or at
    // least the floor, so the snap below changes nothing there either.
    if (envelope != slowEnvelope)
    {
        slowEnvelope += (envelope - slowEnvelope) * slowCoefficient;
        if (slowEnvelope < keyDetection::silenceFloor)
        {
            slowEnvelope = 0.0f;
            QUILL_KEEP_BRANCH();
        }
    }
    hit = hitNow;

    if (hit)
    {
        lockout = lockoutSamples;
        open = true;
    }

    if (envelope >= closeLevel)
    {
        belowCount = 0;
    }
    else if (open)
    {
        if (++belowCount >= closeSamples)
            open = false;
    }
    else
    {
        belowCount = 0;
    }

    if (open)
        recoveryProgress = 0.0;
    else if (recoveryProgress < 1.0) // complete stays complete
        recoveryProgress = std::min(1.0, recoveryProgress + recoveryStep);
}

inline float GainComputer::followCut() const noexcept
{
    return open ? 1.0f : 1.0f - smoothstep(static_cast<float>(recoveryProgress));
}

inline float GainComputer::targetFor(float cut) noexcept
{
    if (!(cut > 0.0f))
        return 1.0f;
    if (cut >= 1.0f)
        return fullDepthGain;

    // A curve or recovery that stays on one value (or repeats it) needs no new exponential.
    if (cut != lastPartialCut)
    {
        lastPartialCut = cut;
        lastPartialTarget = std::exp(-depthCache * cut * decibelsToNepers);
    }
    return lastPartialTarget;
}

inline float GainComputer::smoothTowards(float target, bool slowerSmoothing) noexcept
{
    // A gain on its target stays there: as a branch, held stretches leave the chain from one sample to the
    // next.
    if (target == gain)
    {
        QUILL_KEEP_BRANCH();
        return gain;
    }
    const float previous = gain;
    gain += (target - gain) * (slowerSmoothing ? smoothingB : smoothingA);
    if (std::abs(target - gain) < keyDetection::snapDistance || gain == previous)
    {
        gain = target;
        QUILL_KEEP_BRANCH();
    }
    return gain;
}

inline float GainComputer::applyCut(float cut, bool slowerSmoothing) noexcept
{
    return smoothTowards(targetFor(cut), slowerSmoothing);
}

inline bool GainComputer::usesSlowerSmoothing(const BlockSettings& settings) noexcept
{
    return settings.mode == modeSync && settings.curve.invert && !settings.curve.pattern.enabled;
}

inline bool GainComputer::gridUsable(bool synced, double cycleLength) noexcept
{
    return synced && std::isfinite(cycleLength) && cycleLength > 0.0;
}

inline float GainComputer::step(const BlockSettings& settings, bool synced, double beatPosition,
                                float keyLevel) noexcept
{
    advanceDetector(keyLevel);

    float cut;
    if (settings.mode == modeKick)
    {
        cut = followCut();
    }
    else
    {
        const double cycleLength = settings.cycleLength;
        const bool onGrid = gridUsable(synced, cycleLength) && std::isfinite(beatPosition);
        cut = onGrid ? cutAt(settings.curve, fractionalPart(beatPosition / cycleLength)) : 0.0f;
    }
    return applyCut(cut, usesSlowerSmoothing(settings));
}

} // namespace quill
