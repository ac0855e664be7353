#pragma once

#include "engine/BlockTaps.h"
#include "metering/ScopeFrame.h"
#include "metering/ScopeWindow.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>

namespace quill
{

// The Kick scope's history: a ring of 300 frames of exactly 1/120 s of audio each (2.5 s), written by the
// audio thread sample by sample and decoded by the editor into 240-frame windows. The ring is allocated once,
// in the constructor; nothing on the audio thread allocates or waits.
class ScopeHistory
{
public:
    static constexpr int ringFrames = 300;
    static constexpr int framesPerSecond = 120;

    ScopeHistory();
    ScopeHistory(const ScopeHistory&) = delete;
    ScopeHistory& operator=(const ScopeHistory&) = delete;

    // The frame clock's wrap value for a host rate: max(120, the rate rounded); 44100 for a rate that is
    // not usable. Only while no block runs.
    static int frameThresholdFor(double sampleRate) noexcept;
    void setFrameThreshold(int threshold) noexcept { frameThreshold = std::max(framesPerSecond, threshold); }
    int getFrameThreshold() const noexcept { return frameThreshold; }

    // Audio thread -------------------------------------------------------------------------------------

    // Folds one sample into the frame being built and publishes the frame when its 1/120 s is complete.
    // gain is the applied gain after the bypass blend; input values are before it, output values after it.
    void writeScopeSample(float keyEnvelope, float gain, bool hitNow, bool gateOpen, float hitValue,
                          bool levelsOn, float inL, float inR, float keyL, float keyR, float outL,
                          float outR) noexcept;

    // writeScopeSample for every sample of a chunk, in order (the chunk's scope values; levelsOn is the
    // chunk's levelsEnabled).
    void writeScopeChunk(const TapChunk& chunk) noexcept;

    // Makes every stored frame unreachable (the sequence moves on by a whole ring) and starts a new frame.
    // Also called while no block runs, from prepare and reset.
    void resetScopeHistory() noexcept;

    // Any thread ---------------------------------------------------------------------------------------

    std::uint64_t latestFrameSeq() const noexcept { return latestSeq.load(std::memory_order_acquire); }

    // Whether frames store sample extrema. Written by the editor, read once per block by the audio thread.
    void setLevelsEnabled(bool enabled) noexcept { levelsEnabled.store(enabled, std::memory_order_relaxed); }
    bool areLevelsEnabled() const noexcept { return levelsEnabled.load(std::memory_order_relaxed); }

    // Editor -------------------------------------------------------------------------------------------

    // Decodes the 240 frames ending at endSeq (when endGiven) or at the newest frame. Frames that are not
    // retained, or were overwritten while reading, decode as missing. A given end that fell out of the ring
    // while reading clears the whole window. Returns the end used.
    std::uint64_t readScopeFrames(ScopeWindow& window, std::uint64_t endSeq, bool endGiven) const noexcept;

private:
    struct FrameBin
    {
        float inputMin = 0.0f, inputMax = 0.0f;
        float outputMin = 0.0f, outputMax = 0.0f;
        float keyMin = 0.0f, keyMax = 0.0f;
        std::int32_t count = 0;
        bool valid = false;
        float minGain = 1.0f;
        bool gainValid = false;
    };

    struct OneSample;
    struct ChunkSamples;
    template <bool levelsOn, typename Samples>
    void writeSamples(const Samples& samples, int numSamples, float hitValue) noexcept;

    // writeSamples<levelsOn> for a chunk, a run of samples within one bin of one frame at a time, which the
    // array kernels take many at a time.
    template <bool levelsOn> void writeChunkRuns(const TapChunk& chunk) noexcept;

    void startFrame() noexcept;
    // The first sample of bin b: the smallest n with n * 8 / N >= b.
    int binStart(int b) const noexcept
    {
        return static_cast<int>((static_cast<std::int64_t>(b) * frameLength + ScopeFrame::numBins - 1) /
                                ScopeFrame::numBins);
    }
    void completeFrame(bool gateOpen) noexcept;
    void clearFrameAccumulators() noexcept;

    std::unique_ptr<ScopeFrame[]> frames;
    std::atomic<std::uint64_t> latestSeq{0};
    std::atomic<bool> levelsEnabled{false};

