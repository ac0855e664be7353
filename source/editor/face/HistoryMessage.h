#pragma once

#include <juce_core/juce_core.h>

namespace quill::display
{

// What an undo or redo just did, shown in the display's info row until untilMs.
struct HistoryMessage
{
    juce::String label;
    bool redo = false;
    double untilMs = 0.0;
};

} // namespace quill::display
