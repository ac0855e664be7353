#include "editor/sync/LegendChip.h"

#include "editor/face/DisplayGeometry.h"
#include "editor/face/PainterLayout.h"
#include "editor/look/ThemeHelpers.h"

#include <cmath>

namespace quill::sync
{

float LegendChip::width() const
{
    return 19.0f + themeFont(11.5f).getStringWidthFloat(text);
}

void LegendChip::paint(juce::Graphics& g) const
{
    g.setColour(swatch);
    if (dashed)
        for (float d = 0.0f; d < 14.0f; d += 5.0f)
            g.fillRect(display::legendDash(x + d));
    else
        g.fillRoundedRectangle(display::legendSwatch(x), 1.0f);
    drawThemeText(g, text, display::legendText(x + 19.0f, 120.0f), 11.5f, textColour,
                  juce::Justification::centredLeft);
}

juce::Rectangle<float> offsetFlagBounds(double offsetFraction) noexcept
{
    const float x = display::phaseToX(offsetFraction - std::floor(offsetFraction));
    return display::offsetFlagBox(x);
}

} // namespace quill::sync
