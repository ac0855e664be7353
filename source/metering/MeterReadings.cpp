#include "metering/MeterReadings.h"

#include <algorithm>
#include <cmath>

namespace quill
{

int MeterReadings::holdSamplesFor(double sampleRate) noexcept
{
    if (!std::isfinite(sampleRate))
        return 2205;
    // Clamped before the conversion so that an absurd rate cannot overflow the int.
    const double samples = std::round(std::clamp(sampleRate * 0.05, 0.0, 1.0e8));
    return std::max(1, static_cast<int>(samples));
}

void MeterReadings::setHoldSamples(int samples) noexcept
{
    holdSamples = std::max(1, samples);
}

void MeterReadings::reset() noexcept
{
    keyHeld = inputHeld = outputHeld = reductionHeld = Held{};
    for (auto* a : {&keyLevel, &inputPeak, &outputPeak, &reductionDb, &reductionPeakDb})
        a->store(0.0f, std::memory_order_relaxed);
    for (auto* b : {&keyBusActive, &curvePlaying, &followGateOpen, &duckingNow, &hostBypassed})
        b->store(false, std::memory_order_relaxed);
    hitCount.store(0, std::memory_order_release);
}

void MeterReadings::clearReductionHold() noexcept
{
    reductionHeld = Held{};
}

float MeterReadings::reductionFromGain(float gain) noexcept
{
    if (std::isnan(gain))
        return gain;
    if (gain <= 0.0f)
        return 100.0f;
    // The engine never boosts; a gain above unity (or infinite) would read as negative reduction.
    return std::clamp(-20.0f * std::log10(gain), 0.0f, 100.0f);
}

float MeterReadings::hold(Held& h, float newValue, int numSamples) const noexcept
{
    h.countdown -= numSamples;
    if (newValue >= h.value || h.countdown < 1)
    {
        h.value = newValue;
        h.countdown = holdSamples;
    }
    return h.value;
}

void MeterReadings::publish(const BlockResults& block, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    const auto finiteOrZero = [](float v) { return std::isfinite(v) ? v : 0.0f; };

    keyLevel.store(hold(keyHeld, finiteOrZero(block.keyEnvelopeMax), numSamples), std::memory_order_relaxed);

    followGateOpen.store(block.followGateOpen, std::memory_order_relaxed);
    curvePlaying.store(block.curvePlaying, std::memory_order_relaxed);
    duckingNow.store(block.duckingNow, std::memory_order_relaxed);
    keyBusActive.store(block.keyBusActive, std::memory_order_relaxed);

    inputPeak.store(hold(inputHeld, finiteOrZero(block.inputPeak), numSamples), std::memory_order_relaxed);

    if (block.hostBypassed && block.bypassMix <= 0.0f)
    {
        // Fully bypassed: what leaves is what came in, so the output meter repeats the input's.
        outputHeld = inputHeld;
        outputPeak.store(outputHeld.value, std::memory_order_relaxed);
    }
    else
    {
        outputPeak.store(hold(outputHeld, finiteOrZero(block.outputPeak), numSamples),
                         std::memory_order_relaxed);
    }

    const float lastReduction = reductionFromGain(block.lastGain);
    reductionDb.store(std::isfinite(lastReduction) ? lastReduction : 0.0f, std::memory_order_relaxed);
    const float peakReduction = reductionFromGain(block.minGain);
    if (std::isfinite(peakReduction))
        reductionPeakDb.store(hold(reductionHeld, peakReduction, numSamples), std::memory_order_relaxed);

    if (block.hits != 0)
        hitCount.fetch_add(block.hits, std::memory_order_acq_rel);
    hostBypassed.store(block.hostBypassed, std::memory_order_relaxed);
    blockCount.fetch_add(1, std::memory_order_acq_rel);
}

} // namespace quill
