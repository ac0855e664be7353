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

    // Where another transport is (a JACK server's, when the Standalone follows it), as that transport tells
    // it: whether it rolls, its frame and, when it publishes bars and beats, its tempo, metre and musical
    // position. Nothing in it is trusted: a value out of range falls back to the Standalone's own.
    struct ExternalPosition
    {
        bool rolling = false;
        int64_t frame = 0;
        double frameRate = 0.0;
        bool hasBarBeat = false;
        double bpm = 0.0;
        double beatsPerBar = 4.0, beatType = 4.0;
        int32_t bar = 1, beat = 1;
        double tick = 0.0, ticksPerBeat = 1920.0;
    };
    // A transport to follow. query() runs on the audio thread: it must be real-time safe.
    class Source
    {
    public:
        virtual ~Source() = default;
        virtual bool query(ExternalPosition& position) const noexcept = 0;
    };
    // Message thread: follow `source` (null: the Standalone's own transport again, from bar 1). The source
    // must outlive the audio callbacks that may still be reading it.
    void follow(const Source* source) noexcept { followed.store(source, std::memory_order_release); }
    bool isFollowing() const noexcept { return followed.load(std::memory_order_acquire) != nullptr; }
    // What a followed position means for the processor: exposed for tests. `tempoFollowed`, when given, says
    // whether the tempo and metre are the other transport's (else they are the Standalone's own).
    PositionInfo positionFrom(const ExternalPosition& external, bool* tempoFollowed = nullptr) const noexcept;

    // Message thread. Values outside the ranges are clamped; a non-finite tempo is ignored.
    void setBpm(double bpm) noexcept;
    // Numerator 1..32, denominator one of 1, 2, 4, 8, 16, 32; anything else leaves the signature as it is.
    void setTimeSignature(int numerator, int denominator) noexcept;
    void setPlaying(bool shouldPlay) noexcept { playing.store(shouldPlay, std::memory_order_relaxed); }

    double getBpm() const noexcept { return bpm.load(std::memory_order_relaxed); }
    std::pair<int, int> getTimeSignature() const noexcept;
    bool isPlaying() const noexcept { return playing.load(std::memory_order_relaxed); }
    // The quarter-note position of the last block and the metre it was counted in, for display: while
    // following, where the other transport is, stopped or rolling; otherwise where ours plays, bar 1 while
    // stopped.
    double getShownPpq() const noexcept { return shownPpq.load(std::memory_order_relaxed); }
    std::pair<int, int> getShownTimeSignature() const noexcept;
    // The tempo of the last block: the followed transport's when it publishes one, else our own.
    double getShownBpm() const noexcept;
    // The last block followed the other transport's tempo and metre.
    bool isShownTempoFollowed() const noexcept
    {
        return shownFollowedBpm.load(std::memory_order_relaxed) > 0.0;
    }

    // Audio thread.
    juce::Optional<PositionInfo> getPosition() const override;
    void advance(int numSamples, double sampleRate) noexcept;

private:
    std::atomic<double> bpm{120.0};
    std::atomic<uint32_t> signature{(4u << 16) | 4u}; // numerator << 16 | denominator
    std::atomic<bool> playing{false};
    std::atomic<double> shownPpq{0.0};
    std::atomic<uint32_t> shownSignature{0};   // 0: the transport's own
    std::atomic<double> shownFollowedBpm{0.0}; // 0: the transport's own
    std::atomic<const Source*> followed{nullptr};

    // Audio thread only.
    double ppq = 0.0;
    int64_t samples = 0;
    bool wasPlaying = false;            // the previous block rolled
    mutable bool blockRolling = false;  // the current block rolls, as getPosition() told it
    mutable bool blockFollowed = false; // the current block's position came from the followed transport
    mutable double followedPpq = 0.0;
    mutable uint32_t followedSignature = 0;
    mutable double followedBpm = 0.0; // 0: the followed transport gives no tempo
};

} // namespace quill
