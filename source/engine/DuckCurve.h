#pragma once

#include "engine/EngineMath.h"
#include "engine/MultipointPattern.h"
#include "engine/VectorKernels.h"

#include <cmath>

namespace quill
{

// One ducking cycle as a function from the cycle phase (0..1) to the cut (0..1 of the Depth). A plain value:
// the engine copies it once per block and once per Kick Curve hit. The defaults are the Smooth shape.
struct DuckCurve
{
    double hold = 0.07;        // end of the full cut; the return starts here
    double returnPhase = 0.72; // end of the return, always at least hold + 0.01; no cut from here on
    bool nodeEnabled = false;
    double nodePhase = 0.0;    // on the return, between hold and returnPhase
    float nodeLevel = 0.5f;    // cut at the node
    double nodeSlope = 0.0;    // cut per unit of phase at the node (negative for a normal curve)
    bool invert = false;       // cut becomes 1 - cut
    MultipointPattern pattern; // replaces everything above when enabled
};

enum PresetShape : int
{
    shapeTight = 0,
    shapeSmooth = 1,
    shapeLong = 2
};

struct RawParameters;

// The curve before a pattern replaces it: the Custom curve or the ready shape a parameter set selects.
DuckCurve baseCurve(const RawParameters& params) noexcept;
// The curve a block plays for a parameter set: the base curve with the pattern when that is on. The engine
// builds every block's curve with it, and every view that shows a parameter set's curve calls it too.
DuckCurve blockCurve(const RawParameters& params) noexcept;

// A ready shape by index; unknown indices give Smooth.
DuckCurve makePresetCurve(int shapeIndex) noexcept;

// The Custom curve from the raw percentages of the hold, return and node controls.
DuckCurve makeCustomCurve(float holdPercent, float returnPercent, bool nodeEnabled, float nodePositionPercent,
                          float nodeDepthPercent, bool invert) noexcept;

// The single curve evaluator shared by the audio engine and every view that draws a curve.
float cutAt(const DuckCurve& curve, double phase) noexcept;

// The evaluator behind cutAt, for callers that read one curve at many phases (the engine, per sample): what
// depends only on the curve (the kind of curve, the attack length, the node pieces with the invert applied,
// the pattern's points) is worked out once in prepare(), and a pattern remembers its segment between phases.
// The results are those of cutAt for every curve and phase, bit for bit: the same operations on the same
// values, only fewer of them per phase.
class CurveEvaluator
{
public:
    CurveEvaluator() noexcept { prepare(DuckCurve{}); }
    explicit CurveEvaluator(const DuckCurve& curve) noexcept { prepare(curve); }

    void prepare(const DuckCurve& curve) noexcept;

    // Not const: a pattern remembers the segment it found.
    float cutAt(double phase) noexcept;

    // The same curve for evaluation many phases at a time; it refers back to this evaluator, which must
    // outlive it and stay where it is.
    VectorCurve vectorCurve() noexcept;

private:
    enum class Kind
    {
        pattern,
        node,
        plain
    };

    // One cubic Hermite piece of a curve with a node, its end values and slopes already inverted if need be.
    using HermitePiece = VectorCurve::Piece;

    float hermiteCut(const HermitePiece& piece, double phase) const noexcept;

    Kind kind = Kind::plain;
    bool invert = false;
    double attack = 0.0;
    double hold = 0.0;
    double returnLength = 1.0; // return phase minus hold
    double nodePhase = 0.0;
    HermitePiece beforeNode;
    HermitePiece afterNode;
    PatternEvaluator pattern;
};

inline float CurveEvaluator::hermiteCut(const HermitePiece& piece, double phase) const noexcept
{
    const double length = piece.length;
    const double t = clampValue((phase - piece.start) / length, 0.0, 1.0);
    const double result = lerp(piece.y0, piece.y1, smoothstep(t)) +
                          length * t * (1.0 - t) * (piece.m0 * (1.0 - t) - piece.m1 * t);
    return static_cast<float>(result);
}

inline float CurveEvaluator::cutAt(double phase) noexcept
{
    if (kind == Kind::pattern)
        return pattern.cutAt(phase);

    if (!std::isfinite(phase))
        return 0.0f;

    if (phase < attack)
    {
        const float s = smoothstep(static_cast<float>(clampValue(phase / attack, 0.0, 1.0)));
        return invert ? 1.0f - s : s;
    }

    if (kind == Kind::node)
        return hermiteCut(phase >= nodePhase ? afterNode : beforeNode, phase);

    const float t = static_cast<float>(clampValue((phase - hold) / returnLength, 0.0, 1.0));
    const float s = smoothstep(t);
    return invert ? s : 1.0f - s;
}

} // namespace quill
