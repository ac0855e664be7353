#pragma once

#include "engine/BlockTaps.h"
#include "engine/VectorKernels.h"
#include "metering/WaveformCapture.h"
#include "metering/WaveformMode.h"
#include "metering/WaveformSnapshot.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

namespace quill
{

// The Sync waveform lanes: the input, key and output of every 1/1024 of the ducking cycle, captured on the
// audio thread in step with the playhead and read by the editor without a lock.
//
// Hand-over: the audio thread makes waveformSeq odd for the duration of every block that writes points and
// even again at its end; the editor brackets its copy with that counter and with the mode word, and throws
// away any copy that overlapped a block or a change of choice. Each point also carries its buffer's tag,
// so points invalidated by a restart read as empty.
class WaveformLanes
{
public:
    WaveformLanes() noexcept = default;
    WaveformLanes(const WaveformLanes&) = delete;
    WaveformLanes& operator=(const WaveformLanes&) = delete;

    // Editor ---------------------------------------------------------------------------------------------

    // Sets the lane choice; each change also advances the counter in the bits above the mode, so a
    // reader can tell "changed and changed back" from "unchanged". Values outside the choices mean off.
    void setWaveformMode(WaveformMode mode) noexcept;
    std::uint64_t waveformModeWord() const noexcept { return modeWord.load(std::memory_order_acquire); }

    // 0 until the first block has written, odd while a block writes, even otherwise.
    std::uint64_t waveformSeq() const noexcept { return sequence.load(std::memory_order_acquire); }

    // Fills the snapshot with the lanes of the current choice. Returns the sequence it read, or 0 after
    // clearing the snapshot when no consistent copy could be made.
    std::uint64_t readWaveforms(WaveformSnapshot& snapshot) const noexcept;

    // Audio thread (or the thread that prepares/resets the processor while no block runs) -----------------

    // Invalidates every point and forgets the point being filled. The last mode and epoch are kept, so the
    // next block refills the buffers without restarting the capture.
    void resetWaveformCapture() noexcept;

    // Opens a block: phase is the ducking cycle's phase at the block start (-1 when the clock does not
    // follow the host), phasePerSample its increment, positionEpoch the host-jump count of the cycle clock.
    void beginWaveformBlock(double phase, double phasePerSample, bool hasMain, bool hasKey,
                            int positionEpoch) noexcept;

    // True when this block's samples are to be handed to accumulateWaveformSample.
    bool isRecording() const noexcept { return activeThisBlock && anyEnabled(); }

    void accumulateWaveformSample(float inL, float inR, bool hasInR, float outL, float outR, float keyL,
                                  float keyR, bool hasKeyL, bool hasKeyR) noexcept;
    // accumulateWaveformSample for every sample of a chunk, in order.
    void accumulateWaveformChunk(const TapChunk& chunk) noexcept;

    void endWaveformBlock() noexcept;

private:
    bool anyEnabled() const noexcept { return input.enabled || output.enabled || key.enabled; }
    void commitPoint() noexcept;
    // The playhead of sample n of the block, in points from the start of the cycle the block started in.
    double unwrappedPosition(std::int64_t n) const noexcept
    {
        return blockStartPosition + static_cast<double>(n) * positionStep;
    }
    void accumulateSamples(const float* inL, const float* inR, const float* outL, const float* outR,
                           const float* keyL, const float* keyR, int numSamples, bool hasInR, bool hasKeyL,
                           bool hasKeyR) noexcept;

    WaveformCapture input, key, output;

    std::atomic<std::uint64_t> modeWord{0};
    std::atomic<std::uint64_t> sequence{0};
    std::atomic<std::uint64_t> captureModeWord{0}; // the mode word the capture was (re)started with

