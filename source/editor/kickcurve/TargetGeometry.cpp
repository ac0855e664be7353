/*
 * Maps between curve phases and positions in the editor, for painting and for pointer handling
 * alike. handlePosition is the common base: the hit tests and the repaint area derive from it,
 * while draggedTiming goes the other way, from a pointer x to a percentage.
 */
#include "editor/kickcurve/TargetGeometry.h"

#include "engine/ParameterDeclarations.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace quill::kickcurve
{

juce::Rectangle<float> graphArea(int width, int height) noexcept
{
    // 42 is the left and right margins together, 52 the top and bottom ones. An editor of 600 by
    // 200 gets a graph of 558 by 148; a smaller one than the margins gets an empty graph, not a
    // negative size.
    return {38.0f, 34.0f, (float)juce::jmax(0, width - 42), (float)juce::jmax(0, height - 52)};
}

juce::Point<float> handlePosition(const juce::Rectangle<float>& graph, const DuckCurve& curve,
                                  bool isReturn) noexcept
{
    const double phase = isReturn ? curve.returnPhase : curve.hold;
    // Without inversion, Hold compares false with false and goes to the bottom; with inversion,
    // Return does.
    const bool atBottom = isReturn == curve.invert;
    return {graph.getX() + (float)phase * graph.getWidth(), atBottom ? graph.getBottom() : graph.getY()};
}

float handleReach(float scale) noexcept
{
    // At scale 0.5 the reach is 10 px, which is 5 on screen; at scale 1 it is 6. A scale of zero
    // or less skips the division.
    return scale > 0.0f ? juce::jmax(6.0f, 5.0f / scale) : 6.0f;
}

TargetHandle handleAt(const juce::Rectangle<float>& graph, const DuckCurve& curve,
                      juce::Point<float> position, float reach) noexcept
{
    const auto hold = handlePosition(graph, curve, false);
    const auto ret = handlePosition(graph, curve, true);
    const bool nearHold = hold.getDistanceFrom(position) <= reach;
    const bool nearReturn = ret.getDistanceFrom(position) <= reach;
    if (!graph.contains(position) && !nearHold && !nearReturn)
        return noHandle;
    if (!(graph.getWidth() > 0.0f))
        return holdHandle;
    const float toHold = std::abs(position.x - hold.x);
    const float toReturn = std::abs(position.x - ret.x);
    // Return must be nearer by more than 0.001 px, so rounding noise cannot tip a tie away from
    // Hold.
    return toReturn < toHold - 1.0e-3f ? returnHandle : holdHandle;
}

bool overHandle(const juce::Rectangle<float>& graph, const DuckCurve& curve, juce::Point<float> position,
                TargetHandle handle, float reach) noexcept
{
    return handle != noHandle &&
           handlePosition(graph, curve, handle == returnHandle).getDistanceFrom(position) <= reach + 4.0f;
}

juce::Rectangle<int> handleArea(const juce::Rectangle<float>& graph, const DuckCurve& curve,
                                bool isReturn) noexcept
{
    return juce::Rectangle<float>(16.0f, 16.0f)
        .withCentre(handlePosition(graph, curve, isReturn))
        .getSmallestIntegerContainer();
}

float draggedTiming(const juce::Rectangle<float>& graph, float x, bool isReturn, float otherTiming) noexcept
{
    // With the graph at x = 38 and 558 wide, x = 317 gives 50 percent. If Return is at 40, a Hold
    // drag there yields 39.
    const float t = juce::jlimit(declarationAt(presetPlace::syncHold).minimum,
                                 declarationAt(presetPlace::syncReturn).maximum,
                                 (x - graph.getX()) * 100.0f / graph.getWidth());
    return isReturn ? juce::jmax(otherTiming + 1.0f, t) : juce::jmin(otherTiming - 1.0f, t);
}

} // namespace quill::kickcurve
