#pragma once

#include "engine/MultipointPattern.h"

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

// A ready shape by index; unknown indices give Smooth.
DuckCurve makePresetCurve(int shapeIndex) noexcept;

// The Custom curve from the raw percentages of the hold, return and node controls.
DuckCurve makeCustomCurve(float holdPercent, float returnPercent, bool nodeEnabled, float nodePositionPercent,
                          float nodeDepthPercent, bool invert) noexcept;

// The single curve evaluator shared by the audio engine and every view that draws a curve.
float cutAt(const DuckCurve& curve, double phase) noexcept;

} // namespace quill
