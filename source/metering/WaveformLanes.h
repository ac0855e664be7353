#pragma once

#include "engine/BlockTaps.h"
#include "engine/VectorKernels.h"
#include "metering/WaveformCapture.h"
#include "metering/WaveformMode.h"
#include "metering/WaveformSnapshot.h"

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
    // Folds samples from .. to - 1 of the arrays given (null ones are left out) into the three accumulators
    // as Accumulator::fold does with finite values, the first array of a pair before the second.
    static void foldFiniteRun(WaveformCapture::Accumulator& in, const float* inA, const float* inB,
                              WaveformCapture::Accumulator& out, const float* outA, const float* outB,
                              WaveformCapture::Accumulator& key, const float* keyA, const float* keyB,
                              int from, int to) noexcept;

    bool anyEnabled() const noexcept { return input.enabled || output.enabled || key.enabled; }
    void commitPoint() noexcept;
    void accumulateSamples(const float* inL, const float* inR, const float* outL, const float* outR,
                           const float* keyL, const float* keyR, int numSamples, bool hasInR, bool hasKeyL,
                           bool hasKeyR) noexcept;

    WaveformCapture input, key, output;

    std::atomic<std::uint64_t> modeWord{0};
    std::atomic<std::uint64_t> sequence{0};
    std::atomic<std::uint64_t> captureModeWord{0}; // the mode word the capture was (re)started with

    // The audio thread's own state.
    double position = 0.0;     // in points, 0 <= position < 1024
    double positionStep = 0.0; // points per sample
    double phaseStep = 0.0;    // cycles per sample
    double lastPosition = -1.0;
    int currentIndex = -1; // the point being filled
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

inline void WaveformLanes::foldFiniteRun(WaveformCapture::Accumulator& in, const float* inA, const float* inB,
                                         WaveformCapture::Accumulator& out, const float* outA,
                                         const float* outB, WaveformCapture::Accumulator& key,
                                         const float* keyA, const float* keyB, int from, int to) noexcept
{
    WaveformCapture::Accumulator a = in, b = out, c = key;
    const auto fold = [](WaveformCapture::Accumulator& acc, float value)
    {
        acc.minimum = std::min(acc.minimum, value);
        acc.maximum = std::max(acc.maximum, value);
        acc.sum += static_cast<double>(value);
    };
    for (int j = from; j < to; ++j)
    {
        if (inA != nullptr)
            fold(a, inA[j]);
        if (inB != nullptr)
            fold(a, inB[j]);
        if (outA != nullptr)
            fold(b, outA[j]);
        if (outB != nullptr)
            fold(b, outB[j]);
        if (keyA != nullptr)
            fold(c, keyA[j]);
        if (keyB != nullptr)
            fold(c, keyB[j]);
    }
    const std::int64_t n = to - from;
    a.count += n * ((inA != nullptr ? 1 : 0) + (inB != nullptr ? 1 : 0));
    b.count += n * ((outA != nullptr ? 1 : 0) + (outB != nullptr ? 1 : 0));
    c.count += n * ((keyA != nullptr ? 1 : 0) + (keyB != nullptr ? 1 : 0));
    in = a;
    out = b;
    key = c;
}

// The playhead and the three points being filled stay in locals over the samples; they go back to the
// members only when a point is committed and at the end.
inline void WaveformLanes::accumulateSamples(const float* inL, const float* inR, const float* outL,
                                             const float* outR, const float* keyL, const float* keyR,
                                             int numSamples, bool hasInR, bool hasKeyL, bool hasKeyR) noexcept
{
    if (!activeThisBlock || !anyEnabled())
        return;

    constexpr double points = static_cast<double>(WaveformSnapshot::numPoints);
    const bool inputOn = input.enabled, outputOn = output.enabled, keyOn = key.enabled;
    const bool everySampleNewPoint = phaseStep >= 1.0;
    const double step = positionStep;
    double pos = position;
    double lastPos = lastPosition;
    int current = currentIndex;
    WaveformCapture::Accumulator in = input.accumulator, out = output.accumulator, k = key.accumulator;

    // The playhead of each sample in order; the samples that stay on one point are then folded in one run.
    for (int j = 0; j < numSamples;)
    {
        if (pos >= points)
        {
            const double cycles = pos / points;
            pos = (cycles - std::floor(cycles)) * points;
        }
        int index = static_cast<int>(pos);
        index =
            index < 0 ? 0 : (index >= WaveformSnapshot::numPoints ? WaveformSnapshot::numPoints - 1 : index);

        // A new point starts when the playhead enters the next one, jumps back, or skips whole points per
        // sample.
        if (index != current || lastPos > pos + 1.0e-6 || everySampleNewPoint)
        {
            input.accumulator = in;
            output.accumulator = out;
            key.accumulator = k;
            commitPoint();
            current = index;
            currentIndex = index;
            in = out = k = WaveformCapture::Accumulator{};
        }
        lastPos = pos;
        pos += step;

        // The following samples that the same tests keep on this point.
        int end = j + 1;
        while (end < numSamples && !everySampleNewPoint)
        {
            double next = pos;
            if (next >= points)
            {
                const double cycles = next / points;
                next = (cycles - std::floor(cycles)) * points;
            }
            pos = next;
            int nextIndex = static_cast<int>(next);
            nextIndex = nextIndex < 0
                            ? 0
                            : (nextIndex >= WaveformSnapshot::numPoints ? WaveformSnapshot::numPoints - 1
                                                                        : nextIndex);
            if (nextIndex != current || lastPos > next + 1.0e-6)
                break;
            lastPos = next;
            pos = next + step;
            ++end;
        }

        // A run whose samples are all finite folds without a test per sample, all lanes in one pass so that
        // their sums (chains from one sample to the next) run side by side.
        const int runLength = end - j;
        const auto finiteRun = [&](bool on, const float* values)
        { return !on || values == nullptr || vector::allFinite(values + j, runLength); };
        const bool finite = finiteRun(inputOn, inL) && finiteRun(inputOn && hasInR, inR) &&
                            finiteRun(outputOn, outL) && finiteRun(outputOn && hasInR, outR) &&
                            finiteRun(keyOn && hasKeyL, keyL) && finiteRun(keyOn && hasKeyR, keyR);
        if (finite)
        {
            foldFiniteRun(in, inputOn ? inL : nullptr, inputOn && hasInR ? inR : nullptr, out,
                          outputOn ? outL : nullptr, outputOn && hasInR ? outR : nullptr, k,
                          keyOn && hasKeyL ? keyL : nullptr, keyOn && hasKeyR ? keyR : nullptr, j, end);
            j = end;
        }
        for (; j < end; ++j)
        {
            if (inputOn)
            {
                in.fold(inL[j]);
                if (hasInR)
                    in.fold(inR[j]);
            }
            if (outputOn)
            {
                out.fold(outL[j]);
                if (hasInR)
                    out.fold(outR[j]);
            }
            if (keyOn)
            {
                if (hasKeyL)
                    k.fold(keyL[j]);
                if (hasKeyR)
                    k.fold(keyR[j]);
            }
        }
    }

    input.accumulator = in;
    output.accumulator = out;
    key.accumulator = k;
    position = pos;
    lastPosition = lastPos;
}

} // namespace quill
