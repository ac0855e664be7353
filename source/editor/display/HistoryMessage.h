#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quill::display
{

// What an undo or redo just did, shown in the display's info row until untilMs.
struct HistoryMessage
{
    juce::String label;
    bool redo = false;
    double untilMs = 0.0;
};

// The info row's message box: "Undone"/"Redone" and the step's label.
void paintHistoryMessage(juce::Graphics& g, const HistoryMessage& message);

} // namespace quill::display
