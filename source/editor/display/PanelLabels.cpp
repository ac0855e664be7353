#include "editor/display/PanelLabels.h"

#include "editor/face/DisplayGeometry.h"
#include "editor/face/PainterLayout.h"
#include "editor/look/ThemeHelpers.h"

#include <cmath>

namespace quill::display
{
namespace
{
using J = juce::Justification;

void label(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r, float size,
           juce::Colour colour = Palette::ivory, J just = J::centred, bool bold = true)
{
    drawThemeText(g, text, r, size, colour, just, bold);
}

void divider(juce::Graphics& g, float x)
{
    g.setColour(juce::Colours::black.withAlpha(0.78f));
    g.fillRect(groupDivider(x));
    g.setColour(Palette::ivory.withAlpha(0.24f));
    g.fillRect(groupDivider(x + 1.0f));
}

// The raised plate the two mode buttons sit on: the pair reads as one switch, and the active half's amber
// badge (drawn by the button) has a surface of its own rather than the header's charcoal.
void paintModePairSurface(juce::Graphics& g)
{
    const auto r = modePair.toFloat();
    g.setColour(juce::Colours::black.withAlpha(0.32f));
    g.fillRoundedRectangle(r.translated(0.0f, 1.0f).expanded(0.5f), 6.5f);
    g.setGradientFill(juce::ColourGradient(Palette::panelGrey.brighter(0.12f), 0.0f, r.getY(),
                                           Palette::panelGrey.darker(0.3f), 0.0f, r.getBottom(), false));
    g.fillRoundedRectangle(r, 6.0f);
    g.setColour(juce::Colours::black.withAlpha(0.6f));
    g.drawRoundedRectangle(r.reduced(0.5f), 6.0f, 1.0f);
    g.setColour(Palette::ivory.withAlpha(0.12f));
    g.fillRect(r.getX() + 6.0f, r.getY() + 1.0f, r.getWidth() - 12.0f, 1.0f);
    // The seam in the 4-pixel gap between the two halves.
    const float seam = r.getX() + (float)face::syncModeWidth + (float)face::modeGap * 0.5f;
    g.setColour(juce::Colours::black.withAlpha(0.55f));
    g.fillRect(seam - 0.5f, r.getY() + 8.0f, 1.0f, r.getHeight() - 16.0f);
    g.setColour(Palette::ivory.withAlpha(0.09f));
    g.fillRect(seam + 0.5f, r.getY() + 8.0f, 1.0f, r.getHeight() - 16.0f);
}

void timingColumnDivider(juce::Graphics& g)
{
    g.setColour(juce::Colours::black.withAlpha(0.82f));
    g.fillRect(pointColumn(583.0f, 1.0f));
    g.setColour(Palette::ivory.withAlpha(0.24f));
    g.fillRect(pointColumn(584.0f, 1.0f));
}
} // namespace

juce::String shortCycleText(double seconds)
{
    if (!(seconds > 0.0) || !std::isfinite(seconds))
        return "No host tempo";
    if (seconds < 1.0)
        return juce::String(juce::roundToInt(seconds * 1000.0)) + " ms";
    return juce::String(seconds, 2) + " s";
}

void paintProductTitle(juce::Graphics& g)
{
    // The wordmark's lettering: bold, widely spaced, on the artwork's orange underline.
    const auto& area = productTitle;
    auto font = themeFont(26.0f, true);
    font.setExtraKerningFactor(3.0f / 26.0f);
    const juce::String title("PLINTH");
    const float width = std::min(area.getWidth(), font.getStringWidthFloat(title));
    g.setFont(font);
    g.setColour(juce::Colour(0xffeef1f5));
    g.drawText(title, area.withHeight(30.0f), juce::Justification::centredLeft, false);
    g.setColour(juce::Colour(0xffd9893b));
    g.fillRect(area.getX(), area.getY() + 31.0f, width - 3.0f, 2.0f);
}

void paintHeaderCaptions(juce::Graphics& g, const PanelLabelState& s)
{
    g.setColour(juce::Colours::black.withAlpha(0.6f));
    g.fillRect(headerRule);
    g.setColour(Palette::ivory.withAlpha(0.18f));
    g.fillRect(headerRule.translated(0.0f, 1.0f));
    g.setColour(Palette::lineGrey);
    g.fillRect(logoDivider);
    paintModePairSurface(g);

    label(g, s.kick ? "KICK BEHAVIOR" : "SYNC WORKFLOW", workflowCaption, 14.0f, Palette::ivory,
          J::centredLeft);
    if (!s.kick && s.custom && !s.pattern)
    {
        label(g, "Hold", holdCaption, 11.5f, Palette::stone, J::centredLeft);
        // An arrow from the one caption to the other, 3 px clear of both.
        const float y = holdCaption.getCentreY();
        const float from = holdCaption.getRight() + 3.0f, to = fullVolumeCaption.getX() - 3.0f;
        juce::Path arrow;
        arrow.startNewSubPath(from, y);
        arrow.lineTo(to - 5.0f, y);
        arrow.addTriangle(to - 5.0f, y - 3.0f, to, y, to - 5.0f, y + 3.0f);
        g.setColour(Palette::stone);
        g.strokePath(arrow, juce::PathStrokeType(1.0f));
        g.fillPath(arrow);
        label(g, s.inverted ? "Full cut" : "Full volume", fullVolumeCaption, 11.5f, Palette::stone,
              J::centredLeft);
    }
    if (!s.kick)
        label(g, "Envelope follows the host grid.", hostGridCaption, 12.0f, Palette::stone, J::centredLeft,
              false);
    else if (s.curve)
        label(g, "Each kick starts the selected envelope.", kickCurveCaption, 12.0f, Palette::stone,
              J::centredLeft, false);
    else
        label(g, "The key holds the duck. Return begins when it closes.", followCaption, 14.0f,
              Palette::stone, J::centredLeft, false);
}

void paintLowerPanelCaptions(juce::Graphics& g, const PanelLabelState& s)
{
    if (s.kick)
    {
        if (!s.frozen && !s.curve)
        {
            label(g, "FOLLOW RETURN  /  KEY-DRIVEN", lowerTitle(700.0f), 16.0f, Palette::ivory,
                  J::centredLeft);
            label(g, "The release starts after the key crosses the closing threshold.", followNote, 12.0f,
                  Palette::stone, J::centredLeft, false);
        }
        return;
    }
    if (s.pattern)
        return;
    label(g, "SYNC SHAPE  /  TIMING", lowerTitle(600.0f), 16.0f, Palette::ivory, J::centredLeft);
    label(g, "Offset", offsetCaption, 12.0f, Palette::stone, J::centredLeft, false);
    label(g, "Grid", gridCaption, 12.0f, Palette::stone, J::centredLeft, false);
}

void paintControlPanelLabels(juce::Graphics& g, const PanelLabelState& s)
{
    const bool p = s.pattern;
    divider(g, 325.0f);
    if (s.kick || p)
        divider(g, 637.0f);
    divider(g, 928.0f);

    label(g, "Depth", knobTitle(face::depthKnob), 20.0f);
    label(g, s.kick ? "Threshold" : "Cycle timing",
          s.kick || p ? knobTitle(face::thresholdKnob) : cycleTimingTitle, 20.0f);
    const auto timing = timingColumn(496.0f, 25.0f);
    const auto timingNote = timingColumn(590.0f, 20.0f);
    const auto returnTitle = knobTitle(face::returnKnob);

    if (s.kick && !s.curve)
    {
        label(g, "Return", returnTitle, 20.0f);
        label(g, "Timing", timing, 18.0f, Palette::stone, J::centredLeft);
        label(g, "Key-driven", timingColumn(546.0f, 25.0f), 15.0f, Palette::ivory, J::centred, false);
        label(g, "Follow the kick", timingColumn(579.0f, 20.0f), 11.5f, Palette::stone, J::centred, false);
        return;
    }
    if (p && !(s.kick && s.frozen))
    {
        label(g, "Point " + juce::String(s.selectedPoint + 1) + " / " + juce::String(s.pointCount),
              returnTitle, 20.0f);
        label(g, "Time", dialCaption(face::holdDial), 15.0f, Palette::ivory, J::centredLeft);
        label(g, "Cut", dialCaption(face::returnDial), 15.0f, Palette::ivory, J::centredLeft);
        timingColumnDivider(g);
        if (!s.kick)
        {
            label(g, "Host-synced", hostSyncedTitleNarrow, 22.0f, Palette::ivory, J::centred, false);
            label(g, shortCycleText(s.cycleSeconds), hostSyncedCycleNarrow, 15.0f, Palette::stone, J::centred,
                  false);
        }
    }
    else if (p)
    {
        label(g, "Pattern", returnTitle, 20.0f);
        label(g, "Point editor paused", pointColumn(546.0f, 25.0f), 15.0f, Palette::stone, J::centred, false);
        label(g, "Resume to edit the envelope", pointColumn(579.0f, 20.0f), 11.5f, Palette::stone, J::centred,
              false);
    }
    else if (s.kick)
    {
        label(g, "Hold", dialCaption(face::holdDial), 15.0f, Palette::ivory, J::centredLeft);
        label(g, "Full volume", dialCaption(face::returnDial).withLeft(645.0f), 13.0f, Palette::ivory,
              J::centredLeft);
        timingColumnDivider(g);
    }
    else
    {
        label(g, "Host-synced", hostSyncedTitle, 24.0f, Palette::ivory, J::centred, false);
        label(g, shortCycleText(s.cycleSeconds), hostSyncedCycle, 15.0f, Palette::stone, J::centred, false);
    }
    label(g, "Timing", timing, 18.0f, Palette::ivory, J::centredLeft);
    label(g, s.kick ? "Per hit" : "One cycle", timingNote, 11.5f, Palette::stone, J::centred, false);
}

void paintFollowDiagram(juce::Graphics& g, float r, float maxR, float u)
{
    const auto& track = followTrack;
    const float left = track.getX(), top = track.getY(), width = track.getWidth(), bottom = track.getBottom();
    const float q = maxR > 0.0f ? std::clamp(r / maxR, 0.0f, 1.0f) : 0.0f;
    const float e = left + q * width;

    const auto base = Palette::inkBlack.interpolatedWith(Palette::umber, u * 0.1f);
    g.setGradientFill(juce::ColourGradient(base.darker(0.22f), 0.0f, followWell.getY(), base, 0.0f,
                                           followWell.getBottom(), false));
    g.fillRoundedRectangle(followWell, 2.0f);
    g.setColour(Palette::lineGrey.interpolatedWith(Palette::amber, u * 0.4f));
    g.drawRoundedRectangle(followWell.reduced(0.5f), 1.5f, 1.0f);

    if (maxR > 100.0f)
    {
        g.setColour(Palette::stone.withAlpha(0.27f + 0.11f * u));
        for (float k = 100.0f; k < maxR; k += 100.0f)
            g.fillRect(left + (k / maxR) * width - 0.5f, bottom - 1.5f, 1.0f, 1.5f);
    }
    if (e < left + width)
    {
        g.setColour(Palette::skyBlue.withAlpha(0.29f + 0.14f * u));
        g.fillRect(e, top - 0.4f, left + width - e, 0.8f);
    }

    juce::Path path;
    path.startNewSubPath(left, bottom);
    for (int i = 1; i <= 16; ++i)
    {
        const float t = (float)i / 16.0f;
        path.lineTo(left + t * (e - left), top + 34.0f * (1.0f - t * t * (3.0f - 2.0f * t)));
    }
    juce::Path area(path);
    area.lineTo(e, bottom);
    area.closeSubPath();
    g.setGradientFill(juce::ColourGradient(Palette::amber.withAlpha(0.21f + 0.18f * u), 0.0f, top,
                                           Palette::amber.withAlpha(0.08f), 0.0f, bottom, false));
    g.fillPath(area);
    g.setColour(Palette::amber.withAlpha(0.49f + 0.34f * u));
    g.fillRect(e - 0.5f, top + 2.0f, 1.0f, 32.0f);
    const juce::PathStrokeType curved(2.65f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    g.setColour(Palette::inkBlack.withAlpha(0.9f));
    g.strokePath(path, curved);
    g.setColour(Palette::amberLight.interpolatedWith(Palette::ivory, 0.32f * u));
    g.strokePath(path,
                 juce::PathStrokeType(1.55f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    g.setColour(Palette::skyBlue.withAlpha(0.82f + 0.18f * u));
    g.fillRoundedRectangle(left - 1.5f, bottom - 1.5f, 3.0f, 3.0f, 0.65f);
    g.setColour(Palette::inkBlack.darker(0.22f));
    g.fillEllipse(e - 2.75f, top - 2.75f, 5.5f, 5.5f);
    g.setColour(Palette::amberLight.interpolatedWith(Palette::ivory, 0.4f * u));
    g.drawEllipse(e - 2.2f, top - 2.2f, 4.4f, 4.4f, 1.1f);

    drawThemeText(g, "0", followScale.withWidth(12.0f), 10.0f, Palette::stone, J::centredLeft);
    const auto endColour =
        r >= maxR ? Palette::stone.interpolatedWith(Palette::amberLight, u) : Palette::stone;
    g.setColour(endColour);
    g.setFont(juce::Font(juce::Font::getDefaultMonospacedFontName(), 10.0f, juce::Font::plain));
    g.drawText(juce::String(juce::roundToInt(maxR)) + " ms", followScale, J::centredRight);
    if (u > 0.0f && r < maxR)
    {
        const float cx = std::clamp((float)juce::roundToInt(e), 133.0f, 1006.0f);
        drawThemeText(g, juce::String(juce::roundToInt(r)) + " ms",
                      followScale.withX(cx - 24.0f).withWidth(48.0f), 10.5f, Palette::amberLight.withAlpha(u),
                      J::centred, true);
    }
}

} // namespace quill::display
