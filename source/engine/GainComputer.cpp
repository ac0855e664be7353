#include "engine/GainComputer.h"

#include "engine/BlockSettings.h"
#include "engine/EngineMath.h"

#include <algorithm>
#include <cmath>

namespace quill
{

namespace
{

constexpr double maxEngineRate = 768000.0;
constexpr double fallbackEngineRate = 48000.0;

constexpr double peakReleaseSeconds = 0.012;
constexpr double slowEnvelopeSeconds = 0.009;
constexpr double smoothingASeconds = 0.00022;
constexpr double smoothingBSeconds = 0.0003;
constexpr double closeHoldSeconds = 0.006; // the gate closes after this long below the close line
constexpr double lockoutSeconds = 0.020;   // no re-trigger counts within this long of a hit

float onePole(double rate, double seconds) noexcept
{
    return static_cast<float>(1.0 - std::exp(-1.0 / std::max(1.0, rate * seconds)));
}

int samplesFor(double rate, double seconds) noexcept
{
    return std::max(1, static_cast<int>(std::round(rate * seconds)));
}

} // namespace

GainComputer::GainComputer() noexcept
{
    computeCoefficients();
    computeRecoveryStep();
    computeLevels();
    fullDepthGain = std::exp(-depthCache * decibelsToNepers);
}

void GainComputer::prepare(double hostSampleRate) noexcept
{
    engineRate =
        (hostSampleRate > 0.0 && hostSampleRate <= maxEngineRate) ? hostSampleRate : fallbackEngineRate;
    computeCoefficients();
    computeRecoveryStep();
    reset();
}

void GainComputer::computeCoefficients() noexcept
{
    decay = static_cast<float>(std::exp(-1.0 / std::max(1.0, engineRate * peakReleaseSeconds)));
    slowCoefficient = onePole(engineRate, slowEnvelopeSeconds);
    smoothingA = onePole(engineRate, smoothingASeconds);
    smoothingB = onePole(engineRate, smoothingBSeconds);
    closeSamples = samplesFor(engineRate, closeHoldSeconds);
    lockoutSamples = samplesFor(engineRate, lockoutSeconds);
}

void GainComputer::computeRecoveryStep() noexcept
{
    recoveryStep = 1.0 / std::max(1.0, static_cast<double>(recoveryCache) * engineRate * 0.001);
}

void GainComputer::computeLevels() noexcept
{
    openLevel = std::exp(thresholdCache * decibelsToNepers);
    closeLevel = openLevel * closeLineRatio;
}

void GainComputer::reset() noexcept
{
    resetDetector(1.0f);
}

void GainComputer::resetDetector(float startGain) noexcept
{
    envelope = 0.0f;
    slowEnvelope = 0.0f;
    recoveryProgress = 1.0;
    belowCount = 0;
    lockout = 0;
    open = false;
    hit = false;
    gain = std::isfinite(startGain) ? clampValue(startGain, 0.0f, 1.0f) : 1.0f;
}

void GainComputer::updateCaches(float rawDepth, float rawThreshold, float rawRecovery) noexcept
{
    const float depth =
        std::isfinite(rawDepth) ? std::min(std::abs(rawDepth), 96.0f) : parameterDefault(presetPlace::depth);
    if (depth != depthCache)
    {
        depthCache = depth;
        fullDepthGain = std::exp(-depth * decibelsToNepers);
        lastPartialCut = -1.0f;
    }

    const float threshold = std::isfinite(rawThreshold) ? clampValue(rawThreshold, -120.0f, 0.0f)
                                                        : parameterDefault(presetPlace::threshold);
    if (threshold != thresholdCache)
    {
        thresholdCache = threshold;
        computeLevels();
    }

    const float recovery = std::isfinite(rawRecovery) ? clampValue(rawRecovery, 0.0f, 5000.0f)
                                                      : parameterDefault(presetPlace::recovery);
    if (recovery != recoveryCache)
    {
        recoveryCache = recovery;
        computeRecoveryStep();
    }
}

} // namespace quill
