#pragma once

#include "editor/face/HistoryMessage.h"
#include "editor/face/ReferenceCurve.h"
#include "editor/face/SyncEnvelopeInputs.h"
#include "engine/DuckCurve.h"
#include "metering/WaveformPoller.h"

#include <optional>

namespace quill
{

// What the face shows at one moment, gathered in one place for its views: the mode and the choices that
// shape the display, the Sync curve with what is drawn around it, and the passing state of the face (a
// hovered Depth control, the undo message, the hit flash). The views read the parameters they mark (Depth,
// Threshold, Return) from the parameters themselves where they already hold them.
struct FaceState
{
    bool kickMode = false;    // the Kick face is shown
    bool kickCurve = false;   // Kick behaviour is Curve (else Follow)
    bool customShape = false; // the Custom Sync shape is on
    bool patternOn = false;   // the multi-point pattern is on
    int syncWaveform = 0;     // the Sync waveform lane's choice: 0 off, 1..6
    int kickWaveform = 0;     // the Kick scope's waveform choice: 0 off, 1..6
    bool activeSlotIsB = false;
    bool depthHovered = false; // the Depth control is hovered or dragged
    bool inverted = false;     // the Custom curve is inverted
    float nodePosition = 0.0f; // the recovery node, percent of the ramp
    float thresholdDb = 0.0f;
    float depthDb = 0.0f;
    float hitFlash = 0.0f;      // 1 at a Kick hit, fading to 0
    bool playheadShown = false; // the Sync playhead has a position from the host
    LaneStatus laneStatus = LaneStatus::Ready;

    std::optional<ReferenceCurve> reference;
    display::HistoryMessage historyMessage;

    bool historyMessageShown() const noexcept { return historyMessage.untilMs > 0.0; }
};

// The Sync curve as the display draws it. Gathering it reads the pattern's 36 points and builds the playing
// curve, so only the Sync display's painting asks for it; the refresh steps read FaceState alone.
struct SyncCurveState
{
    sync::SyncEnvelopeInputs envelope; // the curve drawn, with the pattern, Depth, offset and grid
    DuckCurve playingCurve;            // the ready shape or Custom curve, without the pattern
    double cycleSeconds = 0.0;
};

// Where a view reads the face's state. It is built when asked, so a view painted outside the refresh (a
// repaint after a parameter change, a snapshot) shows the values of that moment.
class FaceStateSource
{
public:
    virtual ~FaceStateSource() = default;
    virtual FaceState faceState() const = 0;
    virtual SyncCurveState syncCurveState() const = 0;
};

} // namespace quill
