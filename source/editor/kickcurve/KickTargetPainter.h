#pragma once

#include "engine/DuckCurve.h"

#include <juce_graphics/juce_graphics.h>

namespace quill::kickcurve
{

// What one paint of the Kick target editor shows.
struct TargetPaintState
{
    juce::Rectangle<int> bounds; // the editor's local bounds
    DuckCurve curve;
    float depthDb = 0.0f;
    bool selectedIsReturn = false;
    int hovered = -1;            // a TargetHandle
    bool active = false;         // the editor has the keyboard focus or a drag runs
    float selectedTiming = 0.0f; // the selected handle's timing in percent
};

// Draws the Kick target editor: background and title, the scale and the captions under the graph, the
// target curve as the engine evaluates it, the Hold square and the Return disc with the hover disc, and
// while the editor is in use the ring around the selected handle and its readout. The curve's path is
// built once per change of the curve or of the graph.
class KickTargetPainter
{
public:
    void paint(juce::Graphics& g, const TargetPaintState& state);
    // The next paint builds the path again.
    void forgetPath() noexcept { pathValid = false; }
    int getPathRebuilds() const noexcept { return rebuilds; }

    static constexpr int curveSamples = 201;

private:
    void rebuildPath(const DuckCurve& curve, const juce::Rectangle<float>& graph);
    static void paintHandles(juce::Graphics& g, const TargetPaintState& state,
                             const juce::Rectangle<float>& graph);

    DuckCurve pathCurve;
    juce::Rectangle<float> pathGraph;
    juce::Path curvePath;
    bool pathValid = false;
    int rebuilds = 0;
};

} // namespace quill::kickcurve
