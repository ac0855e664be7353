// Content: the edits its buttons and timing entries make (each handed to the edit session as a step),
// and what the session needs of the face.
#include "editor/Content.h"

#include "editor/controls/EntryGrammar.h"

namespace quill
{
namespace hp = historyPosition;

//==============================================================================
// Edits of the buttons

void PlinthEditor::Content::finishGestures()
{
    for (auto* a : {depthAttachment.get(), thresholdAttachment.get(), recoveryAttachment.get()})
        if (a != nullptr)
            a->finish();
    holdDial.finishGesture();
    returnDial.finishGesture();
    pointDial1.finishGesture();
    pointDial2.finishGesture();
    kickTargetEditor.finishGesture();
    multipointEditor.finishGesture();
    syncEditing.finishDrags();
}

void PlinthEditor::Content::applyRestoredEditorSettings()
{
    scopeView.restoredState();
    const auto settings = plinth.getEditorSettings();
    applyEditorSettings(settings);
    // The window takes the restored width too (0 is the default width), without storing it again.
    editor.applyEditorWidth(settings.width);
}

void PlinthEditor::Content::chooseReadyShape(int shapeIndex)
{
    syncEditing.finishDrags();
    EditStep step;
    session.recordEdit(step, hp::shape, (float)shapeIndex, false);
    session.recordEdit(step, hp::customShape, 0.0f, false);
    session.pushHistoryStep(step);
    updateShapeToggles(); // a click on the shape already shown changes nothing, but the toggle must hold
}

void PlinthEditor::Content::chooseCustomShape()
{
    session.commitSingleEdit(hp::customShape, 1.0f);
    updateShapeToggles();
}

void PlinthEditor::Content::toggleRecoveryNode()
{
    if (controlState.kickMode || !controlState.customSync)
        return;
    syncEditing.finishDrags();
    session.commitSingleEdit(hp::syncNodeEnabled,
                             historyParameters.value(hp::syncNodeEnabled) >= 0.5f ? 0.0f : 1.0f);
}

void PlinthEditor::Content::setInvert(bool inverted)
{
    syncEditing.finishDrags();
    if (!controlState.kickMode && controlState.customSync)
        session.commitSingleEdit(hp::syncInvert, inverted ? 1.0f : 0.0f);
    // The button shows the parameter, whatever happened.
    invertButton.setToggleState(historyParameters.value(hp::syncInvert) >= 0.5f, juce::dontSendNotification);
}

void PlinthEditor::Content::toggleMultipoint()
{
    session.commitSingleEdit(hp::patternEnabled, controlState.patternOn ? 0.0f : 1.0f);
    updatePatternControls();
}

//==============================================================================
// Timing entry

DuckCurve PlinthEditor::Content::currentCurve() const
{
    if (!controlState.customSync)
        return makePresetCurve(cachedShape);
    return makeCustomCurve(
        historyParameters.realValue(hp::syncHold), historyParameters.realValue(hp::syncReturn),
        historyParameters.value(hp::syncNodeEnabled) >= 0.5f,
        historyParameters.realValue(hp::syncNodePosition), historyParameters.realValue(hp::syncNodeDepth),
        historyParameters.value(hp::syncInvert) >= 0.5f);
}

double PlinthEditor::Content::currentTimingCycleSeconds() const
{
    return timingCycleSeconds(plinth.getHostBpm(), controlState.kickMode && controlState.kickCurve,
                              syncDivisionBox.getSelectedItemIndex(), plinth.getBeatsPerBar());
}

bool PlinthEditor::Content::timingsApply() const
{
    if (controlState.patternOn)
        return false;
    return controlState.kickMode ? controlState.kickCurve : controlState.customSync;
}

void PlinthEditor::Content::refreshTimingLabels()
{
    timingLabelsNeedRefresh = false;
    if (!timingsApply())
        return;
    const auto curve = currentCurve();
    const auto cycle = currentTimingCycleSeconds();
    for (auto* label : {&holdEndsLabel, &fullVolumeLabel})
    {
        if (label->isBeingEdited() || label->isInvalid())
            continue;
        const double x = label == &fullVolumeLabel ? curve.returnPhase : curve.hold;
        label->setText(timingDisplayText(x, cycle), juce::dontSendNotification);
    }
}

void PlinthEditor::Content::applyTimingEntry(TimingLabel& label, bool isFullVolume)
{
    if (!timingsApply())
        return;
    const auto entry = parseTimingEntry(label.getText().trim(), label.cycleSeconds);
    if (entry.outcome != TimingEntry::Outcome::percent)
    {
        label.showInvalid(entry.message());
        return;
    }

    EditStep step;
    if (controlState.kickMode && controlState.kickCurve && !controlState.customSync)
    {
        // A ready shape becomes the same curve as Custom first, so the other point does not jump.
        const auto ready = makePresetCurve(cachedShape);
        session.recordEdit(step, hp::syncHold, (float)(ready.hold * 100.0), false);
        session.recordEdit(step, hp::syncReturn, (float)(ready.returnPhase * 100.0), false);
        session.recordEdit(step, hp::syncNodeEnabled, 0.0f, false);
        session.recordEdit(step, hp::syncInvert, 0.0f, false);
        session.recordEdit(step, hp::customShape, 1.0f, false);
    }
    const auto curve = currentCurve();
    const auto limits = timingLimits(isFullVolume, curve.hold, curve.returnPhase);
    const auto percent = juce::jlimit(limits.getStart(), limits.getEnd(), entry.value);
    session.recordEdit(step, isFullVolume ? hp::syncReturn : hp::syncHold, (float)percent, false);
    session.pushHistoryStep(step);
    refreshTimingLabels();
}

} // namespace quill
