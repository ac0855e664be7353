#pragma once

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

inline void ScopeHistory::writeScopeSample(float keyEnvelope, float gain, bool hitNow, bool gateOpen,
                                           float hitValue, bool levelsOn, float inL, float inR, float keyL,
                                           float keyR, float outL, float outR) noexcept
{
    if (frameClock == 0 || bins[0].count == 0)
        startFrame();

    const auto finite = [](float v) { return std::isfinite(v); };
    const bool finiteIn = finite(inL) && finite(inR);
    const bool finiteKey = finite(keyL) && finite(keyR);
    const bool sampleValid = levelsOn && finiteIn && finiteKey && finite(outL) && finite(outR);
    const bool gainFinite = finite(gain);

    // The bin of sample n is min(7, n * 8 / N); stepping to the next boundary saves a division per sample.
    while (binIndex < ScopeFrame::numBins - 1 && sampleInFrame >= nextBinStart)
    {
        ++binIndex;
        nextBinStart = binStart(binIndex + 1);
    }
    FrameBin& bin = bins[static_cast<std::size_t>(binIndex)];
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
    if (hitNow && hitPosition < 0.0f)
        hitPosition = static_cast<float>(sampleInFrame) / static_cast<float>(frameLength);
    ++sampleInFrame;

    levelsValid = levelsValid && levelsOn;
    if (levelsOn)
    {
        // Frame-wide extrema start from 0; a non-finite value is simply left out.
        if (finiteIn)
        {
            inputMin = std::min(inputMin, std::min(inL, inR));
            inputMax = std::max(inputMax, std::max(inL, inR));
        }
        else
        {
            for (float v : {inL, inR})
                if (finite(v))
                {
                    inputMin = std::min(inputMin, v);
                    inputMax = std::max(inputMax, v);
                }
        }
        if (finiteKey)
        {
            keyMin = std::min(keyMin, std::min(keyL, keyR));
            keyMax = std::max(keyMax, std::max(keyL, keyR));
        }
        else
        {
            for (float v : {keyL, keyR})
                if (finite(v))
                {
                    keyMin = std::min(keyMin, v);
                    keyMax = std::max(keyMax, v);
                }
        }
    }

    keyPeak = std::max(keyPeak, keyEnvelope);
    smallestGain = std::min(smallestGain, gain);
    if (hitNow && !hitSeen)
        firstHitValue = hitValue;
    hitSeen = hitSeen || hitNow;

    frameClock += framesPerSecond;
    if (frameClock >= frameThreshold)
        completeFrame(gateOpen);
}

} // namespace quill