    // The audio thread's frame being built.
    std::uint64_t frameSeq = 0; // the newest completed frame; the next one is frameSeq + 1
    int frameClock = 0;         // advances by 120 per sample, wraps at frameThreshold
    int frameThreshold = 44100;
    int frameLength = 1; // N: samples in the frame being built
    int sampleInFrame = 0;
    int binIndex = 0;     // the bin of sampleInFrame
    int nextBinStart = 1; // the first sample of bin binIndex + 1
    std::array<FrameBin, ScopeFrame::numBins> bins{};
    float keyPeak = 0.0f;
    float smallestGain = 1.0f;
    bool hitSeen = false;
    float firstHitValue = 0.0f;
    float inputMin = 0.0f, inputMax = 0.0f, keyMin = 0.0f, keyMax = 0.0f;
    bool levelsValid = true;
    float hitPosition = -1.0f;
};

// The samples as the sample loop reads them: sample j of a chunk, or the single sample of writeScopeSample.
struct ScopeHistory::OneSample
{
    float keyEnvelope, gain, hitValue, inL, inR, keyL, keyR, outL, outR;
    bool hit, gateOpen;

    float envelopeAt(int) const noexcept { return keyEnvelope; }
    float gainAt(int) const noexcept { return gain; }
    bool hitAt(int) const noexcept { return hit; }
    bool gateAt(int) const noexcept { return gateOpen; }
    float inLAt(int) const noexcept { return inL; }
    float inRAt(int) const noexcept { return inR; }
    float keyLAt(int) const noexcept { return keyL; }
    float keyRAt(int) const noexcept { return keyR; }
    float outLAt(int) const noexcept { return outL; }
    float outRAt(int) const noexcept { return outR; }
};

struct ScopeHistory::ChunkSamples
{
    const TapChunk& c;
    int offset; // sample j is sample offset + j of the chunk

