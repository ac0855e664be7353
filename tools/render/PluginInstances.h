#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace quill::render
{

// Creates the processor to render through: linked in-process when path is empty, otherwise the built VST3
// bundle at path, loaded through JUCE's VST3 hosting as a DAW would. Returns nullptr and sets error on failure.
std::unique_ptr<juce::AudioProcessor> createProcessor(const juce::String& vst3Path, juce::String& error);

// The parameter list of either kind of instance, in layout order, without the host's own bypass.
juce::Array<juce::AudioProcessorParameter*> soundParameters(juce::AudioProcessor& processor);

} // namespace quill::render
