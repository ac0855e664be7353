#pragma once

#include "engine/MultipointPattern.h"

#include <juce_graphics/juce_graphics.h>

namespace quill::pattern
{

// Where the multi-point editor draws the pattern and where the pointer meets it, in the editor's local
// coordinates: time runs to the right over one cycle, cut downwards (0 dB at the top, full Depth at the
// bottom). Pure functions of the editor's size, the pattern and the pointer.

// A press this far outside the graph still reaches it.
inline constexpr float pressMargin = 7.0f;

// The graph inside an editor of this size (38 px left, 33 px top, 4 px right, 19 px bottom).
juce::Rectangle<float> graphArea(int width, int height) noexcept;

// Where a time and cut (both fractions) lie in the graph.
juce::Point<float> positionAt(const juce::Rectangle<float>& graph, double phase, double cut) noexcept;
juce::Point<float> positionOf(const juce::Rectangle<float>& graph, const PatternPoint& point) noexcept;

// The point in use nearest to a position (Euclidean pixel distance; the lower index on a tie).
struct NearestPoint
{
    int index = 0;
    float distance = 0.0f;
};
NearestPoint nearestPoint(const MultipointPattern& pattern, const juce::Rectangle<float>& graph,
                          juce::Point<float> position) noexcept;

// The press distance that grabs a point at a window scale: 10 px of the canvas, never under 7 px on screen.
float grabRadius(float scale) noexcept;

// Whether the pointer is over a point it would grab (inside the press margin, within the grab radius).
bool overPoint(const juce::Rectangle<float>& graph, juce::Point<float> position, const NearestPoint& nearest,
               float radius) noexcept;

// The area a point's disc, ring and both neighbouring segments cover; and the area of its hover disc.
juce::Rectangle<int> pointArea(const MultipointPattern& pattern, const juce::Rectangle<float>& graph,
                               int index) noexcept;
juce::Rectangle<int> hoverArea(const juce::Rectangle<float>& graph, const PatternPoint& point) noexcept;

// The time (0..1) under a pointer x, and the cut in percent (0..100) under a pointer y, clamped to the
// graph. The graph must not be empty.
double phaseAtX(const juce::Rectangle<float>& graph, float x) noexcept;
double cutPercentAtY(const juce::Rectangle<float>& graph, float y) noexcept;

// The grid's steps per cycle for an item of the grid box (1 free, 2 eighths, 3 sixteenths, 4
// thirty-seconds), and back: the item that shows a stored grid.
int gridStepsForItem(int itemId) noexcept;
int gridItemForSteps(int steps) noexcept;

} // namespace quill::pattern
