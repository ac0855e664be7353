/*
 * Turns edits into undo steps and plays them back against the parameters. Preset loads, undo,
 * redo, real slot switches and restores first have the host finish open gestures, so a half-made
 * edit commits before the values or the history change under it. A restore shows as a difference
 * between the processor's count and knownRestoreCount; undo and redo refuse to run until
 * handleRestoredState has caught up.
 */
#include "editor/editing/EditSession.h"

#include "editor/editing/StepLabel.h"
#include "processor/PlinthProcessor.h"

namespace quill
{

namespace
{
constexpr double historyMessageMs = 1500.0;

// Message expiry times are built on this clock, so expireMessages needs a time from the same one.
double now()
{
    return juce::Time::getMillisecondCounterHiRes();
}
} // namespace

// Members initialise in the header's order, so history and slots exist before the buttons that
// refer to them. Starting from the present count keeps restores made before the editor opened from
// counting as pending.
EditSession::EditSession(PlinthProcessor& processor, HistoryParameters& p, FactoryPresetBox& box, Host& h,
                         Buttons buttons)
    : plinth(processor), parameters(p), presets(box), host(h),
      historyButtons(buttons.undo, buttons.redo, history, parameters), comparison(slots, buttons.comparison),
      knownRestoreCount(processor.getStateRestoreCount())
{
}

//==============================================================================
// Recording edits

bool EditSession::recordEdit(EditStep& step, int position, float realValue, bool partOfGesture)
{
    return parameters.recordEdit(step, position, realValue, partOfGesture);
}

void EditSession::pushHistoryStep(EditStep& step)
{
    const bool recorded = history.push(step);
    // Emptied even when the push is refused, so the caller's next gesture does not inherit old
    // entries.
    step = {};
    if (!recorded)
        return;
    shownHistoryMessage = {};
    historyButtonsDirty = false;
    historyButtons.update();
    host.repaintEditor();
}

bool EditSession::isRestorePending() const
{
    return restoreGeneration() != knownRestoreCount;
}

int EditSession::restoreGeneration() const
{
    return plinth.getStateRestoreCount();
}

void EditSession::commitSingleEdit(int position, float realValue)
{
    EditGesture single{*this};
    single.set(position, realValue, false);
    single.commit();
}

//==============================================================================
// Undo and redo

bool EditSession::undoOrRedo(bool isRedo)
{
    if (isRestorePending())
        return false; // the refresh tick handles the restore first
    // An edit in progress becomes a step first, so undo in the middle of a drag can take back that
    // drag.
    host.finishGestures();

    auto& from = isRedo ? history.redoSteps() : history.undoSteps();
    auto& to = isRedo ? history.undoSteps() : history.redoSteps();
    const bool forUndo = !isRedo;
    // Steps that no longer fit are dropped for good. If a step went from 0.2 to 0.5 and automation
    // has since moved the parameter to 0.7, undo discards it and tries the next older one.
    while (!from.empty() && !parameters.isApplicable(from.back(), forUndo))
        from.pop_back();

    bool done = false;
    if (!from.empty())
    {
        const auto step = from.back();
        from.pop_back();
        parameters.apply(step, forUndo);
        to.push_back(step);
        if (parameters.holdsResult(step, forUndo))
        {
            const auto nowMs = now();
            shownHistoryMessage = {describeEditStep(step, forUndo, parameters), isRedo,
                                   nowMs + historyMessageMs};
            historyButtons.pulse(isRedo, nowMs);
            done = true;
        }
    }

    // Runs even when nothing was undone, since finished gestures may have added a step and the
    // loop may have dropped some.
    host.updatePatternControls();
    presets.showMatch();
    host.refreshTimingLabels();
    updateHistoryButtons();
    host.repaintEditor();
    return done;
}

void EditSession::updateHistoryButtons()
{
    historyButtonsDirty = false;
    historyButtons.update();
}

void EditSession::updateHistoryButtonsIfDirty()
{
    // Parameter callbacks only set the flag, so many changes between two refreshes cost one
    // update.
    if (historyButtonsDirty)
        updateHistoryButtons();
}

//==============================================================================
// A/B slots and the reference curve

void EditSession::switchSlot(bool slotB)
{
    if (!slots.isActive(slotB))
    {
        // Must come before the switch, so that open edits commit to the slot they were made in.
        host.finishGestures();
        slots.switchTo(slotB);
        host.refreshTimingLabels();
        presets.showMatch();
    }
    updateComparisonControls();
    updateHistoryButtons();
}

void EditSession::copyActiveSlot()
{
    slots.copyActiveToInactive(now());
    updateComparisonControls();
}

void EditSession::updateComparisonControls()
{
    if (comparison.update(now()))
        host.repaintEditor();
}

void EditSession::updateReference()
{
    if (comparison.updateReference())
        host.repaintEditor();
}

void EditSession::toggleReference()
{
    comparison.setReferenceShown(!comparison.isReferenceShown());
}

void EditSession::expireMessages(double nowMs)
{
    // A message shown at 10000 ms goes at the first call with 11500 ms or later; an untilMs of 0
    // means there is none.
    if (shownHistoryMessage.untilMs > 0.0 && nowMs >= shownHistoryMessage.untilMs)
    {
        shownHistoryMessage = {};
        host.repaintEditor();
    }
    if (slots.expireCopied(nowMs))
        updateComparisonControls();
}

void EditSession::handleRestoredState()
{
    host.finishGestures();
    // Until here the restore stays pending while gestures finish. The count is taken before the
    // rest, so a restore arriving later still shows as a new difference.
    knownRestoreCount = restoreGeneration();
    history.clearAll();
    shownHistoryMessage = {};
    host.applyRestoredEditorSettings();
    updateComparisonControls();
    updateHistoryButtons();
    presets.showMatch();
    host.repaintEditor();
}

//==============================================================================
// Factory presets

void EditSession::loadFactoryPreset(int index)
{
    if (index < 0 || index > 9)
        return;
    // Before the snapshot, so an open drag keeps its own step and does not blend into the
    // preset's.
    host.finishGestures();
    std::array<float, numParameters> before{};
    for (int i = 0; i < numParameters; ++i)
        before[(size_t)i] = parameters.value(i);

    if (!plinth.applyFactoryPreset(index))
    {
        presets.showMatch();
        return;
    }
    EditStep step;
    for (int i = 0; i < numParameters; ++i)
    {
        // Read back from the parameter, because a later undo compares the step with what the
        // parameter really holds.
        const float after = parameters.value(i);
        if (!sameHistoryValue(before[(size_t)i], after))
            step.note(i, before[(size_t)i], after);
    }
    pushHistoryStep(step);
    presets.showMatch();
    host.updatePatternControls();
    host.repaintEditor();
}

} // namespace quill
