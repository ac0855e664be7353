#pragma once

#include "engine/CyclePositionSnapshot.h"

#include <atomic>
#include <cstdint>
#include <utility>

namespace quill
{

struct BlockTiming;

// Follows the host grid from block to block: remembers where the next block should start to notice jumps
// (loops, relocations, tempo or division changes), publishes the cycle position for the editor's playhead,
// and publishes the host tempo and time signature. Written by the audio thread only; the getters are for
// any other thread.
class CycleClock
{
public:
    CycleClock() noexcept;

    // Clears the memory of the previous block, publishes an invalid position and the default tempo and
    // time signature. The epoch keeps counting so that the editor sees the next position as a new one.
    void reset() noexcept;

    // The tempo, bars and time signature of this block.
    void publishTransport(const BlockTiming& timing) noexcept;

    // Publishes the cycle position when the block follows the grid in Sync mode in real time, or turns the
    // snapshot invalid once when it stops doing so. Returns the published cycle phase at the block start,
    // or -1 when nothing was published.
    double publishPosition(const BlockTiming& timing, bool syncMode, int numSamples, double hostSampleRate,
                           double nowMs) noexcept;

    CyclePositionSnapshot getCyclePosition() const noexcept { return snapshot.read(); }
    float getHostBpm() const noexcept { return hostBpm.load(std::memory_order_relaxed); }
    double getBeatsPerBar() const noexcept { return beatsPerBar.load(std::memory_order_relaxed); }
    std::pair<int, int> getTimeSignature() const noexcept;

    // The audio thread's own count of jumps.
    int getPositionEpoch() const noexcept { return static_cast<int>(positionEpoch); }

private:
    static std::uint64_t packTimeSignature(int numerator, int denominator) noexcept;

    CyclePositionPublisher snapshot;
    std::atomic<float> hostBpm{0.0f};
    std::atomic<double> beatsPerBar{4.0};
    std::atomic<std::uint64_t> timeSignature; // numerator in the high word, denominator in the low word

    bool havePrevious = false;
    double expectedPpq = 0.0;
    double previousCycleLength = 0.0;
    double previousBarOrigin = 0.0;
    std::uint32_t positionEpoch = 0; // wraps instead of overflowing
};

} // namespace quill
