#pragma once

#include "editor/face/HistoryMessage.h"

#include <juce_graphics/juce_graphics.h>

namespace quill::display
{

// The info row's message box: "Undone"/"Redone" and the step's label.
void paintHistoryMessage(juce::Graphics& g, const HistoryMessage& message);

} // namespace quill::display
