#include "metering/WaveformLanes.h"

#include <cmath>

namespace quill
{

void WaveformLanes::setWaveformMode(WaveformMode mode) noexcept
{
    int m = static_cast<int>(mode);
    if (m < 0 || m >= numWaveformModes)
        m = 0;
    const auto wanted = static_cast<std::uint64_t>(m);

    // The editor is the only writer, so the exchange fails only spuriously; the loop ends at once.
    std::uint64_t word = modeWord.load(std::memory_order_relaxed);
    while ((word & 7u) != wanted)
    {
        const std::uint64_t next = wanted | ((word + 8u) & ~std::uint64_t{7u});
        if (modeWord.compare_exchange_weak(word, next, std::memory_order_acq_rel, std::memory_order_relaxed))
            return;
    }
}

void WaveformLanes::resetWaveformCapture() noexcept
{
    const std::uint64_t before = sequence.load(std::memory_order_relaxed);
    sequence.store(before + 1, std::memory_order_relaxed);

    currentIndex = -1;
    currentCell = -1.0;
    activeThisBlock = false;
    for (WaveformCapture* buffer : {&input, &key, &output})
    {
        buffer->clearAccumulator();
        buffer->enabled = false;
        buffer->invalidate();
    }

    sequence.store(before + 2, std::memory_order_release);
}

void WaveformLanes::beginWaveformBlock(double phase, double phasePerSample, bool hasMain, bool hasKey,
                                       int positionEpoch) noexcept
{
    activeThisBlock = false;
    const std::uint64_t word = modeWord.load(std::memory_order_acquire);
    const int mode = static_cast<int>(word & 7u);
    if (word == lastModeWord && mode == 0)
        return;

    phaseStep = phasePerSample;
    positionStep = phaseStep * static_cast<double>(WaveformSnapshot::numPoints);
    samplesPerPoint = 1.0 / positionStep;

    const bool onCycle = phase >= 0.0 && phase < 1.0 && std::isfinite(positionStep) && positionStep > 0.0;
    const bool wantKey = onCycle && hasKey && waveformCapturesKey(mode);
    const bool wantProgram = onCycle && hasMain && waveformCapturesProgram(mode);
    const bool restart = word != lastModeWord || positionEpoch != lastEpoch;

    // A block with nothing to capture still has to run once after capturing, to retire the buffers.
    if (!wantKey && !wantProgram && !restart && !anyEnabled())
        return;

    seqAtBlockStart = sequence.load(std::memory_order_relaxed);
    // The words written after this (all release stores) carry the odd value along to any reader that sees
    // them.
    sequence.store(seqAtBlockStart + 1, std::memory_order_relaxed);
    activeThisBlock = true;

    if (restart)
    {
        lastEpoch = positionEpoch;
        lastPosition = -1.0;
        currentIndex = -1;
        currentCell = -1.0;
        lastModeWord = word;
        captureModeWord.store(word, std::memory_order_release);
    }

    const auto update = [restart](WaveformCapture& buffer, bool wanted)
    {
        if (restart || buffer.enabled != wanted)
        {
            buffer.enabled = wanted;
            buffer.clearAccumulator();
            buffer.invalidate();
        }
    };
    update(input, wantProgram);
    update(output, wantProgram);
    update(key, wantKey);

    blockStartPosition = phase * static_cast<double>(WaveformSnapshot::numPoints);
    blockSample = 0;
    // The block's first sample goes on filling the point of the previous block's last one when it lies on
    // the same point and the playhead has not gone back.
    const double startCell = std::floor(blockStartPosition);
    const bool samePoint = currentIndex >= 0 && static_cast<int>(startCell) == currentIndex &&
                           blockStartPosition >= lastPosition - 1.0e-6 && phaseStep < 1.0;
    currentCell = samePoint ? startCell : -1.0;
}

void WaveformLanes::commitPoint() noexcept
{
    if (currentIndex < 0)
        return;
    for (WaveformCapture* buffer : {&input, &key, &output})
        if (buffer->enabled)
            buffer->commit(currentIndex);
}

void WaveformLanes::endWaveformBlock() noexcept
{
    if (!activeThisBlock)
        return;
    // The point being filled is published too, so the lane reaches right up to the playhead.
    if (anyEnabled())
        commitPoint();
    sequence.store(seqAtBlockStart + 2, std::memory_order_release);
    activeThisBlock = false;
}

std::uint64_t WaveformLanes::readWaveforms(WaveformSnapshot& snapshot) const noexcept
{
    const std::uint64_t seq = sequence.load(std::memory_order_acquire);
    const std::uint64_t word = modeWord.load(std::memory_order_acquire);
    if (seq == 0 || (seq & 1u) != 0 || word != captureModeWord.load(std::memory_order_acquire))
    {
        snapshot.clear();
        return 0;
    }

    const int mode = static_cast<int>(word & 7u);
    auto& lanes = snapshot.lanes;
    if (waveformCapturesProgram(mode))
    {
        input.readInto(lanes[WaveformSnapshot::inputLane]);
        output.readInto(lanes[WaveformSnapshot::outputLane]);
        lanes[WaveformSnapshot::primaryLane] = waveformPrimaryIsInput(mode)
                                                   ? lanes[WaveformSnapshot::inputLane]
                                                   : lanes[WaveformSnapshot::outputLane];
    }
    else
    {
        snapshot.clearLane(WaveformSnapshot::primaryLane);
        snapshot.clearLane(WaveformSnapshot::inputLane);
        snapshot.clearLane(WaveformSnapshot::outputLane);
    }

    if (waveformCapturesKey(mode))
        key.readInto(lanes[WaveformSnapshot::keyLane]);
    else
        snapshot.clearLane(WaveformSnapshot::keyLane);

    // The point loads were acquire loads, so these two loads cannot be answered from before them.
    if (sequence.load(std::memory_order_relaxed) == seq && modeWord.load(std::memory_order_relaxed) == word)
        return seq;

    snapshot.clear();
    return 0;
}

// Out of line: the block process calls it once per chunk, and its loop would otherwise crowd the sample loops
// it is called from.
void WaveformLanes::accumulateWaveformChunk(const TapChunk& chunk) noexcept
{
    accumulateSamples(chunk.inL, chunk.inR, chunk.outL, chunk.outR, chunk.keyL, chunk.keyR, chunk.length,
                      chunk.hasInR, chunk.hasKeyL, chunk.hasKeyR);
}

} // namespace quill
