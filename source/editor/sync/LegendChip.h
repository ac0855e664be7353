#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quill::sync
{

// One entry of the display's legend row: a swatch (solid or dashed) and its label.
struct LegendChip
{
    float x = 0.0f;
    juce::String text;
    juce::Colour swatch, textColour;
    bool dashed = false;

    // The swatch, the gap and the label.
    float width() const;
    void paint(juce::Graphics& g) const;
};

// The offset flag over the plot for an offset (a fraction of the cycle), and the area it takes presses in.
juce::Rectangle<float> offsetFlagBounds(double offsetFraction) noexcept;

} // namespace quill::sync
