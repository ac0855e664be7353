#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>

namespace quill
{

// The host the Standalone does not have: a tempo, a time signature and play/stop of its own, handed to the
// processor as its play head. Stopping rewinds to bar 1, so Play always starts on a downbeat.
//
// The settings are written by the message thread (the transport bar) and read by the audio thread, one atomic
// value each. The position belongs to the audio thread: the processor reads it at the start of a block
// (getPosition) and moves it on by the block's length when the block is done (advance).
class StandaloneTransport : public juce::AudioPlayHead
{
public:
    static constexpr double minimumBpm = 20.0;
    static constexpr double maximumBpm = 300.0;

    // Message thread. Values outside the ranges are clamped; a non-finite tempo is ignored.
    void setBpm(double bpm) noexcept;
    // Numerator 1..32, denominator one of 1, 2, 4, 8, 16, 32; anything else leaves the signature as it is.
    void setTimeSignature(int numerator, int denominator) noexcept;
    void setPlaying(bool shouldPlay) noexcept { playing.store(shouldPlay, std::memory_order_relaxed); }

    double getBpm() const noexcept { return bpm.load(std::memory_order_relaxed); }
    std::pair<int, int> getTimeSignature() const noexcept;
    bool isPlaying() const noexcept { return playing.load(std::memory_order_relaxed); }
    // The quarter-note position of the last block, for display.
    double getShownPpq() const noexcept { return shownPpq.load(std::memory_order_relaxed); }

    // Audio thread.
    juce::Optional<PositionInfo> getPosition() const override;
    void advance(int numSamples, double sampleRate) noexcept;

private:
    std::atomic<double> bpm{120.0};
    std::atomic<uint32_t> signature{(4u << 16) | 4u}; // numerator << 16 | denominator
    std::atomic<bool> playing{false};
    std::atomic<double> shownPpq{0.0};

    // Audio thread only.
    double ppq = 0.0;
    int64_t samples = 0;
    bool wasPlaying = false;           // the previous block rolled
    mutable bool blockRolling = false; // the current block rolls, as getPosition() told it
};

} // namespace quill
