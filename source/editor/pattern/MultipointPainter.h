#pragma once

#include "engine/MultipointPattern.h"

#include <juce_graphics/juce_graphics.h>

namespace quill::pattern
{

// What one paint of the multi-point editor shows.
struct MultipointPaintState
{
    juce::Rectangle<int> bounds; // the editor's local bounds
    MultipointPattern pattern;
    int selected = 1;
    int hovered = -1;
    bool dragging = false;
    bool focused = false;
    float depthDb = 0.0f;
};

// Draws the multi-point editor: background, title and the selected point's readout, the graph with its
// grid, the envelope through the points in use (each segment as the engine evaluates it), the points with
// the selection ring and the hover disc, the scale and the hint, and the focus outline. The envelope's path
// is built once per change of the pattern or of the graph.
class MultipointPainter
{
public:
    void paint(juce::Graphics& g, const MultipointPaintState& state);
    int getPathRebuilds() const noexcept { return rebuilds; }

    static constexpr int pathStepsPerSegment = 32;

private:
    void rebuildPath(const MultipointPattern& pattern, const juce::Rectangle<float>& graph);
    static void paintLabels(juce::Graphics& g, const MultipointPaintState& state,
                            const juce::Rectangle<float>& graph);

    MultipointPattern pathPattern;
    juce::Rectangle<float> pathGraph;
    juce::Path envelopePath;
    int rebuilds = 0;
};

} // namespace quill::pattern