    // The audio thread's own state.
    double blockStartPosition = 0.0; // in points, 0 <= position < 1024
    double positionStep = 0.0;       // points per sample
    double phaseStep = 0.0;          // cycles per sample
    double samplesPerPoint = 0.0;
    std::int64_t blockSample = 0; // samples of this block already taken
    // The point being filled: its index, and the whole points from the block's start position to it (the
    // unwrapped position's integer part; -1 when the block has yet to decide whether it goes on filling it).
    int currentIndex = -1;
    double currentCell = -1.0;
    double lastPosition = -1.0; // the wrapped position of the last sample taken
    std::uint64_t lastModeWord = 0;
    int lastEpoch = 0;
    bool activeThisBlock = false;
    std::uint64_t seqAtBlockStart = 0;
};

inline void WaveformLanes::accumulateWaveformSample(float inL, float inR, bool hasInR, float outL, float outR,
                                                    float keyL, float keyR, bool hasKeyL,
                                                    bool hasKeyR) noexcept
{
    const float sample[6] = {inL, inR, outL, outR, keyL, keyR};
    accumulateSamples(&sample[0], &sample[1], &sample[2], &sample[3], &sample[4], &sample[5], 1, hasInR,
                      hasKeyL, hasKeyR);
}

// Each sample's point follows from its position (the block's start position plus its sample count times the
// step, so that it does not depend on how the block is cut into chunks); the samples that stay on one point
// are found at once and folded in one pass per lane. A point ends when the playhead enters the next one,
// wraps round to the cycle start or skips whole points per sample.
inline void WaveformLanes::accumulateSamples(const float* inL, const float* inR, const float* outL,
                                             const float* outR, const float* keyL, const float* keyR,
                                             int numSamples, bool hasInR, bool hasKeyL, bool hasKeyR) noexcept
{
    if (!activeThisBlock || !anyEnabled() || numSamples <= 0)
        return;

    constexpr double points = static_cast<double>(WaveformSnapshot::numPoints);
    const bool everySampleNewPoint = phaseStep >= 1.0;
    // The lanes in the order of the capture buffers below: input, output, key.
    const vector::RangeArrays arrays = {
        input.enabled ? inL : nullptr,           input.enabled && hasInR ? inR : nullptr,
        output.enabled ? outL : nullptr,         output.enabled && hasInR ? outR : nullptr,
        key.enabled && hasKeyL ? keyL : nullptr, key.enabled && hasKeyR ? keyR : nullptr};
    WaveformCapture* const buffers[3] = {&input, &output, &key};

    for (int j = 0; j < numSamples;)
    {
        const std::int64_t n = blockSample + j;
        const double position = unwrappedPosition(n);
        const double cell = std::floor(position);
        if (cell != currentCell || everySampleNewPoint)
        {
            commitPoint();
            for (WaveformCapture* buffer : {&input, &key, &output})
                buffer->clearAccumulator();
            currentCell = cell;
            const double wrapped = cell - points * std::floor(cell / points);
            currentIndex = std::clamp(static_cast<int>(wrapped), 0, WaveformSnapshot::numPoints - 1);
        }

        // The run: the samples before the first one whose position reaches the next point, at most to the end
        // of these samples. The estimate is right but for rounding: stepping back makes it exact, and a run
        // that ends short only leaves the rest of the point to the next one.
        int end = j + 1;
        if (!everySampleNewPoint)
        {
            const double next = cell + 1.0;
            const double ahead = std::ceil((next - position) * samplesPerPoint);
            end = ahead >= static_cast<double>(numSamples - j) ? numSamples
                                                               : j + std::max(1, static_cast<int>(ahead));
            while (end > j + 1 && unwrappedPosition(blockSample + end - 1) >= next)
                --end;
        }
        const int length = end - j;

        vector::RunRange ranges[3];
        if (vector::finiteRangesSum(arrays, j, length, ranges))
        {
            for (int k = 0; k < 3; ++k)
            {
                const int values =
                    (arrays[2 * k] != nullptr ? 1 : 0) + (arrays[2 * k + 1] != nullptr ? 1 : 0);
                if (values > 0)
                    buffers[k]->accumulator.take(ranges[k], static_cast<std::int64_t>(length) * values);
            }
        }
        else
        {
            // A sample that is not finite (the engine never hands one over) is left out: the run is folded
            // one sample at a time.
            for (int k = 0; k < 3; ++k)
                for (const float* values : {arrays[2 * k], arrays[2 * k + 1]})
                    if (values != nullptr)
                        for (int s = j; s < end; ++s)
                            buffers[k]->fold(values[s]);
        }
        j = end;
    }

    blockSample += numSamples;
    const double last = unwrappedPosition(blockSample - 1);
    lastPosition = last - points * std::floor(last / points);
}

} // namespace quill
