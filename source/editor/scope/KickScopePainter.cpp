#include "editor/scope/KickScopePainter.h"

#include "editor/ThemeHelpers.h"
#include "editor/display/WaveformLanePainter.h"
#include "editor/scope/ScopeStatusPainter.h"
#include "editor/scope/ScopeTexts.h"
#include "editor/scope/TraceBuilder.h"

#include <cmath>
#include <limits>

namespace quill::scope
{
namespace
{
using juce::Justification;

constexpr int lastFrame = ScopeWindow::numFrames - 1;

void dashedHorizontal(juce::Graphics& g, float x0, float x1, float y, float on, float off, float thickness)
{
    for (float x = x0; x < x1; x += on + off)
        g.fillRect(x, y - thickness * 0.5f, std::min(on, x1 - x), thickness);
}

void chip(juce::Graphics& g, float x, const juce::String& text, juce::Colour swatch, float textWidth = 90.0f)
{
    g.setColour(swatch);
    g.fillRoundedRectangle(x, 152.5f, 14.0f, 2.5f, 1.0f);
    drawThemeText(g, text, {x + 19.0f, 144.0f, textWidth, 19.0f}, 11.5f, Palette::stone,
                  Justification::centredLeft);
}

// A bin's share of its frame: bins are laid out in proportion to their sample counts.
template <typename Fn> void forEachBin(const ScopeFrameView& f, float left, float width, Fn&& fn)
{
    int total = 0;
    for (const auto& b : f.bins)
        total += std::max(0, b.count);
    if (total <= 0)
        return;
    float x = left;
    for (const auto& b : f.bins)
    {
        if (b.count <= 0)
            continue;
        const float w = width * (float)b.count / (float)total;
        fn(b, x, w);
        x += w;
    }
}
} // namespace

void KickScopePainter::paint(juce::Graphics& g, const ScopePaintState& s)
{
    const auto plot = geometry::plotFor(s.kickWaveform);
    const float pixelScale = juce::jlimit(0.25f, 4.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    if (!(traceKey == TraceKey{s.windowGeneration, s.navigation->getViewEnd(), s.navigation->getSpanFrames(),
                               plot.getHeight(), pixelScale}))
        rebuildTraces(s, plot, pixelScale);

    paintLegend(g, s, plot);
    paintGrid(g, s, plot);
    if (s.kickWaveform > 0)
        paintWaveLane(g, s);
    paintRulerBand(g, s, plot);

    const auto& nav = *s.navigation;
    if (!nav.isFrozen() && firstValid > nav.getViewStart())
    {
        // Frames never recorded: shade what lies before the first one.
        const float x = nav.frameLeft(firstValid);
        g.setColour(juce::Colours::black.withAlpha(0.26f));
        g.fillRect(juce::Rectangle<float>::leftTopRightBottom(plot.getX(), plot.getY(), x, plot.getBottom()));
        g.fillRect(juce::Rectangle<float>::leftTopRightBottom(
            geometry::keyLane.getX(), geometry::keyLane.getY(), x, geometry::keyLane.getBottom()));
        g.setColour(Palette::lineGrey.withAlpha(0.5f));
        g.fillRect(x - 0.5f, plot.getY(), 1.0f, geometry::keyLane.getBottom() - plot.getY());
    }

    paintTraces(g, s, plot);
    paintHits(g, s, plot);
    paintDetectorLines(g, s);

    if (!anyValid)
        drawThemeText(g, nav.isFrozen() ? "No history captured" : "Waiting for audio", plot, 13.0f,
                      Palette::stone, Justification::centred);

    paintHover(g, s, plot);
    paintTimeAxis(g, s);
}

void KickScopePainter::rebuildTraces(const ScopePaintState& s, const juce::Rectangle<float>& plot,
                                     float pixelScale)
{
    traceKey = {s.windowGeneration, s.navigation->getViewEnd(), s.navigation->getSpanFrames(),
                plot.getHeight(), pixelScale};
    cutLine.clear();
    cutFill.clear();
    keyLine.clear();
    keyFill.clear();
    gateRuns.clear();
    anyValid = false;
    firstValid = -1;

    const auto& w = *s.window;
    const auto& nav = *s.navigation;
    const float top = plot.getY();
    const float keyBottom = geometry::keyLane.getBottom();
    const float fw = nav.frameWidth();

    // Applied cut: steps per bin (or per frame), joined across valid frames, broken by invalid ones. The
    // key line joins the right edges of valid frames; the frame before the view starts it.
    TraceBuilder cut{cutLine, cutFill, top, 1.0f / pixelScale},
        key{keyLine, keyFill, keyBottom, 1.0f / pixelScale};
    auto cutStep = [&](float x0, float x1, float cutDb)
    {
        const float y = geometry::cutToY(plot, cutDb);
        cut.to(x0, y);
        cut.to(x1, y);
    };

    int gateStart = -1;
    const int start = nav.getViewStart(), end = nav.getViewEnd();
    for (int i = std::max(0, start - 1); i < end; ++i)
    {
        const auto& f = w[i];
        const bool inView = i >= start;
        if (!f.valid)
        {
            cut.close();
            key.close();
            if (gateStart >= 0)
                gateRuns.add(juce::Rectangle<float>::leftTopRightBottom(nav.frameLeft(gateStart), 0.0f,
                                                                        nav.frameLeft(i), 1.0f));
            gateStart = -1;
            continue;
        }
        if (inView)
        {
            anyValid = true;
            if (firstValid < 0)
                firstValid = i;
            const float left = nav.frameLeft(i);
            bool stepped = false;
            forEachBin(f, left, fw,
                       [&](const ScopeBinView& b, float x, float bw)
                       {
                           if (!b.gainValid)
                               return;
                           const float gain = b.minGain;
                           const float binCut = gain > 0.0f && std::isfinite(gain)
                                                    ? -std::max(20.0f * std::log10(gain), -100.0f)
                                                    : 100.0f;
                           cutStep(x, x + bw, binCut);
                           stepped = true;
                       });
            if (!stepped)
                cutStep(left, left + fw, f.reductionDb);

            if (f.gateOpen && gateStart < 0)
                gateStart = i;
            else if (!f.gateOpen && gateStart >= 0)
            {
                gateRuns.add(juce::Rectangle<float>::leftTopRightBottom(nav.frameLeft(gateStart), 0.0f,
                                                                        nav.frameLeft(i), 1.0f));
                gateStart = -1;
            }
        }
        key.to(nav.frameRight(i), geometry::keyLevelToY(keyLevelDbfs(f.keyPeak)));
    }
    cut.close();
    key.close();
    if (gateStart >= 0)
        gateRuns.add(juce::Rectangle<float>::leftTopRightBottom(nav.frameLeft(gateStart), 0.0f,
                                                                nav.frameLeft(end), 1.0f));
}

void KickScopePainter::paintLegend(juce::Graphics& g, const ScopePaintState& s, const juce::Rectangle<float>&)
{
    const bool frozen = s.navigation->isFrozen();
    // The legend starts clear of the dB unit at the plot's left.
    chip(g, 86.0f, "Applied cut", Palette::ivory);
    g.setColour(Palette::amber.withAlpha(0.48f));
    for (float d = 0.0f; d < 14.0f; d += 5.0f)
        g.fillRect(186.0f + d, 153.0f, 3.0f, 1.5f);
    drawThemeText(g, "Depth limit", {205.0f, 144.0f, 62.0f, 19.0f}, 11.5f, Palette::stone,
                  Justification::centredLeft);
    if (s.follow || frozen)
        chip(g, 267.0f, frozen ? "Captured key" : "Kick level", Palette::sage, 80.0f);
    g.setColour(Palette::amberLight);
    g.fillRect(370.0f, 149.0f, 2.0f, 9.0f);
    drawThemeText(g, "Hit", {381.0f, 145.0f, 27.0f, 17.0f}, 11.5f, Palette::stone,
                  Justification::centredLeft);
    if (s.follow && !frozen && s.kickWaveform == 0)
    {
        g.setColour(Palette::skyBlue);
        g.fillRect(630.0f, 152.0f, 10.0f, 3.0f);
        drawThemeText(g, "Holding", {645.0f, 145.0f, 65.0f, 17.0f}, 11.5f, Palette::stone,
                      Justification::centredLeft);
    }
}

void KickScopePainter::paintGrid(juce::Graphics& g, const ScopePaintState& s,
                                 const juce::Rectangle<float>& plot)
{
    // The backgrounds, lines and scale labels change only with the plot's height and the scale: drawn once
    // into an image at the screen's pixel scale and blitted.
    const float scale = juce::jlimit(0.25f, 4.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    if (!gridLayer.isValid() || gridScale != scale || gridPlotHeight != plot.getHeight())
    {
        gridScale = scale;
        gridPlotHeight = plot.getHeight();
        const auto area = gridArea.toFloat();
        gridLayer = juce::Image(juce::Image::ARGB, juce::roundToInt(area.getWidth() * scale),
                                juce::roundToInt(area.getHeight() * scale), true);
        juce::Graphics layer(gridLayer);
        layer.addTransform(juce::AffineTransform::translation(-area.getX(), -area.getY()).scaled(scale));
        drawGridLayer(layer, plot);
    }
    g.drawImageTransformed(gridLayer, juce::AffineTransform::scale(1.0f / scale)
                                          .translated((float)gridArea.getX(), (float)gridArea.getY()));

    // Depth limit.
    if (s.depthDb >= 0.1f || s.depthHovered)
    {
        g.setColour(Palette::amber.withAlpha(s.depthHovered ? 0.92f : 0.44f));
        dashedHorizontal(g, plot.getX(), plot.getRight(), geometry::cutToY(plot, s.depthDb), 3.0f, 4.0f,
                         1.0f);
    }
}

void KickScopePainter::drawGridLayer(juce::Graphics& g, const juce::Rectangle<float>& plot)
{
    const auto& lane = geometry::keyLane;
    for (const auto& area : {plot, lane})
    {
        g.setGradientFill(juce::ColourGradient(Palette::inkBlack.brighter(0.08f), 0.0f, area.getY(),
                                               Palette::inkBlack, 0.0f, area.getBottom(), false));
        g.fillRect(area);
        g.setColour(Palette::inkBlack);
        g.drawRect(area.expanded(1.0f), 1.0f);
    }

    // The cut scale: 0, 12, 24, 36 dB down the plot.
    static const juce::String cutLabels[] = {"0", "-12", "-24", "-36"};
    for (int i = 0; i < 4; ++i)
    {
        const float y = plot.getY() + (float)i * plot.getHeight() / 3.0f;
        g.setColour(Palette::mossGrey.interpolatedWith(Palette::stone, i == 0 ? 0.25f : 0.10f));
        g.fillRect(plot.getX(), y, plot.getWidth(), 1.0f);
        drawThemeText(g, cutLabels[i], {53.0f, y - 8.0f, 29.0f, 16.0f}, 12.0f,
                      i == 0 ? Palette::ivory : Palette::stone, Justification::centredRight);
    }
    drawThemeText(g, "dB", {53.0f, 148.0f, 28.0f, 16.0f}, 11.5f, Palette::stone, Justification::centredRight);

    for (int j = 0; j <= 4; ++j)
    {
        const float x = plot.getX() + (float)j * plot.getWidth() / 4.0f;
        const bool outer = j == 0 || j == 4;
        g.setColour(Palette::mossGrey.interpolatedWith(Palette::stone, outer ? 0.30f : 0.12f));
        g.fillRect(x - 0.5f, plot.getY(), 1.0f, plot.getHeight());
        g.fillRect(x - 0.5f, lane.getY(), 1.0f, lane.getHeight());
    }
    static const juce::String keyLabels[] = {"0", "-30", "-60"};
    for (int i = 0; i < 3; ++i)
    {
        const float y = lane.getY() + (float)i * lane.getHeight() / 2.0f;
        g.setColour(Palette::mossGrey.interpolatedWith(Palette::stone, 0.10f));
        g.fillRect(lane.getX(), y, lane.getWidth(), 1.0f);
        drawThemeText(g, keyLabels[i], {53.0f, y - 7.0f, 29.0f, 14.0f}, 12.0f, Palette::sage,
                      Justification::centredRight);
    }
}

void KickScopePainter::paintWaveLane(juce::Graphics& g, const ScopePaintState& s)
{
    const auto& lane = geometry::waveLane;
    const auto& w = *s.window;
    const auto& nav = *s.navigation;
    const int choice = s.kickWaveform;
    const bool showInput = choice == 1 || choice == 3 || choice == 5;
    const bool showOutput = choice == 4 || choice == 5 || choice == 6;
    const bool showKey = choice == 2 || choice == 3 || choice == 6;

    g.setColour(Palette::inkBlack);
    g.fillRect(lane);
    g.setColour(Palette::mossGrey);
    g.fillRect(lane.getX(), lane.getCentreY(), lane.getWidth(), 1.0f);

    // The scale: the largest stored magnitude over the visible frames, rounded up to a quarter.
    float peak = 0.0f;
    bool anyBin = false;
    for (int i = nav.getViewStart(); i < nav.getViewEnd(); ++i)
    {
        const auto& f = w[i];
        if (!f.valid)
            continue;
        for (const auto& b : f.bins)
        {
            if (!b.binValid || b.count <= 0)
                continue;
            anyBin = true;
            if (showInput)
                peak = std::max({peak, std::abs(b.inputMin), std::abs(b.inputMax)});
            if (showOutput)
                peak = std::max({peak, std::abs(b.outputMin), std::abs(b.outputMax)});
            if (showKey)
                peak = std::max({peak, std::abs(b.keyMin), std::abs(b.keyMax)});
        }
    }
    const float scale = display::waveformLaneScale(anyBin ? peak : 0.0f);
    drawThemeText(g, "Audio", {44.0f, 237.0f, 35.0f, 12.0f}, 10.5f, Palette::stone,
                  Justification::centredRight);
    drawThemeText(g, "+/-" + juce::String(scale, scale < 1.0f ? 2 : 1), {40.0f, 251.0f, 39.0f, 14.0f}, 10.5f,
                  Palette::stone, Justification::centredRight);

    if (nav.isFrozen() && !anyBin)
    {
        drawThemeText(g, "No stored audio: enable Wave before capture", lane, 11.0f, Palette::stone,
                      Justification::centred);
        return;
    }

    // The bins are far narrower than a device pixel on the longer spans: the bars that fall in one device
    // column are drawn as one, over their joint extent, and each column is filled on its own. One list of
    // thousands of overlapping fractional rectangles costs an edge table sorted row by row every frame.
    const float deviceScale = juce::jmax(0.25f, g.getInternalContext().getPhysicalPixelScaleFactor());
    auto signal = [&](juce::Colour colour, float ScopeBinView::*lo, float ScopeBinView::*hi)
    {
        g.setColour(colour);
        const float k = 0.46f * lane.getHeight() / scale;
        int column = std::numeric_limits<int>::min();
        juce::Rectangle<float> merged;
        auto flush = [&]
        {
            if (!merged.isEmpty())
                g.fillRect(merged);
            merged = {};
        };
        for (int i = nav.getViewStart(); i < nav.getViewEnd(); ++i)
        {
            const auto& f = w[i];
            if (!f.valid)
                continue;
            forEachBin(f, nav.frameLeft(i), nav.frameWidth(),
                       [&](const ScopeBinView& b, float x, float bw)
                       {
                           if (!b.binValid)
                               return;
                           float y0 = lane.getCentreY() - (b.*hi) * k, y1 = lane.getCentreY() - (b.*lo) * k;
                           if (!std::isfinite(y0) || !std::isfinite(y1))
                               return;
                           y0 = juce::jlimit(lane.getY(), lane.getBottom(), y0);
                           y1 = juce::jlimit(lane.getY(), lane.getBottom(), y1);
                           if (y1 - y0 < 0.7f)
                           {
                               const float c = (y0 + y1) * 0.5f;
                               y0 = c - 0.35f;
                               y1 = c + 0.35f;
                           }
                           const juce::Rectangle<float> bar{x, y0, std::max(0.35f, bw), y1 - y0};
                           const int barColumn = (int)std::floor(bar.getCentreX() * deviceScale);
                           if (barColumn != column)
                           {
                               flush();
                               column = barColumn;
                               merged = bar;
                           }
                           else
                               merged = merged.getUnion(bar);
                       });
        }
        flush();
    };
    float legendX = 600.0f;
    auto legend = [&](const char* text, juce::Colour colour)
    {
        g.setColour(colour);
        g.fillRoundedRectangle(legendX, 152.5f, 14.0f, 2.5f, 1.0f);
        drawThemeText(g, text, {legendX + 19.0f, 144.0f, 50.0f, 19.0f}, 11.5f, Palette::stone,
                      Justification::centredLeft);
        legendX += 70.0f;
    };
    if (showInput)
    {
        signal(Palette::steelBlue.withAlpha(0.46f), &ScopeBinView::inputMin, &ScopeBinView::inputMax);
        legend("Input", Palette::steelBlue);
    }
    if (showOutput)
    {
        signal(Palette::mint.withAlpha(0.86f), &ScopeBinView::outputMin, &ScopeBinView::outputMax);
        legend("Output", Palette::mint);
    }
    if (showKey)
    {
        signal(Palette::amberLight.withAlpha(0.86f), &ScopeBinView::keyMin, &ScopeBinView::keyMax);
        legend("Key", Palette::amberLight);
    }
}

void KickScopePainter::paintRulerBand(juce::Graphics& g, const ScopePaintState& s,
                                      const juce::Rectangle<float>& plot)
{
    const auto& nav = *s.navigation;
    const auto& r = nav.getRuler();
    if (!nav.isFrozen() || !r.active)
        return;
    const int start = nav.getViewStart(), end = nav.getViewEnd();
    const int lo = std::clamp(r.lo(), start - 1, end - 1), hi = std::clamp(r.hi(), start - 1, end - 1);
    const float x0 = nav.frameRight(lo), x1 = nav.frameRight(hi);
    g.setColour(Palette::skyBlue.withAlpha(r.dragging ? 0.15f : 0.10f));
    if (x1 > x0)
    {
        g.fillRect(juce::Rectangle<float>::leftTopRightBottom(x0, plot.getY(), x1, plot.getBottom()));
        g.fillRect(juce::Rectangle<float>::leftTopRightBottom(x0, geometry::keyLane.getY(), x1,
                                                              geometry::keyLane.getBottom()));
        g.setColour(Palette::skyBlue.withAlpha(0.52f));
        g.fillRect(x0, plot.getY(), x1 - x0, 1.0f);
    }
    for (int endpoint : {r.lo(), r.hi()})
    {
        if (!nav.isInView(endpoint))
            continue;
        const float x = nav.frameRight(endpoint);
        const bool keyed = endpoint == r.keyboardEndpoint;
        g.setColour(Palette::skyBlue.withAlpha(keyed ? 1.0f : 0.8f));
        g.fillRect(x - 0.75f, plot.getY(), 1.5f, geometry::keyLane.getBottom() - plot.getY());
        juce::Path cap;
        cap.addTriangle(x - 4.0f, plot.getY() - 6.0f, x + 4.0f, plot.getY() - 6.0f, x, plot.getY());
        g.fillPath(cap);
    }
}

void KickScopePainter::paintTraces(juce::Graphics& g, const ScopePaintState&,
                                   const juce::Rectangle<float>& plot)
{
    juce::ColourGradient wash(Palette::amber.withAlpha(0.035f), 0.0f, plot.getY(),
                              Palette::amber.withAlpha(0.10f), 0.0f, plot.getBottom(), false);
    wash.addColour(0.55, Palette::amber.withAlpha(0.055f));
    g.setGradientFill(wash);
    g.fillPath(cutFill);
    g.setColour(Palette::ivory.withAlpha(0.08f));
    g.strokePath(cutLine,
                 juce::PathStrokeType(4.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.setColour(Palette::ivory.withAlpha(0.94f));
    g.strokePath(cutLine,
                 juce::PathStrokeType(1.9f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    const auto& lane = geometry::keyLane;
    {
        const juce::Graphics::ScopedSaveState clip(g);
        g.reduceClipRegion(lane.expanded(0.0f, 2.0f).toNearestInt());
        g.setGradientFill(juce::ColourGradient(Palette::sage.withAlpha(0.25f), 0.0f, lane.getY(),
                                               Palette::sage.withAlpha(0.035f), 0.0f, lane.getBottom(),
                                               false));
        g.fillPath(keyFill);
        g.setColour(Palette::sage.withAlpha(0.12f));
        g.strokePath(keyLine, juce::PathStrokeType(3.1f));
        g.setColour(Palette::sage.interpolatedWith(Palette::ivory, 0.10f));
        g.strokePath(keyLine, juce::PathStrokeType(1.45f));
    }

    // The gate track along the lane top and its open runs.
    g.setColour(Palette::skyBlue.withAlpha(0.18f));
    g.fillRect(lane.getX(), lane.getY(), lane.getWidth(), 3.0f);
    g.setColour(Palette::skyBlue.withAlpha(0.82f));
    for (const auto& run : gateRuns)
        g.fillRect(run.getX(), lane.getY(), run.getWidth(), 3.0f);
}

void KickScopePainter::paintHits(juce::Graphics& g, const ScopePaintState& s,
                                 const juce::Rectangle<float>& plot)
{
    const auto& nav = *s.navigation;
    const auto& w = *s.window;
    const auto& snap = *s.snapshot;
    const bool frozen = nav.isFrozen();
    const auto& lane = geometry::keyLane;
    const bool ruler = frozen && nav.getRuler().active;

    // The newest hit in view, for the flash.
    int newest = -1;
    for (int i = nav.getViewEnd() - 1; i >= nav.getViewStart(); --i)
        if (w[i].valid && w[i].hit)
        {
            newest = i;
            break;
        }
    float flash = 0.0f;
    if (!frozen && newest >= 0)
    {
        const float age = (float)(lastFrame - newest) / 120.0f;
        if (age < 0.3f)
            flash = std::min(s.hitFlash, 1.0f - age / 0.3f);
    }
    if (flash > 0.0f)
    {
        const float x = nav.hitX(newest, w[newest].hitPosition);
        const float intensity = flash * 0.29f;
        const float radius = (1.0f - intensity) * 5.5f + 5.5f;
        g.setGradientFill(juce::ColourGradient(Palette::amberLight.withAlpha(intensity), x, plot.getCentreY(),
                                               Palette::amberLight.withAlpha(0.0f), x + radius,
                                               plot.getCentreY(), true));
        g.fillRect(juce::Rectangle<float>::leftTopRightBottom(x - radius, plot.getY(), x + radius,
                                                              lane.getBottom()));
    }

    const int selectedFrame =
        frozen && snap.getSelectedHit() >= 0 ? snap.retainedHit(snap.getSelectedHit()) : -1;
    const int previewFrame =
        frozen && nav.getPreviewHit() >= 0 && nav.getPreviewHit() < snap.retainedHitCount()
            ? snap.retainedHit(nav.getPreviewHit())
            : -1;

    auto markerLine = [&](float x, juce::Colour colour)
    {
        g.setColour(colour);
        if (ruler)
        {
            g.fillRect(x - 0.5f, plot.getY(), 1.0f, plot.getHeight());
            g.fillRect(x - 0.5f, lane.getY(), 1.0f, lane.getHeight());
        }
        else
            g.fillRect(x - 0.5f, plot.getY(), 1.0f, lane.getBottom() - plot.getY());
    };
    auto triangle = [&](float x, float halfWidth)
    {
        juce::Path t;
        t.addTriangle(x - halfWidth, plot.getY() - 7.0f, x + halfWidth, plot.getY() - 7.0f, x,
                      plot.getY() - 1.0f);
        g.fillPath(t);
    };

    for (int i = nav.getViewStart(); i < nav.getViewEnd(); ++i)
    {
        const auto& f = w[i];
        if (!f.valid || !f.hit || i == selectedFrame || (i == previewFrame && !ruler))
            continue;
        const float x = nav.hitX(i, f.hitPosition);
        const float boost = i == newest ? 0.34f * flash : 0.0f;
        markerLine(x, Palette::amberLight.withAlpha(0.38f + boost));
        g.setColour(Palette::amberLight.withAlpha(0.9f));
        if (frozen)
            triangle(x, 2.25f);
        else
        {
            const float width = 2.0f * flash + 2.5f;
            g.fillRoundedRectangle(x - width * 0.5f, plot.getY(), width, 6.0f, width * 0.5f);
        }
    }

    auto emphasised = [&](int frame, juce::Colour colour, juce::Colour cutDot, juce::Colour keyDot)
    {
        if (frame < 0 || !nav.isInView(frame) || !w[frame].valid)
            return;
        const auto& f = w[frame];
        const float x = nav.hitX(frame, f.hitPosition);
        markerLine(x, colour.withAlpha(0.86f));
        g.setColour(colour);
        triangle(x, 3.5f);
        const float right = nav.frameRight(frame);
        g.setColour(cutDot);
        g.fillEllipse(
            juce::Rectangle<float>(5.0f, 5.0f).withCentre({right, geometry::cutToY(plot, f.reductionDb)}));
        g.setColour(keyDot);
        g.fillEllipse(juce::Rectangle<float>(5.0f, 5.0f)
                          .withCentre({right, geometry::keyLevelToY(keyLevelDbfs(f.keyPeak))}));
    };
    emphasised(selectedFrame, Palette::skyBlue, Palette::steelBlue, Palette::sage);
    if (!ruler && previewFrame != selectedFrame)
        emphasised(previewFrame, Palette::ivory, Palette::ivory, Palette::ivory);
}

void KickScopePainter::paintDetectorLines(juce::Graphics& g, const ScopePaintState& s)
{
    const bool frozen = s.navigation->isFrozen();
    const float t = frozen ? s.snapshot->settingsAtFreeze().thresholdDbfs : s.thresholdDb;
    if (!std::isfinite(t))
        return;
    const auto& lane = geometry::keyLane;
    const float yOpen = geometry::keyLevelToY(t);
    const bool closeShown = t - 6.0f > -60.0f;
    const float yClose = geometry::keyLevelToY(t - 6.0f);
    const float d = frozen ? 0.0f : (s.thresholdDragging ? 1.0f : s.thresholdHighlight);
    if (d > 0.0f && closeShown)
    {
        g.setColour(Palette::skyBlue.withAlpha(0.22f * d));
        g.fillRect(juce::Rectangle<float>::leftTopRightBottom(lane.getX(), yOpen, lane.getRight(), yClose));
    }
    g.setColour(Palette::skyBlue.withAlpha(0.62f + 0.3f * d));
    dashedHorizontal(g, lane.getX(), lane.getRight(), yOpen, 9.0f, 4.0f, 1.0f);
    if (closeShown)
    {
        g.setColour(Palette::skyBlue.withAlpha(0.5f + 0.3f * d));
        dashedHorizontal(g, lane.getX(), lane.getRight(), yClose, 1.5f, 4.0f, 1.0f);
    }
    if (!frozen)
    {
        // The handle: drag it to set the Threshold.
        const juce::Rectangle<float> handle{geometry::thresholdHandleX, yOpen - 4.0f, 8.0f, 8.0f};
        fillAndStrokeRoundedRect(g, handle,
                                 Palette::inkBlack.interpolatedWith(Palette::skyBlue, 0.25f + 0.5f * d),
                                 Palette::skyBlue, 2.0f);
        juce::Path arrows;
        const float cx = handle.getCentreX(), cy = handle.getCentreY();
        arrows.addTriangle(cx - 2.0f, cy - 0.7f, cx + 2.0f, cy - 0.7f, cx, cy - 3.0f);
        arrows.addTriangle(cx - 2.0f, cy + 0.7f, cx + 2.0f, cy + 0.7f, cx, cy + 3.0f);
        g.setColour(Palette::ivory);
        g.fillPath(arrows);
    }
    if (s.follow)
    {
        const auto level = [](float v) { return juce::String(v, 1) + " dBFS"; };
        drawThemeText(g, "Open " + level(t), {808.0f, 270.0f, 125.0f, 15.0f}, 10.5f, Palette::skyBlue,
                      Justification::centredRight);
        drawThemeText(g, "Close " + level(t - 6.0f), {939.0f, 270.0f, 129.0f, 15.0f}, 10.5f,
                      Palette::skyBlue.withAlpha(0.75f), Justification::centredRight);
    }
}

void KickScopePainter::paintHover(juce::Graphics& g, const ScopePaintState& s,
                                  const juce::Rectangle<float>& plot)
{
    const auto& nav = *s.navigation;
    if (!s.hoverX || nav.getRuler().dragging || !anyValid)
        return;
    const auto& w = *s.window;
    const float px = *s.hoverX;
    int frame = nav.frameAt(px);
    if (!w[frame].valid)
    {
        // The nearest valid frame in view stands in.
        int best = -1;
        for (int d = 1; d < nav.getSpanFrames() && best < 0; ++d)
            for (int c : {frame - d, frame + d})
                if (best < 0 && nav.isInView(c) && w[c].valid)
                    best = c;
        if (best < 0)
            return;
        frame = best;
    }
    const auto& f = w[frame];
    const float x = nav.frameRight(frame);
    const auto& lane = geometry::keyLane;
    g.setColour(Palette::inkBlack);
    g.fillRect(x - 1.5f, plot.getY(), 3.0f, lane.getBottom() - plot.getY());
    g.setColour(Palette::ivory);
    g.fillRect(x - 0.5f, plot.getY(), 1.0f, lane.getBottom() - plot.getY());
    g.setColour(Palette::amber);
    g.fillEllipse(juce::Rectangle<float>(6.0f, 6.0f).withCentre({x, geometry::cutToY(plot, f.reductionDb)}));
    g.setColour(Palette::sage);
    g.fillEllipse(
        juce::Rectangle<float>(6.0f, 6.0f).withCentre({x, geometry::keyLevelToY(keyLevelDbfs(f.keyPeak))}));

    const bool rightHalf = px > plot.getCentreX();
    const juce::Rectangle<float> box{rightHalf ? px - 161.0f : px + 9.0f, 174.5f, 151.0f, 76.0f};
    fillAndStrokeRoundedRect(g, box, Palette::inkBlack.withAlpha(0.94f), Palette::lineGrey, 4.0f);
    const bool frozen = nav.isFrozen();
    const bool newestFrame = frame == lastFrame;
    drawThemeText(g, frameAgeText(frame, frozen), {box.getX() + 8.0f, box.getY() + 4.0f, 90.0f, 16.0f}, 12.0f,
                  frozen && newestFrame ? Palette::skyBlue : Palette::ivory, Justification::centredLeft,
                  true);
    if (f.hit)
    {
        const juce::Rectangle<float> badge{box.getRight() - 58.0f, box.getY() + 5.0f, 52.0f, 15.0f};
        g.setColour(Palette::amberLight.withAlpha(0.12f));
        g.fillRoundedRectangle(badge, 3.0f);
        drawThemeText(g, "Kick hit", badge, 10.5f, Palette::amberLight, Justification::centred, true);
    }
    auto row = [&](int r, const char* label, const juce::String& value, juce::Colour colour)
    {
        const float y = box.getY() + 22.0f + (float)r * 16.0f;
        drawThemeText(g, label, {box.getX() + 8.0f, y, 40.0f, 16.0f}, 11.5f, Palette::stone,
                      Justification::centredLeft);
        drawThemeText(g, value, {box.getX() + 48.0f, y, 95.0f, 16.0f}, 11.5f, colour,
                      Justification::centredRight);
    };
    row(0, "Cut", cutText(f.reductionDb), Palette::amber);
    row(1, "Key", keyLevelText(f.keyPeak), Palette::sage);
    row(2, "Gate", f.gateOpen ? "Open" : "Closed", f.gateOpen ? Palette::skyBlue : Palette::stone);
}

void KickScopePainter::paintTimeAxis(juce::Graphics& g, const ScopePaintState& s)
{
    const auto& nav = *s.navigation;
    const bool frozen = nav.isFrozen();
    const int end = nav.getViewEnd();
    // The row belongs to the undo/redo message while it shows, and to the overview strip while frozen.
    if (frozen || s.showToast)
        return;
    for (int k = 0; k <= 4; ++k)
    {
        const float x = 92.0f + (float)k * 976.0f / 4.0f;
        const auto text = timeAxisLabel(k, nav.getSpanFrames(), end, frozen);
        juce::Rectangle<float> r;
        Justification j = Justification::centred;
        if (k == 0)
        {
            r = {x, 326.0f, 80.0f, 20.0f};
            j = Justification::centredLeft;
        }
        else if (k == 4)
        {
            const float width = frozen && end == ScopeNavigation::windowFrames ? 96.0f : 76.0f;
            r = {x - width, 326.0f, width, 20.0f};
            j = Justification::centredRight;
        }
        else
            r = {x - 30.0f, 326.0f, 60.0f, 20.0f};
        const bool freezePoint = k == 4 && frozen && end == ScopeNavigation::windowFrames;
        drawThemeText(g, text, r, 11.5f,
                      freezePoint ? Palette::amberLight
                      : k == 4    ? Palette::ivory
                                  : Palette::stone,
                      j);
    }
}

void KickScopePainter::paintStatusRow(juce::Graphics& g, const ScopePaintState& s,
                                      const juce::String& frozenStatus)
{
    scope::paintStatusRow(g, s, frozenStatus);
}

} // namespace quill::scope
