#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace quill
{

// The 53 automatable parameters, in the order the host lists them.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

// "patternP" + N + "Phase" etc., N from 1 to 12 without leading zeros.
juce::String patternPointId(int pointNumber, const char* suffix);

} // namespace quill
