#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace quill
{

// Plays the processor on the audio device with its "Kick Key" bus: device inputs 1-2 feed the main input,
// inputs 3-4 the key, outputs 1-2 come from the main output. The framework's standalone player disables every
// bus but the main one, so it could never feed the key.
class KeyedPlayer : public juce::AudioIODeviceCallback
{
public:
    explicit KeyedPlayer(juce::AudioProcessor& processorToPlay) : processor(processorToPlay) {}

    // Message thread: silences the inputs (a live input next to speakers feeds back).
    void setInputMuted(bool muted) noexcept { inputMuted.store(muted, std::memory_order_relaxed); }

    // Prepares the processor for the device's rate and block size (audioDeviceAboutToStart calls it).
    void prepare(double sampleRate, int blockSize);

    void audioDeviceAboutToStart(juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;
    void audioDeviceIOCallbackWithContext(const float* const* inputs, int numInputs, float* const* outputs,
                                          int numOutputs, int numSamples,
                                          const juce::AudioIODeviceCallbackContext& context) override;

private:
    juce::AudioProcessor& processor;
    juce::AudioBuffer<float> buffer; // every processor channel, sized for the device's block
    juce::MidiBuffer midi;
    std::atomic<bool> inputMuted{true};
};

} // namespace quill
