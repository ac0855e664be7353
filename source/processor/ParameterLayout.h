#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace quill
{

// The 53 automatable parameters, in the order the host lists them.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

// The texts of the choices of the parameter at a place of the preset order, as the host shows them; empty for
// a parameter that is not a choice.
juce::StringArray choiceTexts(int place);

} // namespace quill
