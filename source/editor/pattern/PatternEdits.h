#pragma once

#include "engine/MultipointPattern.h"

#include <optional>

namespace quill::pattern
{

// The rules every edit of the pattern keeps, as pure functions of the pattern: the first point at time 0,
// the last at 1, an interior point at least pointSpacing from both neighbours, cuts within 0..1 and 2 to 12
// points. An edit that would break them is refused (no value).

// Interior points keep this much of the cycle from both neighbours.
inline constexpr double pointSpacing = 0.0011;

// The time a drag gives a point: on the grid (steps per cycle, 0 for none) unless bypassed, 0 for the
// first point, 1 for the last, an interior point kept between its neighbours (or where it was when there
// is no room).
double draggedPhase(const MultipointPattern& pattern, int index, double phase, int gridSteps,
                    bool bypassGrid) noexcept;

// The value of a point's time or cut (fractions) moved by delta from the keyboard: the cut within 0..1, an
// interior time between its neighbours; the end points keep their times.
double nudgedPhase(const MultipointPattern& pattern, int index, double delta) noexcept;
double nudgedCut(const MultipointPattern& pattern, int index, double delta) noexcept;

// A pattern with a point inserted or deleted, and the point selected after the edit.
struct PointEdit
{
    MultipointPattern pattern;
    int selected = 0;
};

// A new Linear point at (phase, cut), selected.
std::optional<PointEdit> insertPoint(const MultipointPattern& pattern, double phase, double cut) noexcept;
// Where the insert button puts a point: halfway to the next one, at half the cut; none after the last.
std::optional<PointEdit> insertAfter(const MultipointPattern& pattern, int index) noexcept;

// The pattern without an interior point; the same index stays selected, or the last interior point.
std::optional<PointEdit> deletePoint(const MultipointPattern& pattern, int index) noexcept;

} // namespace quill::pattern
