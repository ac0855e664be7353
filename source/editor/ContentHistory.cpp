// Content: the edits its buttons and timing entries make, and the history, A/B slots and presets they go
// through.
#include "editor/Content.h"

#include "editor/controls/EntryGrammar.h"
#include "editor/editing/StepLabel.h"

namespace quill
{
namespace hp = historyPosition;

namespace
{
// The width of one cycle of the curve in the main display.
constexpr double curveAreaWidth = 976.0;
constexpr double historyMessageMs = 1500.0;
} // namespace

//==============================================================================
// Recording edits

bool PlinthEditor::Content::recordEdit(EditStep& step, int position, float realValue, bool partOfGesture)
{
    return historyParameters.recordEdit(step, position, realValue, partOfGesture);
}

void PlinthEditor::Content::pushHistoryStep(EditStep& step)
{
    const bool recorded = history.push(step);
    step = {};
    if (!recorded)
        return;
    shownHistoryMessage = {};
    historyButtonsDirty = false;
    updateHistoryButtons();
    repaint();
}

bool PlinthEditor::Content::isRestorePending() const
{
    return plinth.getStateRestoreCount() != knownRestoreCount;
}

void PlinthEditor::Content::noteEditorChange(int position, float before, float after)
{
    if (position >= 0 && position < numParameters)
        pendingStep.note(position, before, after);
}

void PlinthEditor::Content::commitSingleEdit(int position, float realValue)
{
    EditStep step;
    recordEdit(step, position, realValue, false);
    pushHistoryStep(step);
}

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

void PlinthEditor::Content::chooseReadyShape(int shapeIndex)
{
    syncEditing.finishDrags();
    EditStep step;
    recordEdit(step, hp::shape, (float)shapeIndex, false);
    recordEdit(step, hp::customShape, 0.0f, false);
    pushHistoryStep(step);
    updateShapeToggles(); // a click on the shape already shown changes nothing, but the toggle must hold
}

void PlinthEditor::Content::chooseCustomShape()
{
    commitSingleEdit(hp::customShape, 1.0f);
    updateShapeToggles();
}

void PlinthEditor::Content::toggleRecoveryNode()
{
    if (controlState.kickMode || !controlState.customSync)
        return;
    syncEditing.finishDrags();
    commitSingleEdit(hp::syncNodeEnabled, historyParameters.value(hp::syncNodeEnabled) >= 0.5f ? 0.0f : 1.0f);
}

void PlinthEditor::Content::setInvert(bool inverted)
{
    syncEditing.finishDrags();
    if (!controlState.kickMode && controlState.customSync)
        commitSingleEdit(hp::syncInvert, inverted ? 1.0f : 0.0f);
    // The button shows the parameter, whatever happened.
    invertButton.setToggleState(historyParameters.value(hp::syncInvert) >= 0.5f, juce::dontSendNotification);
}

void PlinthEditor::Content::toggleMultipoint()
{
    commitSingleEdit(hp::patternEnabled, controlState.patternOn ? 0.0f : 1.0f);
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
        recordEdit(step, hp::syncHold, (float)(ready.hold * 100.0), false);
        recordEdit(step, hp::syncReturn, (float)(ready.returnPhase * 100.0), false);
        recordEdit(step, hp::syncNodeEnabled, 0.0f, false);
        recordEdit(step, hp::syncInvert, 0.0f, false);
        recordEdit(step, hp::customShape, 1.0f, false);
    }
    const auto curve = currentCurve();
    const auto limits = timingLimits(isFullVolume, curve.hold, curve.returnPhase);
    const auto percent = juce::jlimit(limits.getStart(), limits.getEnd(), entry.value);
    recordEdit(step, isFullVolume ? hp::syncReturn : hp::syncHold, (float)percent, false);
    pushHistoryStep(step);
    refreshTimingLabels();
}

//==============================================================================
// Undo and redo

bool PlinthEditor::Content::undo()
{
    return undoOrRedo(false);
}

bool PlinthEditor::Content::redo()
{
    return undoOrRedo(true);
}

bool PlinthEditor::Content::undoOrRedo(bool isRedo)
{
    if (isRestorePending())
        return false; // the refresh tick handles the restore first
    finishGestures();

    auto& from = isRedo ? history.redoSteps() : history.undoSteps();
    auto& to = isRedo ? history.undoSteps() : history.redoSteps();
    const bool forUndo = !isRedo;
    while (!from.empty() && !historyParameters.isApplicable(from.back(), forUndo))
        from.pop_back();

    bool done = false;
    if (!from.empty())
    {
        const auto step = from.back();
        from.pop_back();
        historyParameters.apply(step, forUndo);
        to.push_back(step);
        if (historyParameters.holdsResult(step, forUndo))
        {
            const auto now = juce::Time::getMillisecondCounterHiRes();
            shownHistoryMessage = {describeEditStep(step, forUndo, historyParameters), isRedo,
                                   now + historyMessageMs};
            (isRedo ? redoButton : undoButton).startPulse(now);
            done = true;
        }
    }

    updatePatternControls();
    presets.showMatch();
    refreshTimingLabels();
    historyButtonsDirty = false;
    updateHistoryButtons();
    repaint();
    return done;
}

void PlinthEditor::Content::updateHistoryButtons()
{
    updateHistoryButton(false);
    updateHistoryButton(true);
}

