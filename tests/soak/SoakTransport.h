#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cmath>
#include <cstdint>

namespace soak
{

// A host transport that the message thread changes while the audio thread reads it: tempo, meter and
// play state are atomics, the position belongs to the audio thread alone (it advances it after every
// block it renders while playing).
class SoakTransport : public juce::AudioPlayHead
{
public:
    std::atomic<double> bpm{120.0};
    std::atomic<int> numerator{4};
    std::atomic<int> denominator{4};
    std::atomic<bool> playing{true};
    std::atomic<double> sampleRate{48000.0};

    // Audio thread only.
    int64_t samplePosition = 0;
    double ppq = 0.0;

    void advance(int samples) noexcept
    {
        if (!playing.load(std::memory_order_relaxed))
            return;
        samplePosition += samples;
        ppq += samples * bpm.load(std::memory_order_relaxed) /
               (60.0 * sampleRate.load(std::memory_order_relaxed));
    }

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        const int num = numerator.load(std::memory_order_relaxed);
        const int den = denominator.load(std::memory_order_relaxed);
        const double barLength = num * 4.0 / den;
        info.setTimeInSamples(samplePosition);
        info.setTimeInSeconds((double)samplePosition / sampleRate.load(std::memory_order_relaxed));
        info.setBpm(bpm.load(std::memory_order_relaxed));
        info.setTimeSignature(TimeSignature{num, den});
        info.setIsPlaying(playing.load(std::memory_order_relaxed));
        info.setPpqPosition(ppq);
        info.setPpqPositionOfLastBarStart(std::floor(ppq / barLength) * barLength);
        return info;
    }
};

} // namespace soak
