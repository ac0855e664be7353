#include "editor/scope/ScopeStatusPainter.h"

#include "editor/look/ThemeHelpers.h"
#include "editor/scope/ScopeTexts.h"

#include <algorithm>
#include <cmath>

namespace quill::scope
{
namespace
{
using juce::Justification;

void paintCaptureStatus(juce::Graphics& g, const ScopePaintState& s)
{
    const auto& c = *s.capture;
    const auto state = c.state();
    if (state == NextHitCapture::State::Idle)
        return;
    const auto colour = state == NextHitCapture::State::Waiting     ? Palette::amberLight
                        : state == NextHitCapture::State::Capturing ? Palette::skyBlue
                                                                    : Palette::salmon;
    const auto box = display::captureStatus.toFloat();
    fillAndStrokeRoundedRect(g, box, Palette::inkBlack.interpolatedWith(colour, 0.09f),
                             Palette::lineGrey.interpolatedWith(colour, 0.40f), 3.0f);
    const auto text = colour.interpolatedWith(Palette::ivory, 0.17f);
    if (state == NextHitCapture::State::Waiting)
    {
        const float p = 0.5f - 0.5f * std::cos(juce::MathConstants<float>::twoPi * (float)c.getWaitStep() /
                                               (float)NextHitCapture::waitSteps);
        const float d = 2.0f * (1.9f * p + 2.7f);
        g.setColour(colour.withAlpha(0.18f + 0.3f * p));
        g.fillEllipse(juce::Rectangle<float>(d, d).withCentre(display::captureIconCentre));
        g.setColour(colour);
        g.fillEllipse(juce::Rectangle<float>(3.2f, 3.2f).withCentre(display::captureIconCentre));
        drawThemeText(g, "Waiting for hit", display::captureText, 10.5f, text, Justification::centredLeft,
                      true);
    }
    else if (state == NextHitCapture::State::Capturing)
    {
        const int after = std::max(1, c.getFramesAfterHit());
        const auto seen = (std::int64_t)c.getLastExaminedSeq() - (std::int64_t)c.getHitSeq();
        const int captured = (int)std::clamp<std::int64_t>(seen, 0, after);
        const int filled = 4 * captured / after;
        // Four short segments in a row under the label.
        for (int i = 0; i < 4; ++i)
        {
            g.setColour(i < filled ? colour : colour.withAlpha(0.22f));
            g.fillRoundedRectangle(display::captureSegment(i), 1.0f);
        }
        drawThemeText(g, "Capturing", display::capturingName, 10.5f, text, Justification::centredLeft, true);
        drawThemeText(g, juce::String(juce::roundToInt((after - captured) * 1000.0 / 120.0)) + " ms",
                      display::capturingTime, 10.0f, Palette::ivory, Justification::centredRight);
    }
    else
    {
        g.setColour(text);
        g.fillRoundedRectangle(display::missedMark, 0.8f);
        g.fillEllipse(display::missedDot);
        drawThemeText(g, "Capture missed", display::captureText, 10.5f, text, Justification::centredLeft,
                      true);
    }
}
} // namespace

void paintStatusRow(juce::Graphics& g, const ScopePaintState& s, const juce::String& frozenStatus)
{
    const auto& nav = *s.navigation;
    if (!nav.isFrozen())
    {
        paintCaptureStatus(g, s);
        return;
    }
    const auto badge = display::frozenBadge.toFloat();
    g.setColour(Palette::skyBlue.interpolatedWith(Palette::inkBlack, 0.82f));
    g.fillRoundedRectangle(badge.getX(), badge.getY() + 3.0f, 16.0f, 15.0f, 3.0f);
    g.setColour(Palette::skyBlue);
    g.fillRect(badge.getX() + 4.5f, badge.getY() + 7.0f, 1.8f, 7.0f);
    g.fillRect(badge.getX() + 8.7f, badge.getY() + 7.0f, 1.8f, 7.0f);
    drawThemeText(g, "Frozen scope", display::frozenTitle, 20.0f, Palette::ivory, Justification::centredLeft,
                  true);
    if (frozenStatus.isNotEmpty())
    {
        g.setColour(Palette::amberLight);
        g.fillEllipse(display::frozenStatusDot);
        drawThemeText(g, frozenStatus, display::frozenStatus, 11.5f, Palette::amberLight,
                      Justification::centredLeft, true);
    }

    const auto& snap = *s.snapshot;
    const int selected = snap.getSelectedHit();
    const int preview = nav.getPreviewHit() != selected ? nav.getPreviewHit() : -1;
    const auto colour = preview >= 0 ? Palette::ivory : selected >= 0 ? Palette::skyBlue : Palette::stone;
    drawThemeText(g, hitCounterText(snap.retainedHitCount(), selected, preview),
                  display::hitCounter.toFloat(), 11.5f, colour, Justification::centredRight,
                  selected >= 0 || preview >= 0);
}

} // namespace quill::scope
