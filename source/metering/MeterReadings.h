#pragma once

#include "engine/EngineTypes.h"

#include <atomic>
#include <cstdint>

namespace quill
{

// Meter values and flags of the last block. Written only by the audio thread, read by the editor
// without a lock: every field is one aligned word, so a reader sees the old or the new value.
class MeterReadings
{
public:
    // The 50 ms meter hold, in samples, for the given host rate (at least 1; 2205 for a rate that is not
    // usable).
    static int holdSamplesFor(double sampleRate) noexcept;

    void setHoldSamples(int samples) noexcept;

    // Everything back to silence; blockCount keeps counting.
    void reset() noexcept;

    // A bypassed block, and the first block after a Sync/Kick change, publish their own reduction.
    void clearReductionHold() noexcept;

    // End of every block, in this order: key level, flags, input, output, reduction, counters. A block
    // without samples publishes nothing.
    void publish(const BlockResults& block, int numSamples) noexcept;

    float getKeyLevel() const noexcept { return keyLevel.load(std::memory_order_relaxed); }
    float getInputPeak() const noexcept { return inputPeak.load(std::memory_order_relaxed); }
    float getOutputPeak() const noexcept { return outputPeak.load(std::memory_order_relaxed); }
    float getReductionDb() const noexcept { return reductionDb.load(std::memory_order_relaxed); }
    float getReductionPeakDb() const noexcept { return reductionPeakDb.load(std::memory_order_relaxed); }
    bool isKeyBusActive() const noexcept { return keyBusActive.load(std::memory_order_relaxed); }
    bool isCurvePlaying() const noexcept { return curvePlaying.load(std::memory_order_relaxed); }
    bool isFollowGateOpen() const noexcept { return followGateOpen.load(std::memory_order_relaxed); }
    bool isDuckingNow() const noexcept { return duckingNow.load(std::memory_order_relaxed); }
    bool isHostBypassed() const noexcept { return hostBypassed.load(std::memory_order_relaxed); }
    void setHostBypassed(bool b) noexcept { hostBypassed.store(b, std::memory_order_relaxed); }
    std::int32_t getHitCount() const noexcept { return hitCount.load(std::memory_order_acquire); }
    std::int32_t getBlockCount() const noexcept { return blockCount.load(std::memory_order_acquire); }

    // The reduction shown for a linear gain, in dB within [0, 100]; a gain of 0 or less reads 100. A gain
    // that is not a number gives NaN, which the publication skips.
    static float reductionFromGain(float gain) noexcept;

private:
    struct Held
    {
        float value = 0.0f;
        std::int64_t countdown = 0;
    };

    float hold(Held& h, float newValue, int numSamples) const noexcept;

    int holdSamples = 2205;
    Held keyHeld, inputHeld, outputHeld, reductionHeld;

    std::atomic<float> keyLevel{0.0f}, inputPeak{0.0f}, outputPeak{0.0f};
    std::atomic<float> reductionDb{0.0f}, reductionPeakDb{0.0f};
    std::atomic<bool> keyBusActive{false}, curvePlaying{false}, followGateOpen{false};
    std::atomic<bool> duckingNow{false}, hostBypassed{false};
    std::atomic<std::int32_t> hitCount{0}, blockCount{0};
};

} // namespace quill
