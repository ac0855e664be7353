#pragma once

#include "engine/DuckCurve.h"
#include "processor/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace quill
{

// One A/B slot's sound: the 53 normalised values in snapshot order, read in the parameters' own units.
class SlotValues
{
public:
    SlotValues(juce::AudioProcessorValueTreeState& state, const std::array<float, numParameters>& values);

    // The current parameters as a slot.
    static std::array<float, numParameters> current(juce::AudioProcessorValueTreeState& state);

    float real(const char* parameterId) const;
    bool isOn(const char* parameterId) const { return real(parameterId) >= 0.5f; }
    int index(const char* parameterId) const { return juce::roundToInt(real(parameterId)); }
    juce::String choiceText(const char* parameterId) const;

    // The curve this slot plays: its Custom curve or ready shape, with its pattern when that is on.
    DuckCurve curve() const;

private:
    int slotIndex(const char* parameterId) const;

    juce::AudioProcessorValueTreeState& state;
    std::array<float, numParameters> values;
};

} // namespace quill