void PlinthEditor::Content::updateHistoryButton(bool isRedo)
{
    auto& button = isRedo ? redoButton : undoButton;
    auto& cache = isRedo ? redoCache : undoCache;
    const auto& queue = isRedo ? history.redoSteps() : history.undoSteps();

    const EditStep* newest = nullptr;
    for (auto it = queue.rbegin(); it != queue.rend() && newest == nullptr; ++it)
        if (historyParameters.isApplicable(*it, !isRedo))
            newest = &*it;
    button.setEnabled(newest != nullptr);

    const juce::String verb = isRedo ? "Redo" : "Undo";
    juce::String title = verb;
    if (newest != nullptr)
    {
        if (!cache.step || *cache.step != *newest)
        {
            cache.step = *newest;
            cache.title = verb + " " + describeEditStep(*newest, !isRedo, historyParameters);
        }
        title = cache.title;
    }
    if (title == button.getTitle())
        return;
    button.setTitle(title);
    const juce::String help =
        newest == nullptr ? "No edit to " + verb.toLowerCase() + " in the active A/B slot."
                          : title + (isRedo ? ". Shortcut: Ctrl+Y or Ctrl+Shift+Z." : ". Shortcut: Ctrl+Z.");
    button.setTooltip(help);
    button.setDescription(help);
    if (button.hasKeyboardFocus(false))
        if (auto* handler = button.getAccessibilityHandler())
            handler->notifyAccessibilityEvent(juce::AccessibilityEvent::titleChanged);
}

//==============================================================================
// A/B slots and the reference curve

void PlinthEditor::Content::switchSlot(bool slotB)
{
    if (!slots.isActive(slotB))
    {
        finishGestures();
        slots.switchTo(slotB);
        timingLabelsNeedRefresh = true;
        refreshTimingLabels();
        presets.showMatch();
    }
    updateComparisonControls();
    historyButtonsDirty = false;
    updateHistoryButtons();
}

void PlinthEditor::Content::copyActiveSlot()
{
    slots.copyActiveToInactive(juce::Time::getMillisecondCounterHiRes());
    updateComparisonControls();
}

void PlinthEditor::Content::updateComparisonControls()
{
    const bool activeB = slots.activeIsB();
    slotAButton.setToggleState(!activeB, juce::dontSendNotification);
    slotBButton.setToggleState(activeB, juce::dontSendNotification);

    const juce::String from = activeB ? "B" : "A", to = activeB ? "A" : "B";
    copySlotButton.setSlots(from, to);
    const bool copied = slots.isShowingCopied(juce::Time::getMillisecondCounterHiRes());
    copySlotButton.setButtonText(copied ? juce::String("Copied")
                                        : from + juce::String::fromUTF8(" \xe2\x86\x92 ") + to);
    copySlotButton.setTitle((copied ? "Copied " : "Copy ") + from + " to " + to);
    copySlotButton.setTooltip("Replace slot " + to + " with the current settings from slot " + from + ".");
    updateReference();
}

void PlinthEditor::Content::updateReference()
{
    const auto view = slots.reference(curveAreaWidth, showReference);
    referenceButton.setEnabled(view.enabled);
    referenceButton.setToggleState(view.enabled && showReference, juce::dontSendNotification);
    referenceButton.setOffScale(view.offScale);
    const auto text = view.label + (view.valueText.isNotEmpty() ? "  " + view.valueText : juce::String());
    if (referenceButton.getButtonText() != text)
    {
        referenceButton.setButtonText(text);
        referenceButton.setLabel(view.label);
        referenceButton.setValueText(view.valueText);
    }
    referenceButton.setTooltip(view.tooltip);
    if (referenceButton.getTitle() != view.title)
    {
        referenceButton.setTitle(view.title);
        if (referenceButton.hasKeyboardFocus(false))
            if (auto* handler = referenceButton.getAccessibilityHandler())
                handler->notifyAccessibilityEvent(juce::AccessibilityEvent::titleChanged);
    }
    if (view.curve != shownReference)
    {
        shownReference = view.curve;
        repaint();
    }
}

void PlinthEditor::Content::handleRestoredState()
{
    finishGestures();
    knownRestoreCount = plinth.getStateRestoreCount();
    pendingStep = {};
    history.clearAll();
    shownHistoryMessage = {};
    scopeView.restoredState();
    const auto settings = plinth.getEditorSettings();
    applyEditorSettings(settings);
    // The window takes the restored width too (0 is the default width), without storing it again.
    editor.applyEditorWidth(settings.width);
    updateComparisonControls();
    historyButtonsDirty = false;
    updateHistoryButtons();
    presets.showMatch();
    repaint();
}

//==============================================================================
// Factory presets

void PlinthEditor::Content::loadFactoryPreset(int index)
{
    if (index < 0 || index > 9)
        return;
    finishGestures();
    std::array<float, numParameters> before{};
    for (int i = 0; i < numParameters; ++i)
        before[(size_t)i] = historyParameters.value(i);

    if (!plinth.applyFactoryPreset(index))
    {
        presets.showMatch();
        return;
    }
    EditStep step;
    for (int i = 0; i < numParameters; ++i)
    {
        const float after = historyParameters.value(i);
        if (!sameHistoryValue(before[(size_t)i], after))
            step.note(i, before[(size_t)i], after);
    }
    pushHistoryStep(step);
    presets.showMatch();
    updatePatternControls();
    repaint();
}

} // namespace quill
