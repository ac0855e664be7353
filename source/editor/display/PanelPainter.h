#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quill::display
{

// The bevelled panels of the editor's face. Style 0 is the editor frame, 1 the display, lower panel and
// meter strip, 2 the control panel.
void drawPanel(juce::Graphics& g, juce::Rectangle<float> r, int style);

} // namespace quill::display
