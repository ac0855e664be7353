/*
 * Paints the version text as a button that the keyboard can reach, lighter under the mouse or with
 * focus, and framed while focused.
 */
#include "editor/controls/BuildInfoBadge.h"

#include "editor/look/ThemeHelpers.h"
#include "processor/BuildInfo.h"

namespace quill
{

BuildInfoBadge::BuildInfoBadge() : juce::Button("Build information")
{
    setTitle("About PLINTH and build information");
    setDescription(getBuildVersionText());
    setTooltip(getBuildInformationText());
    setWantsKeyboardFocus(true);
    // Painting is cached as an image, so focusGained and focusLost have to repaint for the focus
    // colours to appear.
    setBufferedToImage(true);
}

void BuildInfoBadge::paintButton(juce::Graphics& g, bool highlighted, bool)
{
    const bool focused = hasKeyboardFocus(false);
    const auto colour = (highlighted || isMouseOver() || focused) ? Palette::amberLight : Palette::stone;
    g.setFont(juce::Font(11.0f));
    g.setColour(colour);
    g.drawText(getBuildVersionText(), getLocalBounds(), juce::Justification::centredLeft, false);
    if (focused)
    {
        g.setColour(Palette::amberLight);
        g.drawRect(getLocalBounds().toFloat().reduced(1.0f), 1.0f);
    }
}

} // namespace quill
