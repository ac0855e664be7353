#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The VST3 this build made, loaded through JUCE's VST3 hosting as a DAW loads it; null when it cannot be.
inline std::unique_ptr<juce::AudioPluginInstance> loadBuiltVst3(const char* bundlePath, double sampleRate,
                                                                int blockSize)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, bundlePath);
    if (types.isEmpty())
        return nullptr;
    juce::String error;
    return format.createInstanceFromDescription(*types[0], sampleRate, blockSize, error);
}
