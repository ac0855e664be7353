#include "engine/DuckCurve.h"

#include "engine/EngineMath.h"
#include "engine/EngineTypes.h"
#include "engine/ParameterReading.h"

#include <algorithm>
#include <cmath>

namespace quill
{

namespace
{

// A normal curve ramps its cut in over this much of the cycle so the first sample of a cycle never clicks.
constexpr double normalAttack = 0.0014;
// An inverted curve releases its cut over its hold, within these limits.
constexpr double invertedAttackMin = 0.0014;
constexpr double invertedAttackMax = 0.006;

// The return always ends at least this long after the hold.
constexpr double minimumReturnLength = 0.01;

} // namespace

DuckCurve baseCurve(const RawParameters& params) noexcept
{
    return isSwitchOn(params.customShape)
               ? makeCustomCurve(params.syncHold, params.syncReturn, isSwitchOn(params.syncNodeEnabled),
                                 params.syncNodePosition, params.syncNodeDepth, isSwitchOn(params.syncInvert))
               : makePresetCurve(readShapeIndex(params.shape));
}

DuckCurve blockCurve(const RawParameters& params) noexcept
{
    auto curve = baseCurve(params);
    curve.pattern = readPattern(params);
    return curve;
}

DuckCurve makePresetCurve(int shapeIndex) noexcept
{
    DuckCurve curve;
    switch (shapeIndex)
    {
    case shapeTight:
        curve.hold = 0.045;
        curve.returnPhase = 0.44;
        break;
    case shapeLong:
        curve.hold = 0.125;
        curve.returnPhase = 0.96;
        break;
    default:
        curve.hold = 0.07;
        curve.returnPhase = 0.72;
        break;
    }
    return curve;
}

DuckCurve makeCustomCurve(float holdPercent, float returnPercent, bool nodeEnabled, float nodePositionPercent,
                          float nodeDepthPercent, bool invert) noexcept
{
    const float holdValue = finiteOr(holdPercent, 7.0f);
    const float returnValue = finiteOr(returnPercent, 72.0f);

    DuckCurve curve;
    curve.hold = static_cast<double>(clampValue(holdValue, 0.2f, 98.5f)) / 100.0;
    curve.returnPhase = std::max(curve.hold + minimumReturnLength,
                                 static_cast<double>(clampValue(returnValue, 1.2f, 99.5f)) / 100.0);
    curve.invert = invert;

    if (nodeEnabled)
    {
        const float position = finiteOr(nodePositionPercent, 50.0f);
        const float depth = finiteOr(nodeDepthPercent, 50.0f);
        const double p = static_cast<double>(clampValue(position, 5.0f, 95.0f)) / 100.0;

        curve.nodeEnabled = true;
        curve.nodePhase = lerp(curve.hold, curve.returnPhase, p);
        curve.nodeLevel = clampValue(depth, 0.0f, 100.0f) / 100.0f;

        const double level = static_cast<double>(curve.nodeLevel);
        // Three times the smaller secant keeps both Hermite pieces monotonic; the second term is the slope of
        // the plain smooth return at the same relative position, so a centred node at half depth changes
        // nothing.
        const double monotonicLimit = 3.0 * std::min(level / (curve.returnPhase - curve.nodePhase),
                                                     (1.0 - level) / (curve.nodePhase - curve.hold));
        const double smoothReturnSlope = 6.0 * p * (1.0 - p) / (curve.returnPhase - curve.hold);
        curve.nodeSlope = -std::min(monotonicLimit, smoothReturnSlope);
    }
    return curve;
}

float cutAt(const DuckCurve& curve, double phase) noexcept
{
    return CurveEvaluator(curve).cutAt(phase);
}

void CurveEvaluator::prepare(const DuckCurve& curve) noexcept
{
    // An enabled pattern replaces the whole curve, invert included.
    if (curve.pattern.enabled)
    {
        kind = Kind::pattern;
        pattern.prepare(curve.pattern);
        return;
    }

    kind = curve.nodeEnabled ? Kind::node : Kind::plain;
    invert = curve.invert;
    attack = curve.invert ? clampValue(curve.hold, invertedAttackMin, invertedAttackMax) : normalAttack;
    hold = curve.hold;
    returnLength = curve.returnPhase - curve.hold;
    nodePhase = curve.nodePhase;

    // From the hold at full cut down to the node, then from the node down to no cut at the return.
    beforeNode = {curve.hold, curve.nodePhase - curve.hold,
                  1.0,        static_cast<double>(curve.nodeLevel),
                  0.0,        curve.nodeSlope};
    afterNode = {curve.nodePhase,
                 curve.returnPhase - curve.nodePhase,
                 static_cast<double>(curve.nodeLevel),
                 0.0,
                 curve.nodeSlope,
                 0.0};
    if (curve.invert)
    {
        for (HermitePiece* piece : {&beforeNode, &afterNode})
        {
            piece->y0 = 1.0 - piece->y0;
            piece->y1 = 1.0 - piece->y1;
            piece->m0 = -piece->m0;
            piece->m1 = -piece->m1;
        }
    }
}

VectorCurve CurveEvaluator::vectorCurve() noexcept
{
    VectorCurve v;
    v.kind = kind == Kind::pattern ? VectorCurve::pattern
                                   : (kind == Kind::node ? VectorCurve::node : VectorCurve::plain);
    v.invert = invert;
    v.attack = attack;
    v.hold = hold;
    v.returnLength = returnLength;
    v.nodePhase = nodePhase;
    v.beforeNode = beforeNode;
    v.afterNode = afterNode;
    v.patternEnabled = pattern.enabled;
    v.patternOrdered = pattern.ordered;
    v.patternCount = pattern.count;
    v.patternPhases = pattern.phases;
    v.patternCuts = pattern.cuts;
    for (size_t k = 0; k < v.patternSegments.size(); ++k)
        v.patternSegments[k] = static_cast<double>(pattern.segments[k]);
    v.scalar = this;
    return v;
}

} // namespace quill
