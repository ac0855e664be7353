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

    // A parameter of the slot, named by its place in the preset order (presetPlace::depth, or
    // presetPlace::firstPatternPoint + n for the values of the pattern's points).
    float real(int place) const;
    bool isOn(int place) const { return real(place) >= 0.5f; }
    int index(int place) const { return juce::roundToInt(real(place)); }
    juce::String choiceText(int place) const;

    // The curve this slot plays: its Custom curve or ready shape, with its pattern when that is on.
    DuckCurve curve() const;

private:
    // The pattern's points take the same places in every order.
    static constexpr int slotIndex(int place)
    {
        return place < presetPlace::firstPatternPoint ? parameterTable[place].snapshotPlace : place;
    }
    const juce::RangedAudioParameter* parameter(int place) const;

    juce::AudioProcessorValueTreeState& state;
    std::array<float, numParameters> values;
};

} // namespace quill
