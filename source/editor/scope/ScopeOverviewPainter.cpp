#include "editor/scope/ScopeOverviewPainter.h"

#include "editor/face/DisplayGeometry.h"
#include "editor/face/PainterLayout.h"
#include "editor/look/ThemeHelpers.h"
#include "editor/scope/ScopeRangeStats.h"
#include "editor/scope/ScopeTexts.h"

namespace quill::scope
{
namespace
{
using juce::Justification;
constexpr float frameWidth = (float)display::plotWidth / 240.0f;
constexpr int maxMarks = 720;

float frameX(double frame) noexcept
{
    return (float)display::plotLeft + (float)frame * frameWidth;
}
} // namespace

void ScopeOverviewPainter::buildMarks(const ScopeWindow& w, const FreezeSnapshot& snap)
{
    marks.clear();
    marks.reserve(maxMarks);
    const auto strip = geometry::overviewStrip;
    const float top = strip.getY();
    auto add = [&](juce::Rectangle<float> r, int kind)
    {
        if ((int)marks.size() < maxMarks)
            marks.push_back({r, kind});
    };
    int runStart = -1;
    for (int i = 0; i <= ScopeWindow::numFrames; ++i)
    {
        const bool open = i < ScopeWindow::numFrames && w[i].valid && w[i].gateOpen;
        if (open && runStart < 0)
            runStart = i;
        else if (!open && runStart >= 0)
        {
            add({frameX(runStart), top + 1.0f, frameX(i) - frameX(runStart), 1.5f}, 0);
            runStart = -1;
        }
    }
    for (int i = 0; i < ScopeWindow::numFrames; ++i)
        if (w[i].valid && w[i].reductionDb > 0.0f)
        {
            const float depth =
                std::max(1.0f, (strip.getHeight() - 4.0f) * std::clamp(w[i].reductionDb / 36.0f, 0.0f, 1.0f));
            add({frameX(i + 0.1), top + 3.0f, 0.8f * frameWidth, depth}, 1);
        }
    for (int h = 0; h < snap.retainedHitCount(); ++h)
    {
        const float x = frameX(snap.retainedHit(h) + 0.5);
        add({x - 0.55f, top + 1.0f, 1.1f, strip.getHeight() - 2.0f}, 2);
    }
    built = true;
}

void ScopeOverviewPainter::paint(juce::Graphics& g, const ScopePaintState& s)
{
    const auto& nav = *s.navigation;
    const auto strip = geometry::overviewStrip;
    if (!built)
        buildMarks(*s.window, *s.snapshot);

    drawThemeText(g, "Overview", {36.0f, strip.getCentreY() - 8.0f, 45.0f, 16.0f}, 10.5f, Palette::stone,
                  Justification::centredRight);
    g.setColour(Palette::inkBlack);
    g.fillRoundedRectangle(strip, 2.0f);
    if (!texture.isValid())
    {
        // Faint frame columns every quarter second.
        texture = juce::Image(juce::Image::ARGB, (int)strip.getWidth(), (int)strip.getHeight(), true);
        juce::Graphics t(texture);
        t.setColour(Palette::mossGrey.withAlpha(0.35f));
        for (int i = 30; i < 240; i += 30)
            t.fillRect(frameX(i) - strip.getX(), 1.0f, 1.0f, strip.getHeight() - 2.0f);
    }
    g.drawImageAt(texture, (int)strip.getX(), (int)strip.getY());

    const bool windowShown = nav.getSpanIndex() < 2;
    const float wx0 = frameX(nav.getViewStart()), wx1 = frameX(nav.getViewEnd());
    const bool active = s.overviewDragging || s.overviewHovered;
    if (windowShown)
    {
        const float a = s.overviewDragging ? 0.26f : s.overviewHovered ? 0.19f : 0.13f;
        g.setGradientFill(juce::ColourGradient(Palette::skyBlue.withAlpha(a), 0.0f, strip.getY(),
                                               Palette::skyBlue.withAlpha(0.44f * a), 0.0f, strip.getBottom(),
                                               false));
        g.fillRect(juce::Rectangle<float>::leftTopRightBottom(wx0, strip.getY(), wx1, strip.getBottom()));
    }

    const juce::Colour kinds[] = {Palette::skyBlue.withAlpha(0.78f), Palette::amber.withAlpha(0.58f),
                                  Palette::amberLight.withAlpha(0.92f)};
    for (int kind = 0; kind < 3; ++kind)
    {
        g.setColour(kinds[kind]);
        for (const auto& m : marks)
            if (m.kind == kind)
                g.fillRect(m.area);
    }

    if (windowShown)
    {
        g.setColour(Palette::inkBlack.withAlpha(active ? 0.51f : 0.37f));
        g.fillRect(
            juce::Rectangle<float>::leftTopRightBottom(strip.getX(), strip.getY(), wx0, strip.getBottom()));
        g.fillRect(juce::Rectangle<float>::leftTopRightBottom(wx1, strip.getY(), strip.getRight(),
                                                              strip.getBottom()));
    }

    const auto& snap = *s.snapshot;
    if (snap.getSelectedHit() >= 0)
    {
        const int frame = snap.retainedHit(snap.getSelectedHit());
        const bool outside = !nav.isInView(frame);
        const float x = frameX(frame + 0.5), w = outside ? 2.7f : 1.6f;
        g.setColour(Palette::inkBlack.withAlpha(0.8f));
        g.fillRect(x - 0.95f, strip.getY(), 1.9f, strip.getHeight());
        g.setColour(outside ? Palette::amberLight : Palette::ivory);
        g.fillRoundedRectangle(x - w * 0.5f, strip.getY() + 1.0f, w, strip.getHeight() - 2.0f, w * 0.5f);
    }

    const auto& r = nav.getRuler();
    if (r.active)
    {
        const float x0 = frameX(r.lo() + 1), x1 = frameX(r.hi() + 1);
        g.setColour(Palette::skyBlue);
        g.fillRect(x0, strip.getBottom() + 0.5f, std::max(1.0f, x1 - x0), 1.5f);
        g.fillRect(x0 - 0.5f, strip.getBottom() - 1.5f, 1.0f, 3.5f);
        g.fillRect(x1 - 0.5f, strip.getBottom() - 1.5f, 1.0f, 3.5f);
    }

    g.setColour(Palette::lineGrey);
    strokeRoundedRect(g, strip, 3.0f, 1.0f);

    if (windowShown)
    {
        const float mix = s.overviewDragging ? 0.85f : s.overviewHovered ? 0.45f : 0.0f;
        g.setColour(Palette::skyBlue.interpolatedWith(Palette::ivory, mix).withAlpha(active ? 1.0f : 0.84f));
        strokeRoundedRect(
            g,
            juce::Rectangle<float>::leftTopRightBottom(wx0, strip.getY(), wx1, strip.getBottom())
                .reduced(0.9f),
            2.0f, 1.25f);
        const auto grip =
            juce::Rectangle<float>(15.0f, 6.0f).withCentre({(wx0 + wx1) * 0.5f, strip.getCentreY()});
        g.setColour(Palette::inkBlack.withAlpha(0.88f));
        g.fillRoundedRectangle(grip, 2.0f);
        g.setColour(Palette::skyBlue.interpolatedWith(Palette::ivory, mix));
        for (int d = -1; d <= 1; ++d)
            g.fillEllipse(juce::Rectangle<float>(1.6f, 1.6f)
                              .withCentre({grip.getCentreX() + 3.0f * (float)d, grip.getCentreY()}));
    }
}

void paintCapturedInspection(juce::Graphics& g, const ScopePaintState& s)
{
    const auto& nav = *s.navigation;
    const auto& snap = *s.snapshot;
    const auto& w = *s.window;
    drawThemeText(g, "CAPTURED INSPECTION", display::lowerTitle(600.0f), 16.0f, Palette::ivory,
                  Justification::centredLeft, true);
    drawThemeText(g, "Read-only", display::readOnlyTag, 12.0f, Palette::skyBlue, Justification::centredRight,
                  true);

    // A named figure: the name in the cell's first nameWidth, the value after it.
    auto label = [&](const juce::String& name, const juce::String& value, juce::Colour colour,
                     juce::Rectangle<float> cell, float nameWidth)
    {
        drawThemeText(g, name, cell.withWidth(nameWidth), 12.0f, Palette::stone, Justification::centredLeft);
        drawThemeText(g, value, cell.withTrimmedLeft(nameWidth), 14.0f, colour, Justification::centredLeft);
    };
    const auto& tag = display::inspectionTag;
    const auto& ruler = display::rulerInspection;
    const auto& hitCells = display::hitInspection;

    const auto& r = nav.getRuler();
    if (r.active)
    {
        const int lo = r.lo(), hi = r.hi();
        const auto stats = measureScopeRange(w, lo, hi);
        g.setColour(Palette::skyBlue.withAlpha(0.14f));
        g.fillRoundedRectangle(tag, 4.0f);
        drawThemeText(g, framesDurationText(stats.rangeFrames), ruler.duration, 13.5f, Palette::skyBlue,
                      Justification::centredLeft);
        drawThemeText(g, juce::String(stats.hits) + (stats.hits == 1 ? " hit" : " hits"), ruler.hits, 14.0f,
                      Palette::ivory, Justification::centredLeft);
        if (stats.validFrames != stats.rangeFrames)
            drawThemeText(g,
                          "Partial capture (" + juce::String(stats.validFrames) + "/" +
                              juce::String(stats.rangeFrames) + " frames)",
                          ruler.partial, 13.0f, Palette::amberLight, Justification::centredLeft);
        else if (stats.rangeFrames > 0)
        {
            drawThemeText(g, "Gate open", ruler.gateName, 12.0f, Palette::skyBlue,
                          Justification::centredLeft);
            drawThemeText(g, "~" + framesDurationText(stats.gateFrames), ruler.gate, 14.0f, Palette::ivory,
                          Justification::centredLeft);
            drawThemeText(g, "Peak cut", ruler.peakName, 12.0f, Palette::amber, Justification::centredLeft);
            drawThemeText(g, cutText(stats.peakCut), ruler.peak, 14.0f, Palette::ivory,
                          Justification::centredLeft);
        }
        if (lo < nav.getViewStart() || hi >= nav.getViewEnd())
            drawThemeText(g, "Offscreen", ruler.offscreen, 12.0f, Palette::stone,
                          Justification::centredRight);
    }
    else
    {
        const int preview = nav.getPreviewHit();
        const int hit = preview >= 0 && preview < snap.retainedHitCount() ? preview : snap.getSelectedHit();
        if (hit < 0)
            drawThemeText(g, "Select a retained hit above, or drag a time range to measure.",
                          display::inspectionRow, 14.0f, Palette::stone, Justification::centredLeft);
        else
        {
            const bool selected = hit != preview;
            const int frame = snap.retainedHit(hit);
            const auto& f = w[frame];
            if (selected)
            {
                g.setColour(Palette::skyBlue.withAlpha(0.14f));
                g.fillRoundedRectangle(tag, 4.0f);
            }
            drawThemeText(g, selected ? "Selected" : "Preview", hitCells.state, 12.5f,
                          selected ? Palette::skyBlue : Palette::stone, Justification::centredLeft, selected);
            drawThemeText(g,
                          frame == ScopeWindow::numFrames - 1 ? juce::String("Freeze point")
                                                              : frameAgeText(frame, true),
                          hitCells.age, 14.0f, Palette::ivory, Justification::centredLeft, selected);
            label("Key peak", keyLevelText(f.keyPeak), Palette::sage, hitCells.keyPeak, 65.0f);
            label("Frame cut", cutText(f.reductionDb), Palette::amber, hitCells.frameCut, 65.0f);
            if (hit > 0)
                label("Gap", gapText(frame - snap.retainedHit(hit - 1)), Palette::ivory, hitCells.gap, 35.0f);
            if (f.hitValue > 0.0f)
                label("Curve span", curveSpanText(f.hitValue), Palette::stone, hitCells.curveSpan, 80.0f);
        }
    }

    if (snap.isPartialCapture())
        drawThemeText(
            g,
            "Partial curve capture. Values use retained scope frames; current controls do not rewrite "
            "this capture.",
            display::inspectionNote, 12.0f, Palette::amberLight, Justification::centredLeft);
    else
        drawThemeText(
            g, "Values use retained scope frames (120 Hz). Current controls do not rewrite this capture.",
            display::inspectionNote, 12.0f, Palette::stone, Justification::centredLeft);
}

} // namespace quill::scope
