#pragma once

namespace quill::help
{

// The longer help texts of the editor's controls (tooltips and accessible descriptions), kept together so
// that their wording can be read and reviewed in one place.

// Kick mode: how a host routes the kick to the key input.
extern const char* const kickMode;
// The Sync waveform lane.
extern const char* const syncWaveform;
// The Kick waveform lane.
extern const char* const kickWaveform;
// The editor size menu.
extern const char* const editorSize;
// The Sync division menu (the menu keys follow).
extern const char* const syncDivision;
// The Sync snap menu (the menu keys follow).
extern const char* const syncSnap;
// The multi-point switch.
extern const char* const multipoint;
// The Kick behaviour menu.
extern const char* const kickBehaviorDescription;
extern const char* const kickBehavior;
// The Kick Curve duration menu.
extern const char* const kickCurveDuration;
// The Custom shape button.
extern const char* const customShape;
// The knobs (the keys and Home follow).
extern const char* const returnKnob;
extern const char* const offsetSlider;
// The timing entries, in Kick Curve and in Sync.
extern const char* const kickCurveTiming;
extern const char* const syncTiming;
// The Threshold knob, in Curve and in Follow.
extern const char* const curveThreshold;
extern const char* const followThreshold;

} // namespace quill::help
