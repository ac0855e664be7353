/*
 * Holds the editor's longer help texts as constant strings. Including the header matters: its
 * extern declarations give these const pointers external linkage, which they would otherwise lack.
 * Adjacent literals are joined without a separator, so a piece that continues on the next line
 * needs its own trailing space or line break.
 */
#include "editor/face/ControlHelp.h"

namespace quill::help
{

const char* const kickMode = "In FL Studio, put PLINTH on the bass or synth Mixer insert. Select the "
                             "Kick insert, right-click the send "
                             "switch under the bass or synth, and choose Sidechain to this track. Leave "
                             "the send knob at 0%.\nIn the "
                             "PLINTH Wrapper, open Processing > Connections, select the Kick insert for "
                             "Kick Key, and enable that input.";
const char* const syncWaveform =
    "Real audio has a separate amplitude lane below the target curve. Blue Input is pre-duck, green "
    "Output is "
    "actual post-gain/bypass and amber Key is raw external sidechain. Input + Output shares one labelled "
    "amplitude scale. The waveform follows the host grid while Offset moves only the duck. Filled "
    "extrema "
    "retain stereo peaks; the thin trace is bucket mean, not reconstructed samples.";
const char* const kickWaveform =
    "Real audio sample peaks in a separate amplitude lane. Blue Input is BEFORE ducking; green Output is "
    "actual "
    "AFTER gain and bypass blend; amber Key is raw external sidechain. In + Out compares simultaneous "
    "input/output on one shared labelled amplitude scale. White Applied cut is in dB in its own lane. "
    "Frozen "
    "history retains captured samples; enabling Wave after capture cannot reconstruct missing audio.";
const char* const editorSize =
    "Use arrow keys or scroll to step between sizes. Press Enter or Space to open the size "
    "menu.\nDrag the bottom-right corner for a custom size.";
const char* const syncDivision =
    "Set the ducking cycle to an eighth note, quarter note, half note, or one bar in the "
    "host time signature.";
// The counts match the grid in SnapGrid.h, where 4 steps put a line at every 25% of the cycle and
// 16 at every 6.25%.
const char* const syncSnap =
    "Split each ducking cycle into 4, 8, or 16 timing steps. Hold Shift to bypass Snap while "
    "dragging or scrolling timing controls.";
// visibilityFor() keeps the same rule: in Kick the switch is shown for Curve and hidden for
// Follow.
const char* const multipoint =
    "Opt-in repeated dips and stutters in Sync or Kick Curve. Follow still follows the "
    "key; select Curve for a pattern per hit. Existing timing is preserved when "
    "switched off.";
const char* const kickBehaviorDescription =
    "Choose Follow to respond to key length, or Curve for an editable timed duck "
    "per hit.";
const char* const kickBehavior =
    "Follow holds the duck while the key is loud. Curve plays a timed envelope per hit.";
// At the 120 BPM fallback a quarter note lasts 500 ms and a half note 1 s.
const char* const kickCurveDuration =
    "Curve duration at host tempo; 120 BPM if no tempo is available. Changes apply "
    "next hit.";
const char* const customShape =
    "Drag the curve left or right for timing, or up and down for depth.\nSet the Hold and end "
    "points, add a node to shape the ramp, or choose Invert to flip the curve.";
// The knob is shown in Follow alone, where the key decides how long the duck holds; hence the
// pointer to Threshold.
const char* const returnKnob =
    "How long the audio takes to return AFTER the kick falls quiet. If the duck "
    "stays held, raise Threshold. This does not set the total duck length. Type ms "
    "or s.";
const char* const offsetSlider =
    "Shift the whole duck earlier or later by a percentage of the cycle. Press Home "
    "while Offset is focused or double-click to return to the grid.";
const char* const kickCurveTiming =
    "Click to enter %, ms, or s. Target changes apply to the next hit. Use H/R and "
    "arrow keys on the curve for keyboard adjustment.";
// The three examples name one length when the cycle lasts 500 ms: 25% of it is 125 ms, or 0.125 s.
const char* const syncTiming =
    "Scroll to adjust timing. Hold Shift for fine steps. Click to enter 25%, 125 ms, or "
    "0.125 s.";
// Both limits apply: if the key falls below the closing threshold 5 ms after a hit, its 6 ms are
// over at 11 ms, yet the next hit waits until 20 ms.
const char* const curveThreshold =
    "Set which key hits start the curve. Threshold does not set duck duration: use "
    "the note-value menu in Target timing. A new hit needs 6 ms below the closing "
    "threshold and at least 20 ms since the last accepted hit.";
// The 6 ms also stands in curveThreshold, as plain text in both, so a change to it has to be made
// twice.
const char* const followThreshold =
    "Raise until only the kick hits cross the trigger line. Lower thresholds also "
    "hold the duck longer. Return begins after the key stays below the lower blue "
    "close line for 6 ms.";

} // namespace quill::help
