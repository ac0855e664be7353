/*
 * Compares two reference curves value by value: first the curve's settings, then its pattern
 * points, then the depth, placement, repeats and letter. Numbers are compared exactly, without a
 * tolerance, and operator!= is the negation of this result.
 */
#include "editor/face/ReferenceCurve.h"

namespace quill
{

bool ReferenceCurve::operator==(const ReferenceCurve& o) const
{
    const auto& a = curve;
    const auto& b = o.curve;
    const bool sameCurve = a.hold == b.hold && a.returnPhase == b.returnPhase &&
                           a.nodeEnabled == b.nodeEnabled && a.nodePhase == b.nodePhase &&
                           a.nodeLevel == b.nodeLevel && a.invert == b.invert &&
                           a.pattern.enabled == b.pattern.enabled && a.pattern.count == b.pattern.count;
    bool samePoints = true;
    // samePoints in the loop condition stops the scan at the first difference. The scan covers the
    // whole points container, so a difference beyond pattern.count also makes the curves unequal.
    for (size_t i = 0; samePoints && i < a.pattern.points.size(); ++i)
    {
        const auto& p = a.pattern.points[i];
        const auto& q = b.pattern.points[i];
        samePoints = p.phase == q.phase && p.cut == q.cut && p.segment == q.segment;
    }
    return sameCurve && samePoints && depthDb == o.depthDb && offsetFraction == o.offsetFraction &&
           cycleWidth == o.cycleWidth && repeats == o.repeats && letter == o.letter;
}

} // namespace quill
