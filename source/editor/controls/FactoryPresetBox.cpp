/*
 * Fills a combo box with the factory presets and keeps its selection on the one the parameters
 * currently equal. configure adds the items; showMatch then asks findMatch for an index, turns it
 * into an item id and updates selection, description and tooltip. Both rely on ids being the index
 * plus one, since JUCE keeps 0 for no selection.
 */
#include "editor/controls/FactoryPresetBox.h"

#include "processor/FactoryPresets.h"

namespace quill
{

FactoryPresetBox::FactoryPresetBox(juce::ComboBox& b, juce::AudioProcessorValueTreeState& state) : box(b)
{
    // Slot i holds the parameter of presetOrder[i], the order findMatch indexes by. An id the
    // state does not know leaves a null pointer.
    for (size_t i = 0; i < inPresetOrder.size(); ++i)
        inPresetOrder[i] = state.getParameter(presetOrder[i]);
}

void FactoryPresetBox::configure()
{
    box.setTitle("Factory preset");
    box.setWantsKeyboardFocus(true);
    box.setTextWhenNothingSelected("Modified");
    box.setTooltip(
        "Factory starting points. Selecting a preset changes all sound controls; Undo restores them. "
        "Kick presets need an external key and threshold calibration.");
    const auto& presets = getFactoryPresets();
    for (int i = 0; i < numFactoryPresets; ++i)
        box.addItem(presets[(size_t)i].name, i + 1);
}

int FactoryPresetBox::findMatch() const
{
    // One missing parameter rules out a match, and the lambdas below dereference without checking.
    for (const auto* p : inPresetOrder)
        if (p == nullptr)
            return -1;
    return findMatchingPreset([this](int i) { return inPresetOrder[(size_t)i]->getValue(); },
                              [this](int i, float v) { return inPresetOrder[(size_t)i]->convertTo0to1(v); });
}

juce::String FactoryPresetBox::descriptionFor(int presetIndex)
{
    if (presetIndex < 0 || presetIndex >= numFactoryPresets)
        return modifiedDescription;
    return getFactoryPresets()[(size_t)presetIndex].description;
}

void FactoryPresetBox::showMatch()
{
    const int match = findMatch();
    const int id = match + 1; // 0 shows "Modified"
    if (box.getSelectedId() != id)
        box.setSelectedId(id, juce::dontSendNotification);
    // The box's own description serves as the record of what was last shown, so an unchanged match
    // rewrites no texts.
    const auto description = descriptionFor(match);
    if (box.getDescription() != description)
    {
        box.setDescription(description);
        box.setTooltip(description + "\nFactory starting point, not a saved user preset. Loading changes all "
                                     "sound controls; Undo restores them.");
    }
}

} // namespace quill
