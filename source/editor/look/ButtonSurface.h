#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quill
{

// The button surface shared by the Theme and the self-painting buttons.
void drawThemeButtonSurface(juce::Graphics& g, juce::Button& button, float hover, float press, bool on);

} // namespace quill
