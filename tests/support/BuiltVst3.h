#pragma once

#include "hosting/Vst3Bundle.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace test_support
{

// The built VST3 at path, loaded through JUCE's VST3 hosting exactly as a DAW loads it; nullptr when the
// bundle holds no plug-in or it cannot be instantiated.
inline std::unique_ptr<juce::AudioPluginInstance> loadBuiltVst3(const juce::String& path, double sampleRate,
                                                                int blockSize)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, quill::hosting::vst3ModuleToLoad(juce::File(path)).getFullPathName());
    if (types.isEmpty())
        return nullptr;
    juce::String error;
    return format.createInstanceFromDescription(*types[0], sampleRate, blockSize, error);
}

} // namespace test_support
