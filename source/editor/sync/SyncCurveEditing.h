#pragma once

#include "editor/editing/EditGesture.h"
#include "editor/editing/HistoryParameters.h"
#include "editor/editing/WheelAccumulator.h"
#include "editor/sync/CurveHandle.h"
#include "editor/sync/RecoveryNode.h"
#include "engine/DuckCurve.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quill
{

// Moves a handle's hover amount towards 1 while the pointer is over it or it is dragged, else towards 0, and
// repaints it; returns whether the amount changed.
bool stepHoverAmount(juce::Component& handle, float& amount, bool dragging, double elapsedMs);

// Direct editing of the Sync curve on the main display: the curve drag (sideways timing, up and down
// Depth), the offset handle, the Hold and Return handles, the recovery node, the snap grid they share and
// the wheel steps. The owner (the editor's content) forwards its mouse events here in Sync mode and shows the
// handles and the node as its children.
class SyncCurveEditing
{
public:
    // The curve area of the main display, in the owner's coordinates.
    static const juce::Rectangle<float> area;
    static constexpr double timingReadoutMs = 800.0;
    static constexpr double wheelReadoutMs = 450.0;

    SyncCurveEditing(juce::Component& owner, EditRecorder& recorder, HistoryParameters& parameters);
    ~SyncCurveEditing();

    CurveHandle& getHandle(bool isReturn) noexcept { return isReturn ? returnHandle : holdHandle; }
    RecoveryNode& getNode() noexcept { return node; }
    juce::Component& getOwner() noexcept { return owner; }
    EditRecorder& getRecorder() noexcept { return recorder; }
    HistoryParameters& getParameters() noexcept { return parameters; }

    // Steps per cycle of the timing grid: 0 (off), 4, 8 or 16.
    void setSnap(int steps) noexcept { snap = steps; }
    int getSnap() const noexcept { return snap; }
    // Whether a typed timing entry is open (the wheel then leaves the handles alone).
    std::function<bool()> isTimingEntryOpen;
    // The node button's action, which Delete on the node also runs.
    std::function<void()> onToggleNode;
    // The time in milliseconds; replaceable for tests.
    std::function<double()> clock;
    double now() const { return clock ? clock() : juce::Time::getMillisecondCounterHiRes(); }

    // The curve as it plays (a ready shape or the Custom curve), Depth in dB, the offset in percent.
    DuckCurve curve() const;
    float depth() const;
    float offset() const;
    bool isInverted() const;
    bool isCustom() const;
    // Where a cycle phase of the curve (0..1) lies in the owner: the offset applied, the cut at Depth.
    juce::Point<float> curvePoint(double curvePhase) const;
    // The range a handle may take in percent, the other timing being the current one.
    juce::Range<double> handleRange(bool isReturn) const;
    // A timing on the grid inside [lo, hi]; Shift (bypass) leaves it free.
    double snapTiming(double t, double lo, double hi, bool bypass) const;

    // Places the handles and the node on the curve (the owner decides their visibility).
    void placeControls();
    // Ends every drag in progress; each commits its own step.
    void finishDrags();
    // Ends the drags of the handles and the node (the curve stopped being editable).
    void finishHandleDrags();
    bool isAnyDragActive() const noexcept;

    // Mouse events of the owner (relative to it) in Sync mode; editable tells whether the curve drag is
    // allowed (pattern off). Returns whether the press was taken.
    void mouseMove(const juce::MouseEvent& e, bool editable);
    void mouseExit(const juce::MouseEvent& e);
    bool mouseDown(const juce::MouseEvent& e, bool editable);
    void mouseDrag(const juce::MouseEvent& e);
    void mouseUp(const juce::MouseEvent& e);
    bool mouseDoubleClick(const juce::MouseEvent& e);
    // A wheel event over the owner: goes on with a wheel gesture on a handle or the node if one is going on.
    bool continueWheel(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel);
    // Offset back to 0 as one step; nothing during a drag or at 0.
    bool resetOffset();

    // Wheel steps on a handle (also from its timing entry) or on the node.
    void wheelOnHandle(bool isReturn, const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel);
    void wheelOnNode(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel);

    // The timing readout: which handle's timing stays shown under the plot, and until when.
    void showTimingReadout(bool isReturn, double forMs, bool fromKeyboard);
    void endKeyboardReadout(bool isReturn);
    void endTimingReadout();

    // What the display shows of the editing.
    struct View
    {
        bool curveHovered = false;
        bool offsetHovered = false;
        bool curveDragging = false;
        bool offsetDragging = false;
        double hoveredPhase = -1.0; // grid phase under the pointer in the curve area, or -1
        bool timingEngaged = false;
        bool depthEngaged = false;
        int readoutHandle = -1; // 0 Hold, 1 Return, -1 none
        double readoutEmphasis = 0.0;
    };
    View view() const;
    // Expires readouts and animates hovers; returns whether the display's info row must be repainted.
    bool tick(double nowMs, double elapsedMs);

    // The curve under a point (owner coordinates): the curve phase grabbed, or -1.
    double curvePhaseAt(juce::Point<float> p) const;
    bool isOverOffsetHandle(juce::Point<float> p) const;

private:
    struct CurveDrag
    {
        bool active = false;
        juce::Point<float> press, previous;
        double hold = 0.0, ret = 0.0; // percent
        float depth = 0.0f;
        double depthGain = 1.0;
        double anchor = 0.0;
        double shift = 0.0;
        bool moved = false, timingEngaged = false, depthEngaged = false;
    };
    struct OffsetDrag
    {
        bool active = false;
        float previousX = 0.0f;
        double value = 0.0;
    };
    struct Readout
    {
        int handle = -1;
        double untilMs = 0.0;
        bool keyboard = false;
    };

    float reach() const;
    void endCurveDrag();
    void endOffsetDrag();
    void setHover(bool overOffset, bool overCurve, double phase);
    void repaintInfoRow();
    bool wheelBlocked() const;

    juce::Component& owner;
    EditRecorder& recorder;
    HistoryParameters& parameters;
    int snap = 0;

    CurveDrag curveDrag;
    OffsetDrag offsetDrag;
    EditGesture curveGesture{recorder}, offsetGesture{recorder};
    bool offsetHovered = false, curveHovered = false;
    double hoveredPhase = -1.0;
    WheelAccumulator wheelSteps;
    Readout readout;

    CurveHandle holdHandle{*this, false}, returnHandle{*this, true};
    RecoveryNode node{*this};

    JUCE_DECLARE_NON_COPYABLE(SyncCurveEditing)
};

} // namespace quill
