#include "editor/controls/ShapeButton.h"

#include "editor/look/ThemeHelpers.h"

namespace quill
{

ShapeButton::ShapeButton(const juce::String& buttonText, const DuckCurve& c)
    : AnimatedButton(buttonText), curve(c), isCustom(buttonText == "Custom")
{
    setTitle(buttonText + " sync shape");
}

void ShapeButton::setCurve(const DuckCurve& newCurve)
{
    curve = newCurve;
    previewDirty = true;
    repaint();
}

void ShapeButton::jumpToggleAnimation()
{
    const auto target = getToggleState() ? 1.0f : 0.0f;
    if (toggleAmount != target)
    {
        toggleAmount = target;
        repaint();
    }
}

void ShapeButton::updateToggleAmount(float elapsedMs)
{
    // At rest there is nothing to do (the common case on every tick).
    if (toggleAmount == (getToggleState() ? 1.0f : 0.0f))
        return;
    // Off screen there is nothing to animate, so the card comes back already in its new state.
    if (!isShowing())
    {
        jumpToggleAnimation();
        return;
    }
    const auto next = approachValue(toggleAmount, getToggleState() ? 1.0f : 0.0f, elapsedMs, 42.0f);
    if (next != toggleAmount)
    {
        toggleAmount = next;
        repaint();
    }
}

void ShapeButton::buttonStateChanged()
{
    AnimatedButton::buttonStateChanged();
    updateToggleAmount(0.0f);
}

void ShapeButton::stepAnimation(double nowMs, double elapsedMs)
{
    AnimatedButton::stepAnimation(nowMs, elapsedMs);
    updateToggleAmount((float)juce::jmax(0.0, elapsedMs));
}

juce::String ShapeButton::getTooltip()
{
    return AnimatedButton::getTooltip() + "\nHold ends " + juce::String(curve.hold * 100.0, 1) + "%  /  " +
           (curve.invert ? "Full cut" : "Full volume") + " " + juce::String(curve.returnPhase * 100.0, 1) +
           "%";
}

void ShapeButton::resized()
{
    AnimatedButton::resized();
    previewDirty = true;
}

juce::Rectangle<float> ShapeButton::getPreviewArea() const noexcept
{
    return {previewInset, previewInset, juce::jmax(0.0f, (float)getWidth() - 2.0f * previewInset),
            previewHeight};
}

juce::Point<float> ShapeButton::previewPoint(double phase) const
{
    // Drawn as gain reduction, like the main display: no cut at the top of the strip, full cut at its bottom.
    const auto area = getPreviewArea();
    const auto cut = juce::jlimit(0.0f, 1.0f, cutAt(curve, phase));
    return {area.getX() + (float)phase * area.getWidth(), area.getY() + cut * area.getHeight()};
}

void ShapeButton::rebuildPreview()
{
    previewStroke.clear();
    previewFill.clear();
    const auto area = getPreviewArea();
    // One sample per half pixel is enough for the steepest ready shape at this size.
    const auto steps = juce::jmax(2, (int)std::ceil(area.getWidth() * 2.0f));
    for (int i = 0; i <= steps; ++i)
    {
        const auto p = previewPoint((double)i / (double)steps);
        if (i == 0)
            previewStroke.startNewSubPath(p);
        else
            previewStroke.lineTo(p);
    }
    previewFill = previewStroke;
    previewFill.lineTo(area.getRight(), area.getBottom());
    previewFill.lineTo(area.getX(), area.getBottom());
    previewFill.closeSubPath();
    previewDirty = false;
}

void ShapeButton::paintButton(juce::Graphics& g, bool, bool)
{
    const auto on = getToggleState();
    const auto hover = hoverAmount;
    const auto e = juce::jmax(0.5f * hover, toggleAmount);
    const auto dy = 0.5f * pressAmount;
    const auto r = getLocalBounds().toFloat();

    g.setColour(Palette::inkBlack.interpolatedWith(Palette::panelGrey, 0.65f)
                    .interpolatedWith(Palette::umber, 0.3f * e));
    g.fillRoundedRectangle(r, 4.0f);
    g.setColour(Palette::lineGrey.interpolatedWith(Palette::amberLight,
                                                   juce::jmax(0.4f * hover, 0.6f * toggleAmount)));
    strokeRoundedRect(g, r.reduced(0.5f), 3.5f, 1.0f);

    if (previewDirty)
        rebuildPreview();
    const auto area = getPreviewArea();
    {
        const juce::Graphics::ScopedSaveState state(g);
        g.addTransform(juce::AffineTransform::translation(0.0f, dy));
        g.setGradientFill(
            juce::ColourGradient::vertical(Palette::amber.withAlpha(0.1f + 0.12f * e), area.getY(),
                                           Palette::amber.withAlpha(0.32f + 0.2f * e), area.getBottom()));
        g.fillPath(previewFill);
        g.setColour(Palette::amber.interpolatedWith(Palette::amberLight, 0.32f + 0.68f * e));
        g.strokePath(previewStroke, juce::PathStrokeType(1.45f + 0.2f * e, juce::PathStrokeType::curved,
                                                         juce::PathStrokeType::rounded));

        // How long the duck lasts: from the end of the hold to the point where the curve is back.
        const auto spanY = area.getBottom() + 3.0f;
        const auto x0 = previewPoint(curve.hold).x;
        const auto x1 = previewPoint(curve.returnPhase).x;
        g.setColour(Palette::stone.withAlpha(0.22f));
        g.fillRoundedRectangle(area.getX(), spanY, area.getWidth(), 1.5f, 0.75f);
        g.setColour(Palette::amber.withAlpha(0.55f + 0.45f * e));
        g.fillRoundedRectangle(x0, spanY, juce::jmax(1.0f, x1 - x0), 1.5f, 0.75f);

        if (isCustom)
        {
            const auto full = previewPoint(curve.returnPhase);
            juce::Path diamond;
            diamond.addRectangle(-2.6f, -2.6f, 5.2f, 5.2f);
            diamond.applyTransform(juce::AffineTransform::rotation(juce::MathConstants<float>::pi * 0.25f)
                                       .translated(full.x, full.y));
            g.setColour(Palette::inkBlack);
            g.strokePath(diamond, juce::PathStrokeType(1.6f));
            g.setColour(Palette::amberLight);
            g.fillPath(diamond);

            auto marker = [&g](juce::Point<float> p)
            {
                g.setColour(Palette::inkBlack);
                g.fillEllipse(p.x - 2.4f, p.y - 2.4f, 4.8f, 4.8f);
                g.setColour(Palette::ivory);
                g.fillEllipse(p.x - 1.5f, p.y - 1.5f, 3.0f, 3.0f);
            };
            marker(previewPoint(curve.hold));
            if (curve.nodeEnabled)
                marker(previewPoint(curve.nodePhase));
        }
    }

    if (on)
    {
        g.setColour(Palette::umber);
        g.fillRoundedRectangle(r.getX() + 1.0f, r.getBottom() - 5.0f, r.getWidth() - 2.0f, 4.0f, 2.0f);
        const auto barWidth = juce::jmax(0.0f, juce::jmin(48.0f, r.getWidth() - 24.0f));
        g.setColour(Palette::amber);
        g.fillRoundedRectangle(r.getCentreX() - barWidth * 0.5f, r.getBottom() - 3.5f, barWidth, 2.0f, 1.0f);
    }

    if (hasKeyboardFocus(false))
    {
        g.setColour(Palette::inkBlack);
        strokeRoundedRect(g, r.reduced(1.15f), 3.0f, 2.3f);
        g.setColour(Palette::ivory);
        strokeRoundedRect(g, r.reduced(1.15f), 3.0f, 1.2f);
    }

    const auto textTop = area.getBottom() + 5.0f;
    const auto textColour =
        on ? Palette::amberLight : Palette::stone.interpolatedWith(Palette::ivory, 0.52f + 0.48f * hover);
    drawThemeText(g, getButtonText(), {r.getX(), textTop + dy, r.getWidth(), r.getBottom() - 5.0f - textTop},
                  12.5f, textColour, juce::Justification::centred, true);
}

} // namespace quill
