#include "editor/controls/ScopeCaptureButton.h"

#include "editor/look/ButtonSurface.h"
#include "editor/look/ThemeHelpers.h"

namespace quill
{

ScopeCaptureButton::ScopeCaptureButton()
{
    setClickingTogglesState(true);
}

void ScopeCaptureButton::paintButton(juce::Graphics& g, bool, bool)
{
    const auto enabled = isEnabled();
    const auto on = enabled && getToggleState();
    const auto press = enabled ? pressAmount : 0.0f;
    drawThemeButtonSurface(g, *this, enabled ? hoverAmount : 0.0f, press, on);

    const auto r = getLocalBounds().toFloat();
    const auto cy = r.getCentreY() + 0.7f * press;
    if (on)
    {
        g.setColour(Palette::umberDark);
        g.fillRect(12.25f, cy - 3.25f, 6.5f, 6.5f);
    }
    else
    {
        juce::Path target;
        target.addEllipse(10.1f, cy - 5.4f, 10.8f, 10.8f);
        target.addEllipse(11.4f, cy - 4.1f, 8.2f, 8.2f);
        target.setUsingNonZeroWinding(false);
        target.addEllipse(14.0f, cy - 1.5f, 3.0f, 3.0f);
        g.setColour(enabled ? Palette::amberLight : Palette::stone.withAlpha(0.38f));
        g.fillPath(target);
    }

    const auto textColour = !enabled ? Palette::stone.withAlpha(0.52f)
                            : on     ? Palette::amberLight
                                     : Palette::ivory;
    drawThemeText(
        g, getButtonText(),
        {r.getX() + 26.0f, r.getY() + 0.7f * press, juce::jmax(0.0f, r.getWidth() - 32.0f), r.getHeight()},
        13.0f, textColour, juce::Justification::centredLeft, true);
}

} // namespace quill
