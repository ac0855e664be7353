#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace quill
{

// The 53 automatable parameters, in the order the host lists them.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

} // namespace quill
