// Content: which controls the mode shows, and the editor settings the controls read and write.
#include "editor/Content.h"

#include "editor/face/ControlHelp.h"

namespace quill
{
namespace hp = historyPosition;

void Content::applyVisibility()
{
    controlState.nodeEnabled = historyParameters.value(hp::syncNodeEnabled) >= 0.5f;
    const auto v = visibilityFor(controlState);

    syncView.setVisible(!controlState.kickMode);
    scopePanel.getView().setVisible(controlState.kickMode);
    syncPanel.showFor(v);
    knobRow.showFor(v);
    historyPanel.showFor(v);
    if (!v.curveEditing)
        syncEditing.finishHandleDrags();
    syncEditing.getHandle(false).setVisible(v.curveEditing);
    syncEditing.getHandle(true).setVisible(v.curveEditing);
    syncEditing.getNode().setVisible(v.recoveryNode);
    kickCurve.showFor(v);
    pattern.showFor(v);
    scopePanel.showFor(v);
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

    kickCurve.showBehavior(controlState.kickCurve);

    for (const bool isReturn : {false, true})
        timing.getLabel(isReturn).setTooltip(curve ? help::kickCurveTiming : help::syncTiming);
    knobRow.showBehavior(controlState.kickCurve);

    updateCaptureSwitches();
    scopePanel.getView().updateButtons();
    header.showMode(kick);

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
    pattern.showEnabled(controlState.patternOn);
    if (controlState.patternOn == patternSeen)
        return;
    patternSeen = controlState.patternOn;
    if (!controlState.patternOn)
        updateModeControls(controlState.kickMode); // brings the curve controls back
    else
        applyVisibility();
    pattern.refresh();
    repaint();
}

void Content::updateCurveControls()
{
    const bool nodeOn = historyParameters.value(hp::syncNodeEnabled) >= 0.5f;
    syncPanel.showCurve();
    kickCurve.showShape(controlState.customSync, syncPanel.getReadyShape());
    syncEditing.placeControls();
    if (nodeOn != controlState.nodeEnabled)
        applyVisibility();
    refreshTimingLabels();
}

void Content::updateCaptureSwitches()
{
    auto& metering = plinth.getMetering();
    metering.setLevelsEnabled(controlState.kickMode && kickWaveform != 0);
    metering.setWaveformMode(static_cast<WaveformMode>(controlState.kickMode ? 0 : syncPanel.getWaveform()));
}

void Content::setSyncWaveform(int choice)
{
    if (!syncPanel.showWaveform(choice))
        return;
    syncView.clearLane();
    updateCaptureSwitches();
    repaint();
}

void Content::applyEditorSettings(const EditorSettings& s)
{
    setSyncWaveform(juce::jlimit(0, numWaveformModes - 1, s.waveform));
    kickWaveform = juce::jlimit(0, numWaveformModes - 1, s.kickWaveform);
    scopePanel.getWaveformBox().setSelectedId(kickWaveform + 1, juce::dontSendNotification);
    updateCaptureSwitches();

    syncPanel.showSnap(s.snap);

    scopePanel.getView().restoreSpanMs(s.scopeMs);

    session.setReferenceShown(s.showReference);
    pattern.getEditor().showGrid(s.patternSnap);
    if (constructed)
        session.updateReference();
}

void Content::storeEditorSettings(std::optional<int> chosenPatternGrid)
{
    auto s = plinth.getEditorSettings();
    if (chosenPatternGrid)
        s.patternSnap = *chosenPatternGrid;
    s.snap = syncPanel.getSnap();
    s.scopeMs = scopePanel.getView().getSpanMs();
    s.showReference = session.isReferenceShown();
    s.waveform = syncPanel.getWaveform();
    s.kickWaveform = kickWaveform;
    plinth.setEditorSettings(s);
}

} // namespace quill
