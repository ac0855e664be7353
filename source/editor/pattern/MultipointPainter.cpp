/*
 * Draws the editor from a state passed in for each paint, back to front: panel and texts, graph
 * and grid lines, envelope, points, labels, focus outline. Between paints it keeps just the
 * envelope path, with the pattern and graph rectangle it was built from. Paint compares these with
 * the new state and rebuilds the path first if either differs, so changes of hover, selection or
 * focus reuse it.
 */
#include "editor/pattern/MultipointPainter.h"

#include "editor/editing/DirectEdits.h"
#include "editor/look/ThemeHelpers.h"
#include "editor/pattern/PatternGeometry.h"
#include "engine/MultipointPattern.h"

namespace quill::pattern
{

void MultipointPainter::rebuildPath(const MultipointPattern& pattern, const juce::Rectangle<float>& graph)
{
    auto enabled = pattern;
    // Switched on in a copy, so the curve is evaluated through the points even while the pattern
    // itself is off.
    enabled.enabled = true;
    PatternEvaluator evaluator(enabled);

    envelopePath.clear();
    const auto& first = pattern.points[0];
    envelopePath.startNewSubPath(positionAt(graph, first.phase, first.cut));
    for (int k = 0; k + 1 < pattern.count; ++k)
    {
        const auto& a = pattern.points[(size_t)k];
        const auto& b = pattern.points[(size_t)k + 1];
        if (a.segment == segmentStep)
        {
            // A step holds the cut of its first point up to the next phase and then jumps. Two
            // exact lines keep the jump vertical, where sampling would slant it.
            envelopePath.lineTo(positionAt(graph, b.phase, a.cut));
            envelopePath.lineTo(positionAt(graph, b.phase, b.cut));
            continue;
        }
        // Starts at 1 because the path already stands on point a. For a segment from 0.2 to 0.6, s
        // = 8 of 32 gives phase 0.3. The multiplication by s comes first and is in double, so the
        // division does not truncate.
        for (int s = 1; s <= pathStepsPerSegment; ++s)
        {
            const double phase =
                (double)a.phase + ((double)b.phase - (double)a.phase) * s / pathStepsPerSegment;
            envelopePath.lineTo(positionAt(graph, phase, evaluator.cutAt(phase)));
        }
    }
    // The pattern is stored as it was given, not the copy switched on above, because paint
    // compares it with the next state's pattern.
    pathPattern = pattern;
    pathGraph = graph;
    ++rebuilds;
}

void MultipointPainter::paint(juce::Graphics& g, const MultipointPaintState& state)
{
    const auto& pattern = state.pattern;
    const auto graph = graphArea(state.bounds.getWidth(), state.bounds.getHeight());
    // The empty check covers the first paint, when the default pattern and rectangle could happen
    // to equal the new ones.
    if (pathGraph != graph || !samePattern(pattern, pathPattern, true) || envelopePath.isEmpty())
        rebuildPath(pattern, graph);

    fillAndStrokeRoundedRect(g, state.bounds.toFloat(), Palette::inkBlack.withAlpha(0.32f),
                             Palette::lineGrey.withAlpha(0.55f), 5.0f);
    drawThemeText(g, "MULTI-POINT ENVELOPE", {4.0f, 0.0f, 265.0f, 24.0f}, 14.5f, Palette::ivory,
                  juce::Justification::centredLeft, true);
    const auto& sel = pattern.points[(size_t)juce::jlimit(0, pattern.count - 1, state.selected)];
    drawThemeText(g,
                  "P" + juce::String(state.selected + 1) + "  " + juce::String(sel.phase * 100.0f, 1) +
                      "% / " + juce::String(sel.cut * 100.0f, 1) + "% cut",
                  {270.0f, 0.0f, 210.0f, 24.0f}, 11.0f, Palette::amberLight,
                  juce::Justification::centredLeft);

    g.setColour(Palette::inkBlack);
    g.fillRect(graph);
    // Seventeen lines mark sixteenths of the cycle, with every fourth one stronger. They do not
    // follow the time grid chosen for dragging.
    for (int i = 0; i <= 16; ++i)
    {
        const float x = graph.getX() + graph.getWidth() * (float)i / 16.0f;
        g.setColour(Palette::lineGrey.withAlpha(i % 4 == 0 ? 0.55f : 0.28f));
        g.drawVerticalLine(juce::roundToInt(x), graph.getY(), graph.getBottom());
    }

    g.setColour(Palette::amber);
    g.strokePath(envelopePath, juce::PathStrokeType(1.6f, juce::PathStrokeType::curved));

    for (int k = 0; k < pattern.count; ++k)
    {
        const auto centre = positionOf(graph, pattern.points[(size_t)k]);
        const bool isSelected = k == state.selected;
        // A dragged point counts as hovered even if the hover index names another, so its ring
        // stays at full strength.
        const bool isHovered = k == state.hovered || (state.dragging && isSelected);
        // The ring takes precedence over the hover disc, so a selected point under the pointer
        // gets a brighter ring and no disc. The dot is drawn last, on top of either.
        if (isSelected)
        {
            g.setColour(Palette::amberLight.withAlpha(isHovered ? 1.0f : 0.8f));
            g.drawEllipse(juce::Rectangle<float>(12.0f, 12.0f).withCentre(centre), 1.3f);
        }
        else if (isHovered)
        {
            g.setColour(Palette::ivory.withAlpha(0.35f));
            g.fillEllipse(juce::Rectangle<float>(12.0f, 12.0f).withCentre(centre));
        }
        g.setColour(isSelected ? Palette::amberLight : Palette::ivory);
        g.fillEllipse(juce::Rectangle<float>(7.0f, 7.0f).withCentre(centre));
    }

    paintLabels(g, state, graph);
    if (state.focused)
    {
        g.setColour(Palette::ivory);
        // Lies one pixel outside the graph, within the two pixels the editor repaints when the
        // focus changes.
        g.drawRect(graph.expanded(1.0f), 1.0f);
    }
}

void MultipointPainter::paintLabels(juce::Graphics& g, const MultipointPaintState& state,
                                    const juce::Rectangle<float>& graph)
{
    // The first point sits on the graph's left edge: the scale ends clear of its selection ring.
    const float labelWidth = juce::jmax(0.0f, graph.getX() - 9.0f);
    drawThemeText(g, "0 dB", {0.0f, graph.getY() - 6.0f, labelWidth, 12.0f}, 10.0f, Palette::stone,
                  juce::Justification::centredRight);
    // The bottom of the graph is the full cut, so its label is the depth with a minus sign: a
    // depth of 24 reads -24.0.
    drawThemeText(g, "-" + juce::String(state.depthDb, 1),
                  {0.0f, graph.getBottom() - 6.0f, labelWidth, 12.0f}, 10.0f, Palette::stone,
                  juce::Justification::centredRight);
    drawThemeText(g, "Drag points  |  Double-click: add  |  Delete: remove  |  Arrows: time / cut",
                  {graph.getX(), graph.getBottom() + 2.0f, graph.getWidth(),
                   (float)state.bounds.getHeight() - graph.getBottom() - 2.0f},
                  10.0f, Palette::stone, juce::Justification::centred);
}

} // namespace quill::pattern
