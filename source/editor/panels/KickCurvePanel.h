#pragma once

#include "editor/controls/AnimatedButton.h"
#include "editor/controls/HostMenu.h"
#include "editor/editing/EditAttachment.h"
#include "editor/editing/EditRecorder.h"
#include "editor/editing/EnvelopeTimingDial.h"
#include "editor/editing/HistoryParameters.h"
#include "editor/face/ControlVisibility.h"
#include "editor/kickcurve/KickTargetEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace quill
{

// The Kick behaviour and the Kick Curve: the Follow and Curve buttons (and the hidden behaviour menu they
// choose through), the curve's duration menu, the Hold and Return dials and the Kick target editor. It
// builds, titles, places and orders them (the dials take the places of the Sync curve's handles, which
// they stand in for) and wires them: the behaviour and the duration are bound without an undo step; the
// dials and the target editor record their own steps.
class KickCurvePanel
{
public:
    KickCurvePanel(EditRecorder& session, const HistoryParameters& parameters, HostMenu& hostMenu);

    void addTo(juce::Component& face);
    void showFor(const ControlVisibility& visibility);
    // Which behaviour is on, without notification.
    void showBehavior(bool kickCurve);
    // The target editor draws the chosen Sync shape.
    void showShape(bool custom, int readyShape) { targetEditor.showShape(custom, readyShape); }
    void place();
    // Ends the dials' and the target editor's open gestures; each commits its step.
    void finishGestures();

    AnimatedButton& getFollowButton() noexcept { return followButton; }
    AnimatedButton& getCurveButton() noexcept { return curveButton; }
    juce::ComboBox& getBehaviorBox() noexcept { return behaviorBox; }
    juce::ComboBox& getDurationBox() noexcept { return durationBox; }
    EnvelopeTimingDial& getTimingDial(bool isReturn) noexcept { return isReturn ? returnDial : holdDial; }
    KickTargetEditor& getTargetEditor() noexcept { return targetEditor; }

private:
    EditRecorder& session;
    const HistoryParameters& parameters;
    HostMenu& hostMenu;

    AnimatedButton followButton{"Follow"}, curveButton{"Curve"};
    juce::ComboBox behaviorBox, durationBox;
    EnvelopeTimingDial holdDial, returnDial;
    KickTargetEditor targetEditor;
    std::unique_ptr<EditAttachment> durationAttachment, behaviorAttachment;

    JUCE_DECLARE_NON_COPYABLE(KickCurvePanel)
};

} // namespace quill
