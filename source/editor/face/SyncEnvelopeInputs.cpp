/*
 * Decides whether two sets of Sync envelope inputs carry the same curve, by exact comparison and
 * without a tolerance. The file-local helper compares the curves, then sameCurveAs adds Depth and
 * offset.
 */
#include "editor/face/SyncEnvelopeInputs.h"

namespace quill::sync
{
namespace
{
bool sameCurve(const DuckCurve& a, const DuckCurve& b) noexcept
{
    if (a.hold != b.hold || a.returnPhase != b.returnPhase || a.nodeEnabled != b.nodeEnabled ||
        a.nodePhase != b.nodePhase || a.nodeLevel != b.nodeLevel || a.nodeSlope != b.nodeSlope ||
        a.invert != b.invert || a.pattern.enabled != b.pattern.enabled || a.pattern.count != b.pattern.count)
        return false;
    for (size_t i = 0; i < a.pattern.points.size(); ++i)
    {
        const auto& p = a.pattern.points[i];
        const auto& q = b.pattern.points[i];
        if (p.phase != q.phase || p.cut != q.cut || p.segment != q.segment)
            return false;
    }
    return true;
}
} // namespace

// Division, meter and snap steps are left out, so inputs that differ only in those still count as
// the same curve.
bool SyncEnvelopeInputs::sameCurveAs(const SyncEnvelopeInputs& o) const noexcept
{
    return sameCurve(curve, o.curve) && depthDb == o.depthDb && offsetFraction == o.offsetFraction;
}

} // namespace quill::sync
