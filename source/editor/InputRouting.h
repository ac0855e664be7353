#pragma once

#include "editor/controls/AnimatedButton.h"
#include "editor/controls/NumericSlider.h"
#include "editor/editing/CurveTimingEntry.h"
#include "editor/editing/EditSession.h"
#include "editor/face/ControlVisibility.h"
#include "editor/scope/KickScopeInput.h"
#include "editor/sync/SyncCurveEditing.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quill
{

// Where the pointer and the keys that reach the face itself (not a control) go: in Sync mode to the direct
// editing of the curve, in Kick mode to the scope, a wheel over the lower panel to the knob under it, and
// the undo and redo shortcuts to the edit session.
class InputRouting
{
public:
    // What the events are routed to.
    struct Targets
    {
        juce::Component& face;
        const ControlState& controls;
        EditSession& session;
        HistoryButton &undoButton, &redoButton;
        SyncCurveEditing& syncEditing;
        KickScopeInput& scope;
        CurveTimingEntry& timing;
        NumericSlider &depthKnob, &thresholdKnob, &returnKnob, &offsetSlider;
    };

    explicit InputRouting(const Targets& routeTo) : t(routeTo) {}

    bool keyPressed(const juce::KeyPress& key);
    void mouseMove(const juce::MouseEvent& e);
    void mouseEnter() { t.scope.pointerEnteredEditor(); }
    void mouseExit(const juce::MouseEvent& e);
    void mouseDown(const juce::MouseEvent& e);
    void mouseDrag(const juce::MouseEvent& e);
    void mouseUp(const juce::MouseEvent& e);
    void mouseDoubleClick(const juce::MouseEvent& e);
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel);

private:
    bool syncCurveEditable() const noexcept { return !t.controls.kickMode && !t.controls.patternOn; }
    NumericSlider* knobForWheel(juce::Point<int> position);

    Targets t;
};

} // namespace quill
