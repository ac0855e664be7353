#include "metering/ScopeHistory.h"

#include "engine/VectorKernels.h"

#include <cstring>
#include <limits>

#include "metering/MeterReadings.h"
#include "metering/TaggedWord.h"

namespace quill
{

namespace
{
float finiteWordValue(std::uint64_t word, bool& ok) noexcept
{
    const float value = wordFloat(word);
    ok = std::isfinite(value);
    return value;
}
} // namespace

ScopeHistory::ScopeHistory() : frames(new ScopeFrame[ringFrames])
{
    for (int f = 0; f < ringFrames; ++f)
        for (auto& word : frames[f].words)
            word.store(0, std::memory_order_relaxed);
}

int ScopeHistory::frameThresholdFor(double sampleRate) noexcept
{
    if (!std::isfinite(sampleRate))
        return 44100;
    // The clock is an int that overshoots the threshold by up to 119; keep well clear of overflow.
    const double rounded = std::round(std::clamp(sampleRate, 0.0, 1.0e9));
    return std::max(framesPerSecond, static_cast<int>(rounded));
}

void ScopeHistory::clearFrameAccumulators() noexcept
{
    bins.fill(FrameBin{});
    keyPeak = 0.0f;
    smallestGain = 1.0f;
    hitSeen = false;
    firstHitValue = 0.0f;
    inputMin = inputMax = keyMin = keyMax = 0.0f;
    levelsValid = true;
    hitPosition = -1.0f;
    sampleInFrame = 0;
}

void ScopeHistory::startFrame() noexcept
{
    bins.fill(FrameBin{});
    hitPosition = -1.0f;
    sampleInFrame = 0;
    // Whole samples until the clock reaches the threshold: frames carry the remainder, so at 44.1 kHz they
    // alternate between 368 and 367 samples and still make exactly 120 per second.
    frameLength = std::max(1, (frameThreshold - frameClock + framesPerSecond - 1) / framesPerSecond);
    binIndex = 0;
    nextBinStart = binStart(1);
}

void ScopeHistory::resetScopeHistory() noexcept
{
    frameSeq += ringFrames;
    latestSeq.store(frameSeq, std::memory_order_release);
    frameClock = 0;
    clearFrameAccumulators();
}

void ScopeHistory::completeFrame(bool gateOpen) noexcept
{
    ++frameSeq;
    frameClock -= frameThreshold;
    const std::uint64_t seq = frameSeq;
    const std::uint32_t tag = ScopeFrame::tagFor(seq);
    auto& words = frames[seq % ringFrames].words;
    const auto put = [&words, tag](int index, float value)
    { words[static_cast<std::size_t>(index)].store(packTaggedFloat(tag, value), std::memory_order_release); };
    const float nan = floatFromBits(quietNaNBits);

    put(ScopeFrame::inputMinWord, levelsValid ? inputMin : nan);
    put(ScopeFrame::inputMaxWord, levelsValid ? inputMax : nan);
    put(ScopeFrame::keyMinWord, levelsValid ? keyMin : nan);
    put(ScopeFrame::keyMaxWord, levelsValid ? keyMax : nan);
    put(ScopeFrame::hitPositionWord, hitPosition);

    float outputMin = 0.0f;
    float outputMax = 0.0f;
    bool outputAvailable = levelsValid;
    for (int b = 0; b < ScopeFrame::numBins; ++b)
    {
        const FrameBin& bin = bins[static_cast<std::size_t>(b)];
        put(ScopeFrame::binWord(b, ScopeFrame::binInputMin), bin.valid ? bin.inputMin : nan);
        put(ScopeFrame::binWord(b, ScopeFrame::binInputMax), bin.valid ? bin.inputMax : nan);
        put(ScopeFrame::binWord(b, ScopeFrame::binOutputMin), bin.valid ? bin.outputMin : nan);
        put(ScopeFrame::binWord(b, ScopeFrame::binOutputMax), bin.valid ? bin.outputMax : nan);
        put(ScopeFrame::binWord(b, ScopeFrame::binKeyMin), bin.valid ? bin.keyMin : nan);
        put(ScopeFrame::binWord(b, ScopeFrame::binKeyMax), bin.valid ? bin.keyMax : nan);
        put(ScopeFrame::binWord(b, ScopeFrame::binCount), static_cast<float>(bin.count));
        put(ScopeFrame::binWord(b, ScopeFrame::binMinGain), bin.gainValid ? bin.minGain : nan);
        if (bin.valid)
        {
            outputMin = std::min(outputMin, bin.outputMin);
            outputMax = std::max(outputMax, bin.outputMax);
        }
        else if (bin.count != 0)
        {
            outputAvailable = false;
        }
    }
    put(ScopeFrame::outputMinWord, outputAvailable ? outputMin : nan);
    put(ScopeFrame::outputMaxWord, outputAvailable ? outputMax : nan);

    put(ScopeFrame::hitValueWord, firstHitValue);
    put(ScopeFrame::keyPeakWord, keyPeak);
    // The header word goes last: it carries the flags and completes the frame for a reader.
    const std::uint32_t flaggedTag =
        tag | (gateOpen ? ScopeFrame::gateOpenBit : 0u) | (hitSeen ? ScopeFrame::hitBit : 0u);
    const float reduction = MeterReadings::reductionFromGain(smallestGain);
    words[ScopeFrame::reductionWord].store(
        packTaggedFloat(flaggedTag, std::isnan(reduction) ? 0.0f : reduction), std::memory_order_release);

    latestSeq.store(seq, std::memory_order_release);
    clearFrameAccumulators();
}

std::uint64_t ScopeHistory::readScopeFrames(ScopeWindow& window, std::uint64_t endSeq,
                                            bool endGiven) const noexcept
{
    const std::uint64_t latest = latestSeq.load(std::memory_order_acquire);
    const std::uint64_t end = endGiven ? endSeq : latest;
    constexpr int numFrames = ScopeWindow::numFrames;

    for (int k = 0; k < numFrames; ++k)
    {
        ScopeFrameView& out = window[k];
        out = ScopeFrameView{};
        const std::uint64_t back = static_cast<std::uint64_t>(numFrames - 1 - k);
        if (end < back + 1) // frame numbers start at 1
            continue;
        const std::uint64_t f = end - back;
        if (f > latest || latest - f >= static_cast<std::uint64_t>(ringFrames))
            continue;

        const std::uint32_t t = ScopeFrame::tagFor(f);
        const auto& words = frames[f % ringFrames].words;
        std::array<std::uint64_t, ScopeFrame::numWords> w;
        for (std::size_t i = 0; i < w.size(); ++i)
            w[i] = words[i].load(std::memory_order_acquire);
        const auto carries = [&w, t](int index) { return wordTag(w[static_cast<std::size_t>(index)]) == t; };
        const auto value = [&w](int index) { return wordFloat(w[static_cast<std::size_t>(index)]); };

        const std::uint32_t header = wordTag(w[ScopeFrame::reductionWord]);
        if (carries(ScopeFrame::keyPeakWord) && carries(ScopeFrame::hitValueWord) &&
            (header & ScopeFrame::tagMask) == t)
        {
            out.keyPeak = value(ScopeFrame::keyPeakWord);
            out.reductionDb = value(ScopeFrame::reductionWord);
            out.gateOpen = (header & ScopeFrame::gateOpenBit) != 0;
            out.hit = (header & ScopeFrame::hitBit) != 0;
            out.valid = true;
            out.hitValue = value(ScopeFrame::hitValueWord);
        }

        {
            bool allOk = true;
            float levels[4];
            for (int i = 0; i < 4; ++i)
            {
                bool ok = false;
                levels[i] = finiteWordValue(w[static_cast<std::size_t>(ScopeFrame::inputMinWord + i)], ok);
                allOk = allOk && ok && carries(ScopeFrame::inputMinWord + i);
            }
            if (allOk)
            {
                out.inputMin = levels[0];
                out.inputMax = levels[1];
                out.keyMin = levels[2];
                out.keyMax = levels[3];
                out.levelsValid = true;
            }
        }

        if (carries(ScopeFrame::hitPositionWord))
            out.hitPosition = value(ScopeFrame::hitPositionWord);

        if (carries(ScopeFrame::outputMinWord) && carries(ScopeFrame::outputMaxWord) &&
            std::isfinite(value(ScopeFrame::outputMinWord)) &&
            std::isfinite(value(ScopeFrame::outputMaxWord)))
        {
            out.outputMin = value(ScopeFrame::outputMinWord);
            out.outputMax = value(ScopeFrame::outputMaxWord);
        }

        for (int b = 0; b < ScopeFrame::numBins; ++b)
        {
            bool complete = true;
            for (int item = 0; item < ScopeFrame::wordsPerBin; ++item)
                complete = complete && carries(ScopeFrame::binWord(b, item));
            if (!complete)
                continue;
            const float count = value(ScopeFrame::binWord(b, ScopeFrame::binCount));
            if (!(std::isfinite(count) && count >= 1.0f && count <= 16777216.0f))
                continue;

            ScopeBinView& bin = out.bins[static_cast<std::size_t>(b)];
            bin.count = static_cast<int>(count);
            float items[6];
            bool extremaOk = true;
            for (int item = 0; item < 6; ++item)
            {
                items[item] = value(ScopeFrame::binWord(b, item));
                extremaOk = extremaOk && std::isfinite(items[item]);
            }
            if (extremaOk)
            {
                bin.inputMin = items[ScopeFrame::binInputMin];
                bin.inputMax = items[ScopeFrame::binInputMax];
                bin.outputMin = items[ScopeFrame::binOutputMin];
                bin.outputMax = items[ScopeFrame::binOutputMax];
                bin.keyMin = items[ScopeFrame::binKeyMin];
                bin.keyMax = items[ScopeFrame::binKeyMax];
                bin.binValid = true;
            }
            const float minGain = value(ScopeFrame::binWord(b, ScopeFrame::binMinGain));
            if (std::isfinite(minGain))
            {
                bin.minGain = minGain;
                bin.gainValid = true;
            }
        }
    }

    // A requested window whose end left the ring while we decoded is not worth showing in pieces.
    const std::uint64_t latestNow = latestSeq.load(std::memory_order_acquire);
    if (endGiven && end <= latest && latestNow - end > static_cast<std::uint64_t>(ringFrames - 1))
        window.clear();
    return end;
}

// Out of line: the block process calls it once per chunk, and its loops would otherwise crowd the sample
// loops it is called from.
void ScopeHistory::writeScopeChunk(const TapChunk& chunk) noexcept
{
    if (chunk.levelsEnabled)
        writeChunkRuns<true>(chunk);
    else
        writeChunkRuns<false>(chunk);
}

// A run of samples within one bin of one frame folds its gains, envelopes, hits and levels as writeSamples
// folds them one by one, but many at a time: with all of them finite, the order they come in makes no
// difference to any extreme.
template <bool levelsOn> void ScopeHistory::writeChunkRuns(const TapChunk& chunk) noexcept
{
    const ChunkSamples samples{chunk, 0};
    const vector::RangeArrays levelArrays = {chunk.inL,  chunk.inR,  chunk.outL,
                                             chunk.outR, chunk.keyL, chunk.keyR};
    int j = 0;
    while (j < chunk.length)
    {
        if (frameClock == 0 || bins[0].count == 0)
            startFrame();

        // The next bin boundary, as writeSamples steps to it.
        if (binIndex < ScopeFrame::numBins - 1 && sampleInFrame >= nextBinStart)
        {
            do
            {
                ++binIndex;
                nextBinStart = binStart(binIndex + 1);
            } while (binIndex < ScopeFrame::numBins - 1 && sampleInFrame >= nextBinStart);
        }

        // The run: to the end of the chunk, of the bin, or to the sample that completes the frame.
        int run = chunk.length - j;
        if (binIndex < ScopeFrame::numBins - 1)
            run = std::min(run, nextBinStart - sampleInFrame);
        run =
            std::min(run, std::max(1, (frameThreshold - frameClock + framesPerSecond - 1) / framesPerSecond));

        float runMinimum = std::numeric_limits<float>::infinity();
        vector::RunRange ranges[3];
        const bool finite = vector::finiteMinimum(chunk.gain + j, run, runMinimum) &&
                            (!levelsOn || vector::finiteRanges(levelArrays, j, run, ranges));
        const vector::RunRange& in = ranges[0];
        const vector::RunRange& out = ranges[1];
        const vector::RunRange& key = ranges[2];
        if (!finite)
        {
            // A sample that is not finite (the engine never hands one over) sends the rest sample by sample.
            writeSamples<levelsOn>(ChunkSamples{chunk, j}, chunk.length - j, chunk.hitValue);
            return;
        }

        FrameBin& bin = bins[static_cast<std::size_t>(binIndex)];
        // All finite: the running minima take the run's minimum as they would take its gains one by one.
        bin.minGain = bin.count == 0 ? runMinimum : std::min(bin.minGain, runMinimum);
        if (bin.count == 0)
            bin.gainValid = true;
        if constexpr (levelsOn)
        {
            if (bin.count == 0)
            {
                bin.valid = true;
                bin.inputMin = in.minimum;
                bin.inputMax = in.maximum;
                bin.outputMin = out.minimum;
                bin.outputMax = out.maximum;
                bin.keyMin = key.minimum;
                bin.keyMax = key.maximum;
            }
            else
            {
                bin.inputMin = std::min(bin.inputMin, in.minimum);
                bin.inputMax = std::max(bin.inputMax, in.maximum);
                bin.outputMin = std::min(bin.outputMin, out.minimum);
                bin.outputMax = std::max(bin.outputMax, out.maximum);
                bin.keyMin = std::min(bin.keyMin, key.minimum);
                bin.keyMax = std::max(bin.keyMax, key.maximum);
            }
            inputMin = std::min(inputMin, in.minimum);
            inputMax = std::max(inputMax, in.maximum);
            keyMin = std::min(keyMin, key.minimum);
            keyMax = std::max(keyMax, key.maximum);
        }
        else
        {
            bin.valid = false;
            levelsValid = false;
        }
        bin.count += run;

        const void* const firstHit = std::memchr(chunk.hit + j, 1, static_cast<std::size_t>(run));
        if (firstHit != nullptr)
        {
            const int at = static_cast<int>(static_cast<const bool*>(firstHit) - (chunk.hit + j));
            if (hitPosition < 0.0f)
                hitPosition = static_cast<float>(sampleInFrame + at) / static_cast<float>(frameLength);
            if (!hitSeen)
                firstHitValue = chunk.hitValue;
            hitSeen = true;
        }
        sampleInFrame += run;
        keyPeak = vector::maxValue(chunk.keyEnvelope + j, run, keyPeak);
        smallestGain = std::min(smallestGain, runMinimum);
        frameClock += framesPerSecond * run;
        j += run;
        if (frameClock >= frameThreshold)
            completeFrame(samples.gateAt(j - 1));
    }
}

} // namespace quill
