/*
 * Works out the result of dragging, nudging, inserting or deleting a pattern point and leaves the
 * given pattern untouched. Drags and nudges return just the new value, while inserting and
 * deleting return an edited copy with the index to select. Both phase functions share one clamp
 * between neighbours, and insertAfter goes through insertPoint, so the same refusals apply.
 */
#include "editor/pattern/PatternEdits.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace quill::pattern
{

namespace
{
// Needs an interior index, since it reads the points on both sides. When the neighbours are less
// than two spacings apart, lo passes hi and the point keeps its phase.
double betweenNeighbours(const MultipointPattern& pattern, int index, double phase) noexcept
{
    const double lo = (double)pattern.points[(size_t)index - 1].phase + pointSpacing;
    const double hi = (double)pattern.points[(size_t)index + 1].phase - pointSpacing;
    return lo <= hi ? juce::jlimit(lo, hi, phase) : (double)pattern.points[(size_t)index].phase;
}
} // namespace

double draggedPhase(const MultipointPattern& pattern, int index, double phase, int gridSteps,
                    bool bypassGrid) noexcept
{
    // On 8 steps a phase of 0.3 becomes round(2.4) / 8 = 0.25; the neighbour clamp comes later and
    // may move it off the grid again.
    if (gridSteps > 0 && !bypassGrid)
        phase = std::round(gridSteps * phase) / gridSteps;
    if (index == 0)
        return 0.0;
    if (index == pattern.count - 1)
        return 1.0;
    return betweenNeighbours(pattern, index, phase);
}

double nudgedPhase(const MultipointPattern& pattern, int index, double delta) noexcept
{
    const auto& point = pattern.points[(size_t)index];
    if (index == 0 || index == pattern.count - 1)
        return point.phase; // the end points stay at 0 and 1
    return betweenNeighbours(pattern, index, (double)point.phase + delta);
}

double nudgedCut(const MultipointPattern& pattern, int index, double delta) noexcept
{
    return juce::jlimit(0.0, 1.0, (double)pattern.points[(size_t)index].cut + delta);
}

std::optional<PointEdit> insertPoint(const MultipointPattern& pattern, double a, double b) noexcept
{
    // NaN would pass the range comparisons, so finiteness is tested on its own.
    if (pattern.count >= maxPatternPoints || !std::isfinite(a) || !std::isfinite(b) || a <= pointSpacing ||
        a >= 1.0 - pointSpacing)
        return {};
    int j = 1;
    while (j < pattern.count && a > (double)pattern.points[(size_t)j].phase)
        ++j;
    if (a - (double)pattern.points[(size_t)j - 1].phase < pointSpacing)
        return {};
    if (j < pattern.count && (double)pattern.points[(size_t)j].phase - a < pointSpacing)
        return {};

    PointEdit result{pattern, j};
    auto& points = result.pattern.points;
    // Runs from the end down, so each point is copied before its slot is overwritten.
    for (int k = pattern.count; k > j; --k)
        points[(size_t)k] = points[(size_t)k - 1];
    points[(size_t)j] = {(float)a, (float)juce::jlimit(0.0, 1.0, b), segmentLinear};
    ++result.pattern.count;
    return result;
}

std::optional<PointEdit> insertAfter(const MultipointPattern& pattern, int index) noexcept
{
    if (index < 0 || index >= pattern.count - 1)
        return {};
    const auto& a = pattern.points[(size_t)index];
    const auto& b = pattern.points[(size_t)index + 1];
    return insertPoint(pattern, 0.5 * ((double)a.phase + (double)b.phase), 0.5);
}

std::optional<PointEdit> deletePoint(const MultipointPattern& pattern, int index) noexcept
{
    if (index <= 0 || index >= pattern.count - 1)
        return {};
    PointEdit result{pattern, 0};
    auto& points = result.pattern.points;
    for (int k = index; k + 1 < maxPatternPoints; ++k)
        points[(size_t)k] = points[(size_t)k + 1];
    --result.pattern.count;
    // Deleting index 3 of five points leaves four, so the selection becomes min(3, 2) = 2; with
    // only the end points left it is 0.
    result.selected = juce::jmin(index, result.pattern.count - 2);
    return result;
}

} // namespace quill::pattern
