#pragma once

namespace quill
{

// What decides which of the editor's controls are shown.
struct ControlState
{
    bool kickMode = false;    // Trigger is Kick
    bool kickCurve = false;   // Kick behaviour is Curve
    bool customSync = false;  // the Custom shape is on
    bool patternOn = false;   // the multi-point pattern is on
    bool nodeEnabled = false; // the Custom curve has a recovery node
    bool scopeFrozen = false; // the Kick scope shows a frozen capture
    bool hitSelected = false; // a frozen capture has a selected hit outside the view
};

// Which controls are shown for a state. Controls not listed are always visible (preset box, About badge,
// mode buttons, A/B buttons, copy button, editor size, Depth, live reduction, Undo and Redo); the Kick
// behaviour box never is.
struct ControlVisibility
{
    bool syncDivision = false;
    bool syncSnap = false;
    bool syncOffset = false;
    bool shapeButtons = false; // Tight, Smooth, Long, Custom
    bool referenceButton = false;
    bool syncWaveform = false;
    bool curveEditing = false; // Add node, Invert, the two curve handles
    bool recoveryNode = false;
    bool timingLabels = false;
    bool kickControls = false; // Follow, Curve, Kick waveform, Threshold, the span buttons, Freeze
    bool returnKnob = false;
    bool kickCurveDuration = false;
    bool timingDials = false;
    bool kickTargetEditor = false;
    bool multipointButton = false;
    bool multipointEditor = false;    // and both point dials
    bool frozenScopeControls = false; // overview, previous/next hit, Copy report
    bool nextHitCapture = false;
    bool findHit = false;
};

ControlVisibility visibilityFor(const ControlState& s) noexcept;

} // namespace quill
