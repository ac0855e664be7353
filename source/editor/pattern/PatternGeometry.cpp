/*
 * Converts between pattern fractions and editor pixels in both directions and tells which point
 * the pointer meets. The rectangle built by graphArea is the scale for the conversions, so drawing
 * and hit testing agree when both use it. For a grab, nearestPoint finds the candidate and
 * overPoint checks it against a radius such as the one from grabRadius.
 */
#include "editor/pattern/PatternGeometry.h"

#include <juce_core/juce_core.h>

#include <limits>

namespace quill::pattern
{

juce::Rectangle<float> graphArea(int width, int height) noexcept
{
    // 42 and 52 are the two margins of each direction added up, so 400 x 200 gives a graph of 358
    // x 148; a tiny editor gives zero, not a negative size.
    return {38.0f, 33.0f, (float)juce::jmax(0, width - 42), (float)juce::jmax(0, height - 52)};
}

juce::Point<float> positionAt(const juce::Rectangle<float>& graph, double phase, double cut) noexcept
{
    return {graph.getX() + (float)phase * graph.getWidth(), graph.getY() + (float)cut * graph.getHeight()};
}

juce::Point<float> positionOf(const juce::Rectangle<float>& graph, const PatternPoint& point) noexcept
{
    return {graph.getX() + point.phase * graph.getWidth(), graph.getY() + point.cut * graph.getHeight()};
}

NearestPoint nearestPoint(const MultipointPattern& pattern, const juce::Rectangle<float>& graph,
                          juce::Point<float> position) noexcept
{
    // Starts at the largest float, so the first point at an ordinary distance replaces it.
    NearestPoint best{0, std::numeric_limits<float>::max()};
    for (int k = 0; k < pattern.count; ++k)
    {
        const auto d = positionOf(graph, pattern.points[(size_t)k]).getDistanceFrom(position);
        if (d < best.distance)
            best = {k, d};
    }
    return best;
}

float grabRadius(float scale) noexcept
{
    // At scale 0.5 this gives 14 canvas px, which is 7 on screen; the second term takes over below
    // scale 0.7. A scale of zero or less skips the division.
    return scale > 0.0f ? juce::jmax(10.0f, 7.0f / scale) : 10.0f;
}

bool overPoint(const juce::Rectangle<float>& graph, juce::Point<float> position, const NearestPoint& nearest,
               float radius) noexcept
{
    return graph.expanded(pressMargin).contains(position) && nearest.distance <= radius;
}

juce::Rectangle<int> pointArea(const MultipointPattern& pattern, const juce::Rectangle<float>& graph,
                               int index) noexcept
{
    const int last = pattern.count - 1;
    // An end point has a neighbour on one side only; the clamp makes it its own neighbour on the
    // other.
    const auto& from = pattern.points[(size_t)juce::jlimit(0, last, index - 1)];
    const auto& to = pattern.points[(size_t)juce::jlimit(0, last, index + 1)];
    const float left = graph.getX() + from.phase * graph.getWidth();
    const float right = graph.getX() + to.phase * graph.getWidth();
    return juce::Rectangle<float>(left, graph.getY(), right - left, graph.getHeight())
        .expanded(9.0f)
        .getSmallestIntegerContainer();
}

juce::Rectangle<int> hoverArea(const juce::Rectangle<float>& graph, const PatternPoint& point) noexcept
{
    const auto centre = positionOf(graph, point).toInt();
    return {centre.x - 8, centre.y - 8, 16, 16};
}

double phaseAtX(const juce::Rectangle<float>& graph, float x) noexcept
{
    return juce::jlimit(0.0, 1.0, ((double)x - graph.getX()) / graph.getWidth());
}

double cutPercentAtY(const juce::Rectangle<float>& graph, float y) noexcept
{
    return juce::jlimit(0.0, 100.0, ((double)y - graph.getY()) * 100.0 / graph.getHeight());
}

int gridStepsForItem(int itemId) noexcept
{
    switch (itemId)
    {
    case 2:
        return 8;
    case 3:
        return 16;
    case 4:
        return 32;
    default:
        return 0;
    }
}

int gridItemForSteps(int steps) noexcept
{
    // A step count that has no item of its own shows as item 1.
    return steps == 8 ? 2 : steps == 16 ? 3 : steps == 32 ? 4 : 1;
}

} // namespace quill::pattern
