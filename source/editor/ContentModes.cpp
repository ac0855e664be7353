// Content: which controls the mode shows, and the editor settings the controls read and write.
#include "editor/Content.h"

#include "editor/ControlHelp.h"

namespace quill
{
namespace hp = historyPosition;

ShapeButton& Content::getShapeButton(int index) noexcept
{
    switch (index)
    {
    case 0:
        return tightButton;
    case 1:
        return smoothButton;
    case 2:
        return longButton;
    default:
        return customButton;
    }
}

void Content::applyVisibility()
{
    controlState.nodeEnabled = historyParameters.value(hp::syncNodeEnabled) >= 0.5f;
    const auto v = visibilityFor(controlState);

    kickBehaviorBox.setVisible(false);
    syncView.setVisible(!controlState.kickMode);
    scopePanel.getView().setVisible(controlState.kickMode);
    syncDivisionBox.setVisible(v.syncDivision);
    syncSnapBox.setVisible(v.syncSnap);
    offsetSlider.setVisible(v.syncOffset);
    for (int i = 0; i < 4; ++i)
        getShapeButton(i).setVisible(v.shapeButtons);
    referenceButton.setVisible(v.referenceButton);
    syncWaveformBox.setVisible(v.syncWaveform);
    addNodeButton.setVisible(v.curveEditing);
    invertButton.setVisible(v.curveEditing);
    if (!v.curveEditing)
        syncEditing.finishHandleDrags();
    syncEditing.getHandle(false).setVisible(v.curveEditing);
    syncEditing.getHandle(true).setVisible(v.curveEditing);
    syncEditing.getNode().setVisible(v.recoveryNode);
    timing.getLabel(false).setVisible(v.timingLabels);
    timing.getLabel(true).setVisible(v.timingLabels);
    for (auto* c : std::initializer_list<juce::Component*>{&followButton, &curveButton, &kickWaveformBox,
                                                           &thresholdKnob})
        c->setVisible(v.kickControls);
    returnKnob.setVisible(v.returnKnob);
    kickCurveDurationBox.setVisible(v.kickCurveDuration);
    holdDial.setVisible(v.timingDials);
    returnDial.setVisible(v.timingDials);
    kickTargetEditor.setVisible(v.kickTargetEditor);
    multipointButton.setVisible(v.multipointButton);
    multipointEditor.setVisible(v.multipointEditor);
    pointDial1.setVisible(v.multipointEditor);
    pointDial2.setVisible(v.multipointEditor);
    scopePanel.showFor(v);
    undoButton.setVisible(true);
    redoButton.setVisible(true);
}

void Content::updateModeControls(bool kick)
{
    if (constructed && kick != controlState.kickMode)
    {
        modeFade.begin(*this);
        resetModeDisplay();
        syncView.clearLane();
        scopePanel.getView().modeChanged();
        setMouseCursor(juce::MouseCursor::NormalCursor);
        scopePanel.getCopyReportButton().setButtonText("Copy report");
    }
    controlState.kickMode = kick;
    controlState.kickCurve = historyParameters.value(hp::kickBehavior) >= 0.5f;
    const bool curve = kick && controlState.kickCurve;

    followButton.setToggleState(!controlState.kickCurve, juce::dontSendNotification);
    curveButton.setToggleState(controlState.kickCurve, juce::dontSendNotification);

    for (const bool isReturn : {false, true})
        timing.getLabel(isReturn).setTooltip(curve ? help::kickCurveTiming : help::syncTiming);
    const juce::String thresholdText = controlState.kickCurve ? help::curveThreshold : help::followThreshold;
    thresholdKnob.setTooltip(thresholdText);
    thresholdKnob.setDescription(thresholdText);

    updateCaptureSwitches();
    scopePanel.getView().updateButtons();
    syncModeButton.setToggleState(!kick, juce::dontSendNotification);
    kickModeButton.setToggleState(kick, juce::dontSendNotification);

    applyVisibility();
    resized();
    session.updateReference();
    updateCurveControls();
    session.markHistoryButtonsDirty();
    repaint();
}

void Content::updatePatternControls()
{
    controlState.patternOn = historyParameters.value(hp::patternEnabled) >= 0.5f;
    multipointButton.setToggleState(controlState.patternOn, juce::dontSendNotification);
    if (controlState.patternOn == patternSeen)
        return;
    patternSeen = controlState.patternOn;
    if (!controlState.patternOn)
        updateModeControls(controlState.kickMode); // brings the curve controls back
    else
        applyVisibility();
    multipointEditor.refresh();
    pointDial1.refresh(multipointEditor.getSelectedPoint());
    pointDial2.refresh(multipointEditor.getSelectedPoint());
    repaint();
}

void Content::updateCurveControls()
{
    const bool nodeOn = historyParameters.value(hp::syncNodeEnabled) >= 0.5f;
    if (nodeOn)
    {
        addNodeButton.setButtonText("Remove");
        addNodeButton.setTooltip("Remove the node and keep the Hold and end points.");
    }
    else
    {
        addNodeButton.setButtonText("Add node");
        addNodeButton.setTooltip(
            "Add a point to the ramp. Drag it sideways for timing or up and down for cut.");
    }
    invertButton.setToggleState(historyParameters.value(hp::syncInvert) >= 0.5f, juce::dontSendNotification);
    customButton.setCurve(makeCustomCurve(
        historyParameters.realValue(hp::syncHold), historyParameters.realValue(hp::syncReturn), nodeOn,
        historyParameters.realValue(hp::syncNodePosition), historyParameters.realValue(hp::syncNodeDepth),
        historyParameters.value(hp::syncInvert) >= 0.5f));
    kickTargetEditor.showShape(controlState.customSync, cachedShape);
    syncEditing.placeControls();
    if (nodeOn != controlState.nodeEnabled)
        applyVisibility();
    refreshTimingLabels();
}

void Content::updateShapeToggles()
{
    for (int i = 0; i < 3; ++i)
        getShapeButton(i).setToggleState(!controlState.customSync && cachedShape == i,
                                         juce::dontSendNotification);
    customButton.setToggleState(controlState.customSync, juce::dontSendNotification);
    repaint();
}

void Content::updateCaptureSwitches()
{
    auto& metering = plinth.getMetering();
    metering.setLevelsEnabled(controlState.kickMode && kickWaveform != 0);
    metering.setWaveformMode(static_cast<WaveformMode>(controlState.kickMode ? 0 : syncWaveform));
}

void Content::setSyncWaveform(int choice)
{
    syncWaveformBox.setSelectedId(choice + 1, juce::dontSendNotification);
    if (choice == syncWaveform)
        return;
    syncWaveform = choice;
    syncView.clearLane();
    updateCaptureSwitches();
    repaint();
}

void Content::applyEditorSettings(const EditorSettings& s)
{
    setSyncWaveform(juce::jlimit(0, numWaveformModes - 1, s.waveform));
    kickWaveform = juce::jlimit(0, numWaveformModes - 1, s.kickWaveform);
    kickWaveformBox.setSelectedId(kickWaveform + 1, juce::dontSendNotification);
    updateCaptureSwitches();

    snap = s.snap == 4 || s.snap == 8 || s.snap == 16 ? s.snap : 0;
    syncEditing.setSnap(snap);
    syncSnapBox.setSelectedId(snap == 0 ? 1 : snap, juce::dontSendNotification);

    scopePanel.getView().restoreSpanMs(s.scopeMs);

    session.setReferenceShown(s.showReference);
    multipointEditor.refresh(); // its grid follows the stored pattern snap
    if (constructed)
        session.updateReference();
}

void Content::storeEditorSettings()
{
    auto s = plinth.getEditorSettings();
    s.snap = snap;
    s.scopeMs = scopePanel.getView().getSpanMs();
    s.showReference = session.isReferenceShown();
    s.waveform = syncWaveform;
    s.kickWaveform = kickWaveform;
    plinth.setEditorSettings(s);
}

} // namespace quill
