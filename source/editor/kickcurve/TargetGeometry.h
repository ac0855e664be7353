#pragma once

#include "engine/DuckCurve.h"

#include <juce_graphics/juce_graphics.h>

namespace quill::kickcurve
{

// Where the Kick target editor draws the target curve and its Hold and Return handles, and where the
// pointer meets them, in the editor's local coordinates: time runs to the right from the hit to the cycle's
// end, cut downwards. Pure functions of the editor's size, the curve and the pointer.

enum TargetHandle : int
{
    noHandle = -1,
    holdHandle = 0,
    returnHandle = 1
};

// The graph inside an editor of this size (38 px left, 34 px top, 4 px right, 18 px bottom).
juce::Rectangle<float> graphArea(int width, int height) noexcept;

// Where a handle sits: at its time across; Hold at the bottom (where the full cut ends), Return at the top
// (where the cut is gone), the two heights swapped for an inverted curve.
juce::Point<float> handlePosition(const juce::Rectangle<float>& graph, const DuckCurve& curve,
                                  bool isReturn) noexcept;

// How far from a handle a press outside the graph still reaches it at a window scale: 6 px of the canvas,
// never under 5 px on screen.
float handleReach(float scale) noexcept;

// The handle a press at a position takes: inside the graph or within reach of a handle, the one whose
// time is nearer (Hold on a tie); otherwise none.
TargetHandle handleAt(const juce::Rectangle<float>& graph, const DuckCurve& curve,
                      juce::Point<float> position, float reach) noexcept;

// Whether the pointer is close enough to a handle to light it (a little beyond the reach).
bool overHandle(const juce::Rectangle<float>& graph, const DuckCurve& curve, juce::Point<float> position,
                TargetHandle handle, float reach) noexcept;

// The area a handle's hover disc covers.
juce::Rectangle<int> handleArea(const juce::Rectangle<float>& graph, const DuckCurve& curve,
                                bool isReturn) noexcept;

// The timing in percent a drag to x gives the selected handle: within the target's range (0.2 to 99.5),
// Hold at least 1 before Return, Return at least 1 after Hold (the other timing in percent). The graph must
// not be empty.
float draggedTiming(const juce::Rectangle<float>& graph, float x, bool isReturn, float otherTiming) noexcept;

} // namespace quill::kickcurve
