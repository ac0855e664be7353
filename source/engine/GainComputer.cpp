#include "engine/GainComputer.h"

#include "engine/BlockSettings.h"
#include "engine/EngineMath.h"
#include "engine/KeyDetection.h"

#include <algorithm>
#include <cmath>

namespace quill
{

namespace
{

using namespace keyDetection;

constexpr double slowEnvelopeSeconds = 0.009;
constexpr double smoothingBSeconds = 0.0003; // for the inverted Sync curve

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
    engineRate = engineRateFor(hostSampleRate, highestFollowRate);
    computeCoefficients();
    computeRecoveryStep();
    reset();
}

void GainComputer::computeCoefficients() noexcept
{
    decay = static_cast<float>(std::exp(-1.0 / std::max(1.0, engineRate * peakReleaseSeconds)));
    slowCoefficient = onePole(engineRate, slowEnvelopeSeconds);
    smoothingA = onePole(engineRate, smoothingSeconds);
    smoothingB = onePole(engineRate, smoothingBSeconds);
    closeSamples = samplesFor(engineRate, belowCloseSeconds);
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
    const float depth = std::isfinite(rawDepth) ? std::min(std::abs(rawDepth), maxDepthDb)
                                                : parameterDefault(presetPlace::depth);
    if (depth != depthCache)
    {
        depthCache = depth;
        fullDepthGain = std::exp(-depth * decibelsToNepers);
        lastPartialCut = -1.0f;
    }

    const float threshold = thresholdFor(rawThreshold);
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
