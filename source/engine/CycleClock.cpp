/*
 * Publishes the host's tempo, signature and cycle position for readers outside the block process,
 * and detects when the position stops running on smoothly. Each published block predicts where the
 * next should start; a mismatch raises an epoch number that travels with the snapshot. The
 * transport values are separate relaxed atomics, so a reader may see them from different blocks.
 */
#include "engine/CycleClock.h"

#include "engine/BlockTiming.h"
#include "engine/EngineMath.h"

#include <cmath>

namespace quill
{

CycleClock::CycleClock() noexcept : timeSignature(packTimeSignature(4, 4)) {}

std::uint64_t CycleClock::packTimeSignature(int numerator, int denominator) noexcept
{
    // Both numbers share one word, so a reader never gets a mixed pair: 3/4 is 3 in the high half
    // and 4 in the low. The 32-bit casts stop a negative value from spreading into the other half.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(numerator)) << 32) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(denominator));
}

std::pair<int, int> CycleClock::getTimeSignature() const noexcept
{
    const std::uint64_t word = timeSignature.load(std::memory_order_relaxed);
    return {static_cast<int>(static_cast<std::uint32_t>(word >> 32)),
            static_cast<int>(static_cast<std::uint32_t>(word & 0xffffffffu))};
}

void CycleClock::reset() noexcept
{
    // The next published block counts as a jump. The epoch is not reset, so that block gets a new
    // number.
    havePrevious = false;
    expectedPpq = 0.0;
    previousCycleLength = 0.0;
    previousBarOrigin = 0.0;
    snapshot.writeInvalid();
    hostBpm.store(0.0f, std::memory_order_relaxed);
    beatsPerBar.store(4.0, std::memory_order_relaxed);
    timeSignature.store(packTimeSignature(4, 4), std::memory_order_relaxed);
}

void CycleClock::publishTransport(const BlockTiming& timing) noexcept
{
    hostBpm.store(static_cast<float>(timing.bpm), std::memory_order_relaxed);
    beatsPerBar.store(timing.beatsPerBar, std::memory_order_relaxed);
    timeSignature.store(packTimeSignature(timing.numerator, timing.denominator), std::memory_order_relaxed);
}

double CycleClock::publishPosition(const BlockTiming& timing, bool syncMode, int numSamples,
                                   double hostSampleRate, double nowMs) noexcept
{
    const bool publish = timing.synced && syncMode && !timing.offline && std::isfinite(timing.cycleSeconds) &&
                         timing.cycleSeconds > 0.0f;
    if (!publish)
    {
        // The invalid mark is written once, on leaving the published state, and not again for each
        // idle block.
        if (havePrevious)
        {
            havePrevious = false;
            snapshot.writeInvalid();
        }
        return -1.0;
    }

    // One millisecond of musical time: host positions are rarely more exact than that.
    const double tolerance = timing.bpm / 60000.0;
    // At 120 BPM the tolerance is 0.002 beats. A bar origin that moves by whole cycles is no jump:
    // from 4 to 8 with a 4-beat cycle the remainder is 0.
    const bool jumped =
        !havePrevious || std::abs(timing.ppq - expectedPpq) > tolerance ||
        timing.cycleLength != previousCycleLength ||
        (timing.barOrigin != previousBarOrigin &&
         std::abs(std::remainder(timing.barOrigin - previousBarOrigin, timing.cycleLength)) > tolerance);
    if (jumped)
        ++positionEpoch;

    // 480 samples at 120 BPM and 48000 Hz move the prediction on by 0.02 beats.
    expectedPpq = timing.ppq + static_cast<double>(numSamples) * timing.beatsPerSample;
    havePrevious = true;
    previousCycleLength = timing.cycleLength;
    previousBarOrigin = timing.barOrigin;

    // This is the grid's phase, without the sync offset: ppq 9, origin 8 and cycle 4 give 0.25.
    float phase = static_cast<float>(fractionalPart((timing.ppq - timing.barOrigin) / timing.cycleLength));
    if (phase >= 1.0f)
        phase = 0.0f; // a phase just below 1 rounds up in single precision; it is the start of the next cycle

    const float blockSeconds = static_cast<float>(static_cast<double>(numSamples) / hostSampleRate);
    snapshot.write(nowMs, phase, timing.cycleSeconds, blockSeconds, static_cast<int>(positionEpoch));
    return static_cast<double>(phase);
}

} // namespace quill
