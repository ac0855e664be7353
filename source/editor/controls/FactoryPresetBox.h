#pragma once

#include "processor/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace quill
{

// The "Factory preset" menu: its items and texts, and the live match that shows which preset the
// parameters hold (or "Modified"). Loading a preset is the editor's, because it is an undo step.
class FactoryPresetBox
{
public:
    FactoryPresetBox(juce::ComboBox& box, juce::AudioProcessorValueTreeState& state);

    // Title, the ten names, "Modified" and the tooltip.
    void configure();
    // Index of the first preset the parameters hold within 0.00001 (normalised), or -1.
    int findMatch() const;
    // Selects the matching preset without notification (or shows "Modified") and keeps the description
    // and tooltip in step. Cheap when nothing changed: it runs on every refresh tick.
    void showMatch();

    static juce::String descriptionFor(int presetIndex);
    static constexpr const char* modifiedDescription =
        "Modified settings. Choose a factory starting point; Undo restores your prior sound controls.";

private:
    juce::ComboBox& box;
    std::array<juce::RangedAudioParameter*, numParameters> inPresetOrder{};
};

} // namespace quill
