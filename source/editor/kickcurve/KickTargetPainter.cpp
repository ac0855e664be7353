/*
 * Paints the Kick target editor from a TargetPaintState, back to front: panel and texts, graph,
 * curve, handles and readout. paint works out the graph area from the bounds and rebuilds the
 * stored path only if it was forgotten or if the graph or a compared curve field differs from
 * those it was built with. The handles come from the same geometry functions that the input uses
 * for hit tests, so they are drawn where a press finds them.
 */
#include "editor/kickcurve/KickTargetPainter.h"

#include "editor/kickcurve/TargetGeometry.h"
#include "editor/look/ThemeHelpers.h"

namespace quill::kickcurve
{

namespace
{
bool sameCurve(const DuckCurve& a, const DuckCurve& b)
{
    return a.hold == b.hold && a.returnPhase == b.returnPhase && a.nodeEnabled == b.nodeEnabled &&
           a.nodePhase == b.nodePhase && a.nodeLevel == b.nodeLevel && a.nodeSlope == b.nodeSlope &&
           a.invert == b.invert;
}
} // namespace

void KickTargetPainter::rebuildPath(const DuckCurve& curve, const juce::Rectangle<float>& graph)
{
    curvePath.clear();
    for (int i = 0; i < curveSamples; ++i)
    {
        // The step and curveSamples belong together: 201 samples at 0.005 run from phase 0 to
        // exactly the cycle's end, as 200 * 0.005 is 1. Changing one alone would end the curve
        // short of the graph's right edge or beyond it.
        const double phase = i * 0.005;
        const juce::Point<float> pt(graph.getX() + (float)phase * graph.getWidth(),
                                    graph.getY() + cutAt(curve, phase) * graph.getHeight());
        if (i == 0)
            curvePath.startNewSubPath(pt);
        else
            curvePath.lineTo(pt);
    }
    // The curve and graph are kept as the key that the next paint compares with its own.
    pathCurve = curve;
    pathGraph = graph;
    pathValid = true;
    ++rebuilds;
}

void KickTargetPainter::paint(juce::Graphics& g, const TargetPaintState& state)
{
    const auto graph = graphArea(state.bounds.getWidth(), state.bounds.getHeight());
    if (!pathValid || pathGraph != graph || !sameCurve(state.curve, pathCurve))
        rebuildPath(state.curve, graph);

    const float width = (float)state.bounds.getWidth();
    fillAndStrokeRoundedRect(g, state.bounds.toFloat(), Palette::inkBlack.withAlpha(0.32f),
                             Palette::lineGrey.withAlpha(0.55f), 5.0f);
    // The title's area ends at width - 436, left of the shape box that the editor places at width
    // - 382.
    drawThemeText(g, "TARGET ENVELOPE  /  NEXT HIT", {4.0f, 2.0f, width - 440.0f, 25.0f}, 14.5f,
                  Palette::ivory, juce::Justification::centredLeft, true);

    // Each scale label is 12 px high and starts 6 px above its graph edge, which centres it on
    // that edge. It ends at x = 35, just short of the graph's left side at 38.
    drawThemeText(g, "0 dB", {0.0f, graph.getY() - 6.0f, 35.0f, 12.0f}, 10.0f, Palette::stone,
                  juce::Justification::centredRight);
    drawThemeText(g, "-" + juce::String(state.depthDb, 1), {0.0f, graph.getBottom() - 6.0f, 35.0f, 12.0f},
                  10.0f, Palette::stone, juce::Justification::centredRight);
    // The three captions share this strip and stay apart by their justification alone. In an
    // editor 200 px high the graph ends at 182, so the strip runs from 184 to 200.
    const juce::Rectangle<float> under{graph.getX(), graph.getBottom() + 2.0f, graph.getWidth(),
                                       (float)state.bounds.getHeight() - graph.getBottom() - 2.0f};
    drawThemeText(g, "Hit", under, 10.0f, Palette::stone, juce::Justification::centredLeft);
    drawThemeText(g, "Cycle end", under, 10.0f, Palette::stone, juce::Justification::centredRight);
    drawThemeText(g, "Drag Hold / Return handles  |  H/R + arrows", under, 10.0f, Palette::stone,
                  juce::Justification::centred);

    // The fill has to come before the frame and the curve, or it would cover them.
    g.setColour(Palette::inkBlack);
    g.fillRect(graph);
    g.setColour(Palette::lineGrey);
    g.drawRect(graph, 1.0f);
    g.setColour(Palette::amber);
    g.strokePath(curvePath, juce::PathStrokeType(1.5f, juce::PathStrokeType::curved));

    paintHandles(g, state, graph);

    if (state.active)
        drawThemeText(g,
                      juce::String(state.selectedIsReturn ? "R  RETURN " : "H  HOLD ") +
                          juce::String(state.selectedTiming, 1) + "%",
                      {width - 180.0f, 4.0f, 176.0f, 20.0f}, 10.0f, Palette::amberLight,
                      juce::Justification::centredRight, true);
}

void KickTargetPainter::paintHandles(juce::Graphics& g, const TargetPaintState& state,
                                     const juce::Rectangle<float>& graph)
{
    // Hold is drawn first, so Return lies on top where the two overlap.
    for (const bool isReturn : {false, true})
    {
        const auto centre = handlePosition(graph, state.curve, isReturn);
        const bool isSelected = isReturn == state.selectedIsReturn;
        const int index = isReturn ? returnHandle : holdHandle;
        // The selected handle of an active editor gets no hover disc, as the ring drawn below has
        // the same 12 px size. The disc stays inside the 16 px area that setHovered repaints.
        if (state.hovered == index && !(state.active && isSelected))
        {
            g.setColour(Palette::ivory.withAlpha(0.3f));
            g.fillEllipse(juce::Rectangle<float>(12.0f, 12.0f).withCentre(centre));
        }
        const auto box = juce::Rectangle<float>(6.0f, 6.0f).withCentre(centre);
        g.setColour(isSelected && state.active ? Palette::amberLight : Palette::ivory);
        if (isReturn)
            g.fillEllipse(box);
        else
            g.fillRect(box);
        if (state.active && isSelected)
        {
            const auto ring = juce::Rectangle<float>(12.0f, 12.0f).withCentre(centre);
            g.setColour(Palette::ivory);
            if (isReturn)
                g.drawEllipse(ring, 1.2f);
            else
                g.drawRect(ring, 1.2f);
        }
    }
}

} // namespace quill::kickcurve
