/*
 * Works out which controls are shown purely from the state passed in. Trigger and behaviour are
 * first reduced to Sync, Follow or Curve, exactly one of which holds, and the flags are then built
 * from these and the remaining switches.
 */
#include "editor/face/ControlVisibility.h"

namespace quill
{

ControlVisibility visibilityFor(const ControlState& s) noexcept
{
    const bool sync = !s.kickMode;
    const bool follow = s.kickMode && !s.kickCurve;
    const bool curve = s.kickMode && s.kickCurve;
    const bool patternApplies = sync || curve; // Follow follows the key, never a pattern

    ControlVisibility v;
    v.syncDivision = sync;
    v.referenceButton = sync;
    v.syncWaveform = sync;
    v.syncSnap = sync && !s.patternOn;
    v.syncOffset = sync && !s.patternOn;
    v.shapeButtons = sync && !s.patternOn;
    v.curveEditing = sync && s.customSync && !s.patternOn;
    // Reads curveEditing, so it has to come after it.
    v.recoveryNode = v.curveEditing && s.nodeEnabled;
    v.timingLabels = !s.patternOn && ((sync && s.customSync) || curve);
    v.kickControls = s.kickMode;
    v.returnKnob = follow;
    v.kickCurveDuration = curve;
    v.timingDials = curve && !s.patternOn;
    v.kickTargetEditor = curve && !s.patternOn && !s.scopeFrozen;
    v.multipointButton = patternApplies;
    // Freezing the scope hides the point editor in Kick; in Sync the frozen flag has no effect.
    v.multipointEditor = s.patternOn && patternApplies && !(s.kickMode && s.scopeFrozen);
    v.frozenScopeControls = s.kickMode && s.scopeFrozen;
    v.nextHitCapture = s.kickMode && !s.scopeFrozen;
    v.findHit = s.kickMode && s.scopeFrozen && s.hitSelected;
    return v;
}

} // namespace quill
