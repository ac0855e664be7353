#include "editor/controls/ModeButton.h"

#include "editor/look/ThemeHelpers.h"

namespace quill
{

ModeButton::ModeButton(Kind k) : AnimatedButton(k == Kind::sync ? "Sync" : "Kick"), kind(k)
{
    setTitle(k == Kind::sync ? "Sync mode" : "Kick mode");
}

void ModeButton::paintButton(juce::Graphics& g, bool, bool)
{
    const auto on = getToggleState();
    const auto hover = hoverAmount;
    const auto press = pressAmount;
    const auto r = getLocalBounds().toFloat().reduced(4.0f);

    if (on)
    {
        // The active half: a warm inset on the pair's plate, so the mode reads at a glance, not only by
        // colour.
        g.setGradientFill(juce::ColourGradient(Palette::umber.withAlpha(0.85f), 0.0f, r.getY(),
                                               Palette::umber.darker(0.35f).withAlpha(0.85f), 0.0f,
                                               r.getBottom(), false));
        g.fillRoundedRectangle(r, 4.0f);
        g.setColour(Palette::amber.withAlpha(0.42f));
        strokeRoundedRect(g, r.reduced(0.5f), 4.0f, 1.0f);
    }
    if (hover > 0.0f || press > 0.0f)
    {
        g.setColour(Palette::ivory.withAlpha(0.06f * hover + 0.055f * press));
        g.fillRoundedRectangle(r, 4.0f);
    }
    if (hasKeyboardFocus(false))
    {
        g.setColour(juce::Colours::black.withAlpha(0.9f));
        strokeRoundedRect(g, r.reduced(1.2f), 2.8f, 2.4f);
        g.setColour(Palette::ivory);
        strokeRoundedRect(g, r.reduced(1.2f), 2.8f, 1.3f);
    }

    const auto colour =
        on ? Palette::amberLight : Palette::stone.interpolatedWith(Palette::ivory, 0.65f * hover);
    const auto dy = 0.7f * press;
    g.setColour(colour);

    // The icon is laid out in button coordinates: both mode buttons share one size on the canvas.
    if (kind == Kind::kick)
    {
        juce::Path pulse;
        pulse.startNewSubPath(12.0f, 17.5f + dy);
        pulse.lineTo(15.0f, 17.5f + dy);
        pulse.lineTo(18.0f, 11.0f + dy);
        pulse.lineTo(20.8f, 19.0f + dy);
        pulse.lineTo(24.5f, 19.0f + dy);
        g.strokePath(pulse, juce::PathStrokeType(on ? 1.65f : 1.45f, juce::PathStrokeType::curved,
                                                 juce::PathStrokeType::rounded));
    }
    else
    {
        g.fillRoundedRectangle(12.5f, 15.4f + dy, 12.0f, 1.2f, 0.6f);
        for (const auto x : {13.0f, 18.0f, 23.0f})
            g.fillRoundedRectangle(x, 11.5f + dy, 1.35f, 9.0f, 0.65f);
    }

    drawThemeText(g, getButtonText(), {r.getX() + 29.0f, r.getY() + dy, r.getWidth() - 43.0f, r.getHeight()},
                  13.5f, colour, juce::Justification::centredLeft, on);

    if (on)
    {
        const auto gx = r.getRight() - 8.0f; // the badge keeps two pixels from the inset's edge
        const auto cy = r.getCentreY() + dy;
        // The mark is dark, made for amber: it sits on an amber badge.
        g.setColour(Palette::amber);
        g.fillEllipse(juce::Rectangle<float>(11.0f, 11.0f).withCentre({gx, cy}));
        juce::Path check;
        check.startNewSubPath(gx - 3.1f, cy + 0.1f);
        check.lineTo(gx - 1.1f, cy + 2.2f);
        check.lineTo(gx + 3.1f, cy - 2.6f);
        g.setColour(Palette::umberDark);
        g.strokePath(
            check, juce::PathStrokeType(1.35f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

} // namespace quill
