#include "standalone/KeyedPlayer.h"

namespace quill
{

void KeyedPlayer::audioDeviceAboutToStart(juce::AudioIODevice* device)
{
    prepare(device->getCurrentSampleRate(), device->getCurrentBufferSizeSamples());
}

void KeyedPlayer::prepare(double rate, int block)
{
    const juce::ScopedLock lock(processor.getCallbackLock());
    processor.setRateAndBufferSizeDetails(rate, block);
    processor.prepareToPlay(rate, block);
    buffer.setSize(juce::jmax(processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()),
                   block);
    midi.ensureSize(256);
}

void KeyedPlayer::audioDeviceStopped()
{
    const juce::ScopedLock lock(processor.getCallbackLock());
    processor.releaseResources();
}

void KeyedPlayer::audioDeviceIOCallbackWithContext(const float* const* inputs, int numInputs,
                                                   float* const* outputs, int numOutputs, int numSamples,
                                                   const juce::AudioIODeviceCallbackContext&)
{
    const bool muted = inputMuted.load(std::memory_order_relaxed);
    const int inputChannels = processor.getTotalNumInputChannels();
    const int outputChannels = processor.getTotalNumOutputChannels();
    const int capacity = buffer.getNumSamples();

    // A device may deliver a longer block than it announced: play it in pieces of the prepared size.
    for (int done = 0; done < numSamples;)
    {
        const int n = juce::jmin(capacity, numSamples - done);
        for (int c = 0; c < buffer.getNumChannels(); ++c)
        {
            if (c < inputChannels && c < numInputs && inputs[c] != nullptr && !muted)
                buffer.copyFrom(c, 0, inputs[c] + done, n);
            else
                buffer.clear(c, 0, n);
        }
        juce::AudioBuffer<float> block(buffer.getArrayOfWritePointers(), buffer.getNumChannels(), n);
        {
            const juce::ScopedLock lock(processor.getCallbackLock());
            midi.clear();
            if (processor.isSuspended())
                block.clear();
            else
                processor.processBlock(block, midi);
        }
        for (int c = 0; c < numOutputs; ++c)
            if (outputs[c] != nullptr)
            {
                if (c < outputChannels)
                    juce::FloatVectorOperations::copy(outputs[c] + done, block.getReadPointer(c), n);
                else
                    juce::FloatVectorOperations::clear(outputs[c] + done, n);
            }
        done += n;
    }
}

} // namespace quill
