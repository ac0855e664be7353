#pragma once

#include "editor/editing/EditStep.h"
#include "engine/EngineTypes.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace quill
{

// One sound parameter together with its place in the history order: the one handle the editor's controls
// hold to read a parameter and to write it through an EditGesture.
struct HistoryParameter
{
    juce::RangedAudioParameter* parameter = nullptr;
    int position = -1;

    float real() const { return parameter->convertFrom0to1(parameter->getValue()); }
    float normalised() const { return parameter->getValue(); }
    float defaultReal() const { return parameter->convertFrom0to1(parameter->getDefaultValue()); }
};

// The 53 sound parameters in history order, and the one way the editor's gestures change them: recordEdit
// sets a parameter and notes the change in a step; apply walks a step back or forward.
class HistoryParameters
{
public:
    explicit HistoryParameters(juce::AudioProcessorValueTreeState& state);

    const HistoryParameter& at(int position) const noexcept { return params[(size_t)position]; }
    juce::RangedAudioParameter& parameter(int position) const noexcept { return *at(position).parameter; }
    float value(int position) const { return at(position).normalised(); }
    float realValue(int position) const { return at(position).real(); }
    // The current values as the engine reads them for a block.
    RawParameters raw() const;

    // Sets the parameter at position to a value in its own units, noting the change in step. Part of an
    // open gesture (the caller began it) or a complete gesture of its own. Returns whether it changed.
    bool recordEdit(EditStep& step, int position, float realValue, bool partOfGesture);

    // Undo: every changed parameter holds its after value; redo: its before value.
    bool isApplicable(const EditStep& step, bool forUndo) const;
    // Sets every changed parameter to its before (undo) or after (redo) value, each a complete gesture.
    void apply(const EditStep& step, bool forUndo);
    // Whether every changed parameter now holds the value the action leads to.
    bool holdsResult(const EditStep& step, bool forUndo) const;

private:
    std::array<HistoryParameter, numParameters> params{};
};

} // namespace quill
