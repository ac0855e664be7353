#include "editor/controls/ComparisonButtons.h"

#include "editor/look/ButtonSurface.h"
#include "editor/look/ThemeHelpers.h"

#include <cmath>

namespace quill
{

namespace
{
// The Theme's surface, with the same rule the Theme applies: a disabled button shows neither hover, press
// nor its toggle.
void drawSurface(juce::Graphics& g, AnimatedButton& button, bool on)
{
    const auto enabled = button.isEnabled();
    drawThemeButtonSurface(g, button, enabled ? button.hoverAmount : 0.0f,
                           enabled ? button.pressAmount : 0.0f, enabled && on);
}

// A label longer than its room is squeezed a little rather than cut.
void drawFittedLabel(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r, float height,
                     juce::Colour colour)
{
    g.setFont(themeFont(height, true));
    g.setColour(colour);
    g.drawFittedText(text, r.getSmallestIntegerContainer(), juce::Justification::centredLeft, 1, 0.7f);
}
} // namespace

ComparisonButton::ComparisonButton(const juce::String& slotText) : AnimatedButton(slotText)
{
    setTitle("Compare settings " + slotText);
}

juce::String ComparisonButton::getTooltip()
{
    return tooltipProvider ? tooltipProvider() : AnimatedButton::getTooltip();
}

void ComparisonButton::paintButton(juce::Graphics& g, bool, bool)
{
    const auto on = getToggleState();
    drawSurface(g, *this, on);
    drawThemeText(g, getButtonText(), getLocalBounds().toFloat(), 16.0f,
                  on ? Palette::amberLight : Palette::ivory, juce::Justification::centred, true);
}

ComparisonCopyButton::ComparisonCopyButton() = default;

void ComparisonCopyButton::setSlots(const juce::String& source, const juce::String& target)
{
    sourceSlot = source;
    targetSlot = target;
    repaint();
}

juce::String ComparisonCopyButton::getDisplayText() const
{
    return isShowingCopied()
               ? juce::String("Copied")
               : sourceSlot + juce::String(juce::CharPointer_UTF8(" \xe2\x86\x92 ")) + targetSlot;
}

void ComparisonCopyButton::paintButton(juce::Graphics& g, bool, bool)
{
    const auto copied = isShowingCopied();
    drawSurface(g, *this, copied);
    const auto r = getLocalBounds().toFloat();
    if (copied)
    {
        drawThemeText(g, "Copied", r, 13.5f, Palette::amberLight, juce::Justification::centred, true);
        return;
    }

    // The arrow is drawn rather than typed: the embedded interface face has no arrow glyph, and a drawn one
    // looks the same whichever face the system supplies. The letters sit either side of it.
    const auto cx = r.getCentreX(), cy = r.getCentreY();
    const auto halfArrow = 4.0f, gap = 3.5f;
    drawThemeText(g, sourceSlot, r.withRight(cx - halfArrow - gap), 13.5f, Palette::ivory,
                  juce::Justification::centredRight, true);
    drawThemeText(g, targetSlot, r.withLeft(cx + halfArrow + gap), 13.5f, Palette::ivory,
                  juce::Justification::centredLeft, true);
    juce::Path arrow;
    arrow.startNewSubPath(cx - halfArrow, cy);
    arrow.lineTo(cx + halfArrow, cy);
    arrow.startNewSubPath(cx + halfArrow - 3.0f, cy - 3.0f);
    arrow.lineTo(cx + halfArrow, cy);
    arrow.lineTo(cx + halfArrow - 3.0f, cy + 3.0f);
    g.setColour(Palette::ivory);
    g.strokePath(arrow,
                 juce::PathStrokeType(1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

ReferenceButton::ReferenceButton(const juce::String& l) : label(l)
{
    setButtonText(l);
    setClickingTogglesState(true);
}

void ReferenceButton::setLabel(const juce::String& newLabel)
{
    label = newLabel;
    setButtonText(newLabel);
    repaint();
}

void ReferenceButton::setValueText(const juce::String& newValueText)
{
    if (valueText != newValueText)
    {
        valueText = newValueText;
        repaint();
    }
}

void ReferenceButton::setOffScale(bool shouldBeOffScale)
{
    if (offScale != shouldBeOffScale)
    {
        offScale = shouldBeOffScale;
        repaint();
    }
}

juce::String ReferenceButton::getDisplayText() const
{
    if (!isEnabled())
        return offScale ? "A/B off scale" : "No A/B curve";
    return (getToggleState() ? "Hide " : "Show ") + label;
}

void ReferenceButton::paintButton(juce::Graphics& g, bool, bool)
{
    const auto enabled = isEnabled();
    const auto on = enabled && getToggleState();
    const auto hover = enabled ? hoverAmount : 0.0f;
    const auto press = enabled ? pressAmount : 0.0f;
    const auto r = getLocalBounds().toFloat();
    const auto w = r.getWidth(), h = r.getHeight();

    // Disabled, the whole face turns to stone: nothing here can be switched on.
    const auto accent = enabled ? Palette::skyBlue : Palette::stone;
    g.setColour(Palette::inkBlack.interpolatedWith(on ? accent : (enabled ? Palette::panelGrey : accent),
                                                   on ? 0.12f + 0.07f * hover - 0.04f * press
                                                      : 0.25f - 0.15f * press));
    g.fillRoundedRectangle(r, 4.0f);
    g.setColour(Palette::lineGrey.interpolatedWith(accent, on ? 0.57f + 0.19f * hover : 0.36f * hover));
    strokeRoundedRect(g, r.reduced(0.5f), 4.0f, 1.0f);

    if (enabled && hasKeyboardFocus(false))
    {
        g.setColour(Palette::ivory);
        strokeRoundedRect(g, r.reduced(1.25f), 2.7f, 1.15f);
    }

    g.setColour(accent.interpolatedWith(Palette::ivory, 0.45f * hover).withAlpha(on ? 0.94f : 0.54f));
    g.fillRect(8.0f, 9.5f, 3.5f, 1.0f);
    g.fillRect(13.0f, 9.5f, 3.5f, 1.0f);

    if (!enabled)
    {
        drawFittedLabel(g, getDisplayText(), {22.0f, 0.0f, juce::jmax(0.0f, w - 26.0f), h},
                        offScale ? 10.5f : 11.5f, Palette::stone);
        return;
    }

    // The badge is as wide as its value needs and the label takes the room left of it, 5 pixels apart:
    // "Hide B curve" in bold is wider than a fixed 44-pixel slot and ran into the badge.
    const auto valueFont = monoFont(10.5f);
    const float badgeWidth = juce::jlimit(0.0f, juce::jmax(0.0f, w - 72.0f),
                                          std::ceil(valueFont.getStringWidthFloat(valueText)) + 8.0f);
    const juce::Rectangle<float> badge{w - 5.0f - badgeWidth, 3.0f, badgeWidth, juce::jmax(0.0f, h - 6.0f)};
    drawFittedLabel(
        g, getDisplayText(), {22.0f, 0.0f, juce::jmax(0.0f, badge.getX() - 5.0f - 22.0f), h}, 11.5f,
        on ? Palette::ivory : Palette::stone.interpolatedWith(Palette::ivory, 0.5f + 0.5f * hover));

    g.setColour(Palette::inkBlack.interpolatedWith(Palette::skyBlue, on ? 0.09f : 0.03f));
    g.fillRoundedRectangle(badge, 2.25f);
    g.setColour(Palette::lineGrey.interpolatedWith(Palette::skyBlue, on ? 0.48f : 0.18f));
    strokeRoundedRect(g, badge.reduced(0.5f), 2.25f, 1.0f);
    g.setColour(Palette::ivory);
    g.setFont(valueFont);
    g.drawText(valueText, badge.reduced(4.0f, 0.0f), juce::Justification::centredRight, false);
}

} // namespace quill
