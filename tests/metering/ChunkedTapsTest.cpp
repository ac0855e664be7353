// The block process hands the scope and the waveform lanes a chunk of samples at a time. A chunk must leave
// exactly what the same samples leave when written one by one, wherever the chunk boundaries fall relative to
// the scope's frames and bins and the lanes' points.

#include "engine/BlockTaps.h"
#include "metering/ScopeHistory.h"
#include "metering/WaveformLanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace quill
{
namespace
{

// Varied material: noise, a kick on every 1000th sample, the odd non-finite sample and signed zeros.
struct Material
{
    // A fixed seed, so each new Material repeats the same sequence and a failure can be
    // reproduced.
    std::uint32_t state = 0x2468aceu;

    float noise() noexcept
    {
        // The 32 bits are read as a signed number and scaled by 2^-31, giving values from -1 to 1;
        // a state of 0x40000000 gives 0.5.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<std::int32_t>(state)) * (1.0f / 2147483648.0f);
    }

    // Special samples are placed by their position in the whole stream, start + j, not by their
    // place in the chunk, so they drift across chunk boundaries. The caller must keep length
    // within the chunk's arrays; the longest used here is 128.
    void fill(TapChunk& c, int start, int length, bool scope, bool waveform, bool levels) noexcept
    {
        c.length = length;
        c.scope = scope;
        c.waveform = waveform;
        c.levelsEnabled = levels;
        c.hasInR = true;
        c.hasKeyL = true;
        c.hasKeyR = true;
        c.hitValue = 0.5f;
        for (int j = 0; j < length; ++j)
        {
            const int n = start + j;
            c.inL[j] = n % 977 == 3 ? std::numeric_limits<float>::quiet_NaN() : noise();
            c.inR[j] = n % 613 == 0 ? -0.0f : noise();
            // Ordinary gains lie between 0.5 and 1. The outputs below are products of input and
            // gain, so a NaN input or an infinite gain reaches them as well.
            c.gain[j] =
                n % 1531 == 9 ? std::numeric_limits<float>::infinity() : 0.5f + 0.5f * std::abs(noise());
            c.outL[j] = c.inL[j] * c.gain[j];
            c.outR[j] = n % 701 == 0 ? 0.0f : c.inR[j] * c.gain[j];
            c.keyL[j] = n % 1303 == 7 ? -std::numeric_limits<float>::infinity() : noise();
            c.keyR[j] = 0.7f * noise();
            c.keyEnvelope[j] = std::abs(noise());
            // Hits at 11 and 300 of each thousand are close enough to land in one frame of 400
            // samples, so frames with more than one hit occur.
            c.hit[j] = n % 1000 == 11 || n % 1000 == 300;
            // Open for 250 samples, then closed for 250, so the gate also changes inside a frame.
            c.gateOpen[j] = (n / 250) % 2 == 0;
        }
    }
};

// Chunk lengths that fall everywhere relative to frames (400 or 367/368 samples), bins and points.
const std::vector<int> chunkLengths = {1, 7, 128, 50, 3, 127, 64, 2, 99, 128, 45};

// The raw bits let equal NaNs match and keep -0 apart from +0, neither of which == on floats would
// do.
std::uint32_t bits(float x) noexcept
{
    std::uint32_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

::testing::AssertionResult sameFrames(const ScopeWindow& a, const ScopeWindow& b)
{
    // Stops at the first frame that differs and names it. The flags and counts are compared with
    // ==, the floats through bits(), for the frame itself and then for each of its bins.
    for (int k = 0; k < ScopeWindow::numFrames; ++k)
    {
        const ScopeFrameView& x = a[k];
        const ScopeFrameView& y = b[k];
        const float fx[] = {x.keyPeak, x.reductionDb, x.hitValue,  x.inputMin,  x.inputMax,
                            x.keyMin,  x.keyMax,      x.outputMin, x.outputMax, x.hitPosition};
        const float fy[] = {y.keyPeak, y.reductionDb, y.hitValue,  y.inputMin,  y.inputMax,
                            y.keyMin,  y.keyMax,      y.outputMin, y.outputMax, y.hitPosition};
        bool same = x.hit == y.hit && x.valid == y.valid && x.gateOpen == y.gateOpen &&
                    x.levelsValid == y.levelsValid;
        for (size_t i = 0; i < std::size(fx); ++i)
            same = same && bits(fx[i]) == bits(fy[i]);
        for (size_t i = 0; i < x.bins.size(); ++i)
        {
            const ScopeBinView& p = x.bins[i];
            const ScopeBinView& q = y.bins[i];
            same = same && p.count == q.count && p.binValid == q.binValid && p.gainValid == q.gainValid &&
                   bits(p.inputMin) == bits(q.inputMin) && bits(p.inputMax) == bits(q.inputMax) &&
                   bits(p.outputMin) == bits(q.outputMin) && bits(p.outputMax) == bits(q.outputMax) &&
                   bits(p.keyMin) == bits(q.keyMin) && bits(p.keyMax) == bits(q.keyMax) &&
                   bits(p.minGain) == bits(q.minGain);
        }
        if (!same)
            return ::testing::AssertionFailure() << "frame " << k << " of the window differs";
    }
    return ::testing::AssertionSuccess();
}

// The reference path. hitValue and levelsEnabled belong to the whole chunk, so they are repeated
// for each sample.
void writeOneByOne(ScopeHistory& scope, const TapChunk& c)
{
    for (int j = 0; j < c.length; ++j)
        scope.writeScopeSample(c.keyEnvelope[j], c.gain[j], c.hit[j], c.gateOpen[j], c.hitValue,
                               c.levelsEnabled, c.inL[j], c.inR[j], c.keyL[j], c.keyR[j], c.outL[j],
                               c.outR[j]);
}

// The parameter is the sample rate, which decides the frame length.
class ChunkedScope : public ::testing::TestWithParam<double>
{
};

TEST_P(ChunkedScope, ChunksLeaveTheFramesThatSingleSamplesLeave)
{
    auto single = std::make_unique<ScopeHistory>();
    auto chunked = std::make_unique<ScopeHistory>();
    for (ScopeHistory* scope : {single.get(), chunked.get()})
    {
        // Both recorders get the same threshold and are then reset, so their frames begin at the
        // same sample.
        scope->setFrameThreshold(ScopeHistory::frameThresholdFor(GetParam()));
        scope->resetScopeHistory();
    }

    Material material;
    auto chunk = std::make_unique<TapChunk>();
    int start = 0;
    for (int n = 0; start < 60000; ++n)
    {
        // The list of lengths repeats every 654 samples, which is not a multiple of the frame
        // length, so the boundaries keep moving through the frames.
        const int length = chunkLengths[static_cast<size_t>(n) % chunkLengths.size()];
        // Judged by the chunk's first sample, because the flag holds for a whole chunk: on for
        // starts up to 5999, off from 6000 to 8999, then on again.
        const bool levels = (start / 3000) % 3 != 2; // the levels switch flips now and then
        material.fill(*chunk, start, length, true, false, levels);
        writeOneByOne(*single, *chunk);
        chunked->writeScopeChunk(*chunk);
        start += length;
    }

    // The windows are worth comparing only if both recorders have reached the same frame.
    ASSERT_EQ(single->latestFrameSeq(), chunked->latestFrameSeq());
    ASSERT_GE(single->latestFrameSeq(), 240u);
    auto a = std::make_unique<ScopeWindow>();
    auto b = std::make_unique<ScopeWindow>();
    single->readScopeFrames(*a, 0, false);
    chunked->readScopeFrames(*b, 0, false);
    EXPECT_TRUE(sameFrames(*a, *b));
    EXPECT_TRUE((*a)[239].valid);
}

// 48000 Hz gives whole frames of 400 samples, while 44100 Hz gives 367.5 on average, so the length
// alternates. At the same 120 frames a second, 8000 Hz would leave about 67, and a chunk of 128
// then reaches across a frame boundary.
INSTANTIATE_TEST_SUITE_P(Rates, ChunkedScope, ::testing::Values(48000.0, 44100.0, 8000.0));

::testing::AssertionResult sameLanes(const WaveformSnapshot& a, const WaveformSnapshot& b)
{
    for (size_t lane = 0; lane < a.lanes.size(); ++lane)
        for (size_t i = 0; i < a.lanes[lane].size(); ++i)
        {
            const WaveformPoint& p = a.lanes[lane][i];
            const WaveformPoint& q = b.lanes[lane][i];
            if (p.valid != q.valid || bits(p.minimum) != bits(q.minimum) ||
                bits(p.maximum) != bits(q.maximum) || bits(p.mean) != bits(q.mean))
                return ::testing::AssertionFailure() << "lane " << lane << ", point " << i << " differs";
        }
    return ::testing::AssertionSuccess();
}

// Points of about three samples, of about a hundred, and a playhead that skips points at every sample.
class ChunkedLanes : public ::testing::TestWithParam<double>
{
};

TEST_P(ChunkedLanes, ChunksLeaveThePointsThatSingleSamplesLeave)
{
    const double phasePerSample = GetParam();
    auto single = std::make_unique<WaveformLanes>();
    auto chunked = std::make_unique<WaveformLanes>();
    // The same two recorders go through all three modes, so whatever a change of mode keeps or
    // clears must also be the same for both. The material and the playhead start afresh each time.
    for (int mode : {3, 5, 2})
    {
        single->setWaveformMode(static_cast<WaveformMode>(mode));
        chunked->setWaveformMode(static_cast<WaveformMode>(mode));

        Material material;
        auto chunk = std::make_unique<TapChunk>();
        double phase = 0.25;
        int start = 0;
        for (int block = 0; block < 40; ++block)
        {
            const int blockLength = 700;
            single->beginWaveformBlock(phase, phasePerSample, true, true, 1);
            chunked->beginWaveformBlock(phase, phasePerSample, true, true, 1);
            // If neither were recording, both would stay empty and the comparison at the end would
            // prove nothing.
            ASSERT_TRUE(single->isRecording());
            ASSERT_TRUE(chunked->isRecording());
            // Starting the list at a different length in each block shifts the chunk boundaries.
            // Block 0 takes all eleven lengths (654 samples), then 1 and 7, and the next 128 is
            // cut to the 38 that remain of 700.
            for (int done = 0, n = block; done < blockLength; ++n)
            {
                const int length =
                    std::min(blockLength - done, chunkLengths[static_cast<size_t>(n) % chunkLengths.size()]);
                material.fill(*chunk, start, length, false, true, false);
                // Set after fill(), which turns both flags on. Blocks 4, 9, 14 and so on have no
                // right input, blocks 6, 13, 20 and so on no right key, and block 34 has neither.
                chunk->hasInR = block % 5 != 4;
                chunk->hasKeyR = block % 7 != 6;
                for (int j = 0; j < length; ++j)
                    single->accumulateWaveformSample(chunk->inL[j], chunk->inR[j], chunk->hasInR,
                                                     chunk->outL[j], chunk->outR[j], chunk->keyL[j],
                                                     chunk->keyR[j], chunk->hasKeyL, chunk->hasKeyR);
                chunked->accumulateWaveformChunk(*chunk);
                done += length;
                start += length;
            }
            single->endWaveformBlock();
            chunked->endWaveformBlock();
            phase = phase + blockLength * phasePerSample;
            // Keeps the fractional part, so the phase stays within the cycle. With 2.5 points per
            // sample a block advances 700 * 2.5 / 1024, about 1.709 cycles: from 0.25 to 1.959,
            // which becomes 0.959.
            phase -= std::floor(phase);
            if (block == 20)
                phase = 0.5; // the host jumps back
        }

        auto a = std::make_unique<WaveformSnapshot>();
        auto b = std::make_unique<WaveformSnapshot>();
        // A result other than 0 is required from both before comparing, since two snapshots that
        // were never filled would match as well.
        ASSERT_NE(single->readWaveforms(*a), 0u);
        ASSERT_NE(chunked->readWaveforms(*b), 0u);
        EXPECT_TRUE(sameLanes(*a, *b)) << "mode " << mode;
    }
}

// Each value is a phase step per sample, with 1/1024 of the cycle for a point: a third of a point,
// a 97th of a point, and two and a half points.
INSTANTIATE_TEST_SUITE_P(PointLengths, ChunkedLanes,
                         ::testing::Values(1.0 / 1024.0 / 3.0, 1.0 / 1024.0 / 97.0, 1.0 / 1024.0 * 2.5));

} // namespace
} // namespace quill
