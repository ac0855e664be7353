/*
 * Turns a window of recorded scope frames into drawing by two paths. build() walks the frames and
 * stores the cut, key and gate shapes, which the draw methods then paint without going back to the
 * frames, so it has to run again when the frames or their geometry change. The waveform lane
 * stores nothing: waveLaneScaleOf() finds the scale that paintWaveBars() divides by. Both paths
 * place bins through one helper, so the cut step and the waveform bar of a bin line up.
 */
#include "editor/scope/TraceRenderer.h"

#include "editor/display/WaveformLanePainter.h"
#include "editor/face/DisplayGeometry.h"
#include "editor/look/ThemeHelpers.h"
#include "editor/scope/KickScopePainter.h"
#include "editor/scope/ScopeTexts.h"
#include "editor/scope/TraceBuilder.h"

#include <cmath>
#include <limits>

namespace quill::scope
{
namespace
{
// A bin's share of its frame: bins are laid out in proportion to their sample counts.
template <typename Fn> void forEachBin(const ScopeFrameView& f, float left, float width, Fn&& fn)
{
    // Negative counts add nothing, so the shares below make up the full width. Counts 32, 0 and 96
    // over a width of 8 total 128 and give pieces 2 and 6 wide, at left and left + 2.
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

void TracePaths::build(const ScopeWindow& w, const FrameGeometry& geo, const juce::Rectangle<float>& plot,
                       float columnWidth, int first, int cutFrom, int last)
{
    cutLine.clear();
    cutFill.clear();
    keyLine.clear();
    keyFill.clear();
    gateRuns.clear();
    anyValid = false;
    firstValid = -1;

    const float top = plot.getY();
    const float keyBottom = geometry::keyLane.getBottom();
    const float fw = geo.width;

    // Applied cut: steps per bin (or per frame), joined across valid frames, broken by invalid ones. The
    // key line joins the right edges of valid frames.
    TraceBuilder cut{cutLine, cutFill, top, columnWidth}, key{keyLine, keyFill, keyBottom, columnWidth};
    // A bin becomes a level tread from x0 to x1. The next bin starts at this x1, so the line
    // joining them is the vertical riser.
    auto cutStep = [&](float x0, float x1, float cutDb)
    {
        const float y = geometry::cutToY(plot, cutDb);
        cut.to(x0, y);
        cut.to(x1, y);
    };

    int gateStart = -1;
    for (int i = std::max(0, first); i < last; ++i)
    {
        const auto& f = w[i];
        const bool drawn = i >= cutFrom;
        if (!f.valid)
        {
            // Closing both builders keeps line and fill from bridging the gap. An open gate run
            // stops at this frame's left edge.
            cut.close();
            key.close();
            if (gateStart >= 0)
                gateRuns.add(
                    juce::Rectangle<float>::leftTopRightBottom(geo.left(gateStart), 0.0f, geo.left(i), 1.0f));
            gateStart = -1;
            continue;
        }
        // Frames before cutFrom feed just the key line and don't count towards anyValid or
        // firstValid.
        if (drawn)
        {
            anyValid = true;
            if (firstValid < 0)
                firstValid = i;
            const float left = geo.left(i);
            bool stepped = false;
            forEachBin(f, left, fw,
                       [&](const ScopeBinView& b, float x, float bw)
                       {
                           if (!b.gainValid)
                               return;
                           // minGain is a linear factor and the cut is its loss in dB: 0.5 gives
                           // about 6.02. A gain of 0.000001 (-120 dB) is held to a cut of 100, and
                           // zero, negative, NaN or infinite gains take the same 100 without
                           // reaching log10.
                           const float gain = b.minGain;
                           const float binCut = gain > 0.0f && std::isfinite(gain)
                                                    ? -std::max(20.0f * std::log10(gain), -100.0f)
                                                    : 100.0f;
                           // Bins skipped above leave no break: the line runs straight from the
                           // last valid bin's right edge to the next one's left edge.
                           cutStep(x, x + bw, binCut);
                           stepped = true;
                       });
            // No bin had both samples and a valid gain, so the frame's own reduction spans its
            // width.
            if (!stepped)
                cutStep(left, left + fw, f.reductionDb);

            if (f.gateOpen && gateStart < 0)
                gateStart = i;
            else if (!f.gateOpen && gateStart >= 0)
            {
                // The run ends where the first closed frame begins: open frames 3 and 4 before a
                // closed 5 give left(3) to left(5). The height is nominal, as drawKey() reads just
                // x and width.
                gateRuns.add(
                    juce::Rectangle<float>::leftTopRightBottom(geo.left(gateStart), 0.0f, geo.left(i), 1.0f));
                gateStart = -1;
            }
        }
        // One point per frame, at its right edge. The frame before the view thus puts its point on
        // the view's left edge.
        key.to(geo.right(i), geometry::keyLevelToY(keyLevelDbfs(f.keyPeak)));
    }
    // The builders hold back points of the current pixel column; closing adds them and returns the
    // fills to their baselines.
    cut.close();
    key.close();
    if (gateStart >= 0)
        gateRuns.add(
            juce::Rectangle<float>::leftTopRightBottom(geo.left(gateStart), 0.0f, geo.left(last), 1.0f));
}

void TracePaths::draw(juce::Graphics& g, const juce::Rectangle<float>& plot, float trackLeft,
                      float trackRight) const
{
    drawCut(g, plot);
    drawKey(g, trackLeft, trackRight);
}

void TracePaths::drawCut(juce::Graphics& g, const juce::Rectangle<float>& plot) const
{
    juce::ColourGradient wash(Palette::amber.withAlpha(0.035f), 0.0f, plot.getY(),
                              Palette::amber.withAlpha(0.10f), 0.0f, plot.getBottom(), false);
    wash.addColour(0.55, Palette::amber.withAlpha(0.055f));
    g.setGradientFill(wash);
    g.fillPath(cutFill);
    // The wide faint stroke goes first, as a halo showing 1.3 units on each side of the line.
    g.setColour(Palette::ivory.withAlpha(0.08f));
    g.strokePath(cutLine,
                 juce::PathStrokeType(4.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.setColour(Palette::ivory.withAlpha(0.94f));
    g.strokePath(cutLine,
                 juce::PathStrokeType(1.9f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void TracePaths::drawKey(juce::Graphics& g, float trackLeft, float trackRight) const
{
    const auto& lane = geometry::keyLane;
    {
        // The clip ends with this block, so it holds the key's fill and strokes but not the gate
        // track drawn afterwards.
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
    g.fillRect(trackLeft, lane.getY(), trackRight - trackLeft, 3.0f);
    g.setColour(Palette::skyBlue.withAlpha(0.82f));
    for (const auto& run : gateRuns)
        g.fillRect(run.getX(), lane.getY(), run.getWidth(), 3.0f);
}

void paintUnrecordedShade(juce::Graphics& g, const juce::Rectangle<float>& plot, float from, float x)
{
    g.setColour(juce::Colours::black.withAlpha(0.26f));
    g.fillRect(juce::Rectangle<float>::leftTopRightBottom(from, plot.getY(), x, plot.getBottom()));
    g.fillRect(juce::Rectangle<float>::leftTopRightBottom(from, geometry::keyLane.getY(), x,
                                                          geometry::keyLane.getBottom()));
    g.setColour(Palette::lineGrey.withAlpha(0.5f));
    g.fillRect(x - 0.5f, plot.getY(), 1.0f, geometry::keyLane.getBottom() - plot.getY());
}

WaveLaneScale waveLaneScaleOf(const ScopeWindow& w, int first, int last, int choice) noexcept
{
    const auto shown = WaveSignals::of(choice);
    float peak = 0.0f;
    bool anyBin = false;
    for (int i = std::max(0, first); i < last; ++i)
    {
        const auto& f = w[i];
        if (!f.valid)
            continue;
        for (const auto& b : f.bins)
        {
            if (!b.binValid || b.count <= 0)
                continue;
            // Set whichever signals are shown, so a silent lane (peak 0) can be told from an empty
            // one.
            anyBin = true;
            // Hidden signals don't affect the scale: for choice 3, input 0.3 and key 0.5 give 0.5
            // even if the output reached 0.9.
            if (shown.input)
                peak = std::max({peak, std::abs(b.inputMin), std::abs(b.inputMax)});
            if (shown.output)
                peak = std::max({peak, std::abs(b.outputMin), std::abs(b.outputMax)});
            if (shown.key)
                peak = std::max({peak, std::abs(b.keyMin), std::abs(b.keyMax)});
        }
    }
    return {display::waveformLaneScale(anyBin ? peak : 0.0f), anyBin};
}

void paintWaveBars(juce::Graphics& g, const ScopeWindow& w, const FrameGeometry& geo, int first, int last,
                   int choice, float scale)
{
    const auto& lane = geometry::waveLane;
    const auto shown = WaveSignals::of(choice);
    // The bins are far narrower than a device pixel on the longer spans: the bars that fall in one device
    // column are drawn as one, over their joint extent, and each column is filled on its own. One list of
    // thousands of overlapping fractional rectangles costs an edge table sorted row by row every frame.
    const float deviceScale = juce::jmax(0.25f, g.getInternalContext().getPhysicalPixelScaleFactor());
    auto signal = [&](juce::Colour colour, float ScopeBinView::*lo, float ScopeBinView::*hi)
    {
        g.setColour(colour);
        // A value equal to scale reaches 46% of the lane's height from the centre, leaving 4% free
        // at that edge.
        const float k = 0.46f * lane.getHeight() / scale;
        int column = std::numeric_limits<int>::min();
        juce::Rectangle<float> merged;
        auto flush = [&]
        {
            if (!merged.isEmpty())
                g.fillRect(merged);
            merged = {};
        };
        for (int i = std::max(0, first); i < last; ++i)
        {
            const auto& f = w[i];
            if (!f.valid)
                continue;
            forEachBin(f, geo.left(i), geo.width,
                       [&](const ScopeBinView& b, float x, float bw)
                       {
                           if (!b.binValid)
                               return;
                           // y grows downwards, so the maximum gives the upper edge. Non-finite
                           // samples, or a scale of 0, give non-finite edges and the bar is
                           // dropped.
                           float y0 = lane.getCentreY() - (b.*hi) * k, y1 = lane.getCentreY() - (b.*lo) * k;
                           if (!std::isfinite(y0) || !std::isfinite(y1))
                               return;
                           y0 = juce::jlimit(lane.getY(), lane.getBottom(), y0);
                           y1 = juce::jlimit(lane.getY(), lane.getBottom(), y1);
                           // Silence or a constant level would have almost no height. In a lane 40
                           // high at scale 1, k is 18.4, so samples from -0.01 to 0.01 span 0.368
                           // and are widened to 0.7 about their middle.
                           if (y1 - y0 < 0.7f)
                           {
                               const float c = (y0 + y1) * 0.5f;
                               y0 = c - 0.35f;
                               y1 = c + 0.35f;
                           }
                           const juce::Rectangle<float> bar{x, y0, std::max(0.35f, bw), y1 - y0};
                           // The centre picks the column: at a device scale of 2, a bar centred at
                           // 10.275 falls in column 20 and one at 10.575 in column 21. Bars arrive
                           // left to right, so a new column means the previous group is complete.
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
        // The last column's group is still held when the frames run out.
        flush();
    };
    if (shown.input)
        signal(Palette::steelBlue.withAlpha(0.46f), &ScopeBinView::inputMin, &ScopeBinView::inputMax);
    if (shown.output)
        signal(Palette::mint.withAlpha(0.86f), &ScopeBinView::outputMin, &ScopeBinView::outputMax);
    if (shown.key)
        signal(Palette::amberLight.withAlpha(0.86f), &ScopeBinView::keyMin, &ScopeBinView::keyMax);
}

} // namespace quill::scope