    float envelopeAt(int j) const noexcept { return c.keyEnvelope[offset + j]; }
    float gainAt(int j) const noexcept { return c.gain[offset + j]; }
    bool hitAt(int j) const noexcept { return c.hit[offset + j]; }
    bool gateAt(int j) const noexcept { return c.gateOpen[offset + j]; }
    float inLAt(int j) const noexcept { return c.inL[offset + j]; }
    float inRAt(int j) const noexcept { return c.inR[offset + j]; }
    float keyLAt(int j) const noexcept { return c.keyL[offset + j]; }
    float keyRAt(int j) const noexcept { return c.keyR[offset + j]; }
    float outLAt(int j) const noexcept { return c.outL[offset + j]; }
    float outRAt(int j) const noexcept { return c.outR[offset + j]; }
};

inline void ScopeHistory::writeScopeSample(float keyEnvelope, float gain, bool hitNow, bool gateOpen,
                                           float hitValue, bool levelsOn, float inL, float inR, float keyL,
                                           float keyR, float outL, float outR) noexcept
{
    const OneSample sample{keyEnvelope, gain, hitValue, inL, inR, keyL, keyR, outL, outR, hitNow, gateOpen};
    if (levelsOn)
        writeSamples<true>(sample, 1, hitValue);
    else
        writeSamples<false>(sample, 1, hitValue);
}

// Every sample folds into the frame being built, in order; the frame's running values stay in locals from
// its start (or the chunk's) to its completion (or the chunk's end), and go back to the members only then.
template <bool levelsOn, typename Samples>
void ScopeHistory::writeSamples(const Samples& s, int numSamples, float hitValue) noexcept
{
    const auto finite = [](float v) { return std::isfinite(v); };
    const int threshold = frameThreshold;

    int j = 0;
    while (j < numSamples)
    {
        if (frameClock == 0 || bins[0].count == 0)
            startFrame();

        int clock = frameClock;
        int sampleIndex = sampleInFrame;
        int b = binIndex;
        int binEnd = nextBinStart;
        FrameBin bin = bins[static_cast<std::size_t>(b)];
        float peak = keyPeak;
        float smallest = smallestGain;
        bool seen = hitSeen;
        float firstHit = firstHitValue;
        float inMin = inputMin, inMax = inputMax, kMin = keyMin, kMax = keyMax;
        bool valid = levelsValid;
        float hitAt = hitPosition;
        const int length = frameLength;

        bool complete = false;
        bool gateOpen = false;
        for (; j < numSamples && !complete; ++j)
        {
            const float gain = s.gainAt(j);
            const bool hitNow = s.hitAt(j);
            // A -0 level is taken as +0, as the run folds take it, so that no extreme depends on the order of
            // the samples.
            const float inL = s.inLAt(j) + 0.0f, inR = s.inRAt(j) + 0.0f;
            const float keyL = s.keyLAt(j) + 0.0f, keyR = s.keyRAt(j) + 0.0f;
            const float outL = s.outLAt(j) + 0.0f, outR = s.outRAt(j) + 0.0f;
            const bool finiteIn = finite(inL) && finite(inR);
            const bool finiteKey = finite(keyL) && finite(keyR);
            const bool sampleValid = levelsOn && finiteIn && finiteKey && finite(outL) && finite(outR);
            const bool gainFinite = finite(gain);

            // The bin of sample n is min(7, n * 8 / N); stepping to the next boundary saves a division per
            // sample.
            if (b < ScopeFrame::numBins - 1 && sampleIndex >= binEnd)
            {
                bins[static_cast<std::size_t>(b)] = bin;
                do
                {
                    ++b;
                    binEnd = binStart(b + 1);
                } while (b < ScopeFrame::numBins - 1 && sampleIndex >= binEnd);
                bin = bins[static_cast<std::size_t>(b)];
            }
            if (bin.count == 0)
            {
                bin.valid = sampleValid;
                bin.gainValid = gainFinite;
                bin.minGain = gainFinite ? gain : 1.0f;
                if (sampleValid)
                {
                    bin.inputMin = std::min(inL, inR);
                    bin.inputMax = std::max(inL, inR);
                    bin.outputMin = std::min(outL, outR);
                    bin.outputMax = std::max(outL, outR);
                    bin.keyMin = std::min(keyL, keyR);
                    bin.keyMax = std::max(keyL, keyR);
                }
            }
            else
            {
                bin.valid = bin.valid && sampleValid;
                bin.gainValid = bin.gainValid && gainFinite;
                if (gainFinite)
                    bin.minGain = std::min(bin.minGain, gain);
                if (sampleValid)
                {
                    bin.inputMin = std::min(bin.inputMin, std::min(inL, inR));
                    bin.inputMax = std::max(bin.inputMax, std::max(inL, inR));
                    bin.outputMin = std::min(bin.outputMin, std::min(outL, outR));
                    bin.outputMax = std::max(bin.outputMax, std::max(outL, outR));
                    bin.keyMin = std::min(bin.keyMin, std::min(keyL, keyR));
                    bin.keyMax = std::max(bin.keyMax, std::max(keyL, keyR));
                }
            }
            ++bin.count;
            if (hitNow && hitAt < 0.0f)
                hitAt = static_cast<float>(sampleIndex) / static_cast<float>(length);
            ++sampleIndex;

            valid = valid && levelsOn;
            if constexpr (levelsOn)
            {
                // Frame-wide extrema start from 0; a non-finite value is simply left out.
                if (finiteIn)
                {
                    inMin = std::min(inMin, std::min(inL, inR));
                    inMax = std::max(inMax, std::max(inL, inR));
                }
                else
                {
                    for (float v : {inL, inR})
                        if (finite(v))
                        {
                            inMin = std::min(inMin, v);
                            inMax = std::max(inMax, v);
                        }
                }
                if (finiteKey)
                {
                    kMin = std::min(kMin, std::min(keyL, keyR));
                    kMax = std::max(kMax, std::max(keyL, keyR));
                }
                else
                {
                    for (float v : {keyL, keyR})
                        if (finite(v))
                        {
                            kMin = std::min(kMin, v);
                            kMax = std::max(kMax, v);
                        }
                }
            }

            peak = std::max(peak, s.envelopeAt(j));
            smallest = std::min(smallest, gain);
            if (hitNow && !seen)
                firstHit = hitValue;
            seen = seen || hitNow;

            clock += framesPerSecond;
            if (clock >= threshold)
            {
                complete = true;
                gateOpen = s.gateAt(j);
            }
        }

        frameClock = clock;
        sampleInFrame = sampleIndex;
        binIndex = b;
        nextBinStart = binEnd;
        bins[static_cast<std::size_t>(b)] = bin;
        keyPeak = peak;
        smallestGain = smallest;
        hitSeen = seen;
        firstHitValue = firstHit;
        inputMin = inMin;
        inputMax = inMax;
        keyMin = kMin;
        keyMax = kMax;
        levelsValid = valid;
        hitPosition = hitAt;
        if (complete)
            completeFrame(gateOpen);
    }
}

} // namespace quill
