#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace quill
{

// Hosts write normalised values anywhere in 0..1, also to the parameters that only have a few steps
// (choices, switches, the point count). The framework's choice and int parameters keep the nearest step;
// its bool keeps whatever it was given. Either way the host, and the VST3 wrapper's controller, still hold
// the value the host wrote: that is what the host shows, stores and compares after a restore, while the
// sound follows the step. This keeps a note of the discrete parameters last written off their steps (on
// any thread, lock-free) and sets each to its step with a notification, so that the host's copy becomes the
// step the sound already uses: on the message thread shortly after the write while the host is not playing,
// and whenever a state is saved or restored. While the host plays, nothing is reported: a host drawing an
// automation ramp across a switch in write or latch mode would record each report as a second automation
// stream of the plug-in's own and mark the project as changed; the writes made during playback are reported
// once the transport stops.
class DiscreteSteps : private juce::AudioProcessorParameter::Listener, private juce::Timer
{
public:
    explicit DiscreteSteps(juce::AudioProcessor& processor);
    ~DiscreteSteps() override;

    // Sets every discrete parameter that holds, or was last written, a value between its steps to that
    // step, notifying the host. Not for the audio thread.
    void reportSteps();

    // Held by reportSteps(); a restore holds it around replacing the parameters, so that a report that
    // read the values before the restore cannot reach the host after it.
    juce::CriticalSection& getReportLock() noexcept { return reportLock; }

    // Whether the host's transport plays, from the audio thread's latest block (lock-free).
    void setHostPlaying(bool playing) noexcept { hostPlaying.store(playing, std::memory_order_relaxed); }

    // The step a discrete parameter takes for a normalised value.
    static float stepOf(const juce::RangedAudioParameter& parameter, float normalised);

private:
    void parameterValueChanged(int parameterIndex, float newValue) override;
    void parameterGestureChanged(int, bool) override {}
    void timerCallback() override;

    static constexpr int maxParameters = 64;
    static constexpr int maxDiscrete = 32;
    static constexpr int reportsPerSecond = 20;

    std::array<juce::RangedAudioParameter*, maxDiscrete> discrete{};
    std::array<std::int8_t, maxParameters> slotOfIndex{};
    int numDiscrete = 0;
    std::atomic<std::uint32_t> writtenOffStep{0}; // one bit per slot of `discrete`
    std::atomic<bool> hostPlaying{false};
    juce::CriticalSection reportLock;
};

} // namespace quill
