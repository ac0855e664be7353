#pragma once

#include "editor/controls/FactoryPresetBox.h"
#include "editor/display/HistoryMessage.h"
#include "editor/editing/ComparisonControls.h"
#include "editor/editing/ComparisonSlots.h"
#include "editor/editing/EditGesture.h"
#include "editor/editing/EditHistory.h"
#include "editor/editing/HistoryButtons.h"
#include "editor/editing/HistoryParameters.h"

#include <functional>

namespace quill
{

class PlinthProcessor;

// Every edit of the editor goes through here: it records edits into steps, keeps the edit history of the
// active A/B slot, undoes and redoes, switches and copies the slots, loads factory presets as one step each,
// and starts over when the host restores a state. The face around it is reached through Host only.
class EditSession : public EditRecorder
{
public:
    // What the session needs of the editor face.
    struct Host
    {
        virtual ~Host() = default;
        // Ends every edit in progress; each commits its own step.
        virtual void finishGestures() = 0;
        // Parameters changed in a block: the multi-point controls and the timing entries follow them.
        virtual void updatePatternControls() = 0;
        virtual void refreshTimingLabels() = 0;
        // The editor settings of a restored state (scope, waveform, snap, window width) take effect.
        virtual void applyRestoredEditorSettings() = 0;
        virtual void repaintEditor() = 0;
    };

    struct Buttons
    {
        HistoryButton& undo;
        HistoryButton& redo;
        ComparisonControls::Buttons comparison;
    };

    EditSession(PlinthProcessor& processor, HistoryParameters& parameters, FactoryPresetBox& presets,
                Host& host, Buttons buttons);

    // EditRecorder
    bool recordEdit(EditStep& step, int position, float realValue, bool partOfGesture) override;
    void pushHistoryStep(EditStep& step) override;
    bool isRestorePending() const override;
    int restoreGeneration() const override;
    void markHistoryButtonsDirty() override { historyButtonsDirty = true; }
    void gestureBegins() override
    {
        if (onGestureBegin)
            onGestureBegin();
    }

    // Runs when a control begins a gesture explicitly, before its step starts.
    std::function<void()> onGestureBegin;

    // One edit of its own, committed as a step.
    void commitSingleEdit(int position, float realValue);

    // Edit history of the active A/B slot; false when nothing was undone or redone.
    bool undo() { return undoOrRedo(false); }
    bool redo() { return undoOrRedo(true); }
    // A/B slots.
    void switchSlot(bool slotB);
    void copyActiveSlot();
    // Loads factory preset 0..9 as one undo step.
    void loadFactoryPreset(int index);
    // Clears what belonged to the state before a host restored another one.
    void handleRestoredState();

    // Refresh steps: the message and the "Copied" confirmation run out, the buttons follow the parameters.
    void expireMessages(double nowMs);
    void updateHistoryButtonsIfDirty();
    void updateHistoryButtons();
    void updateComparisonControls();
    void updateReference();
    void toggleReference();
    bool isReferenceShown() const noexcept { return comparison.isReferenceShown(); }
    void setReferenceShown(bool shown) noexcept { comparison.setReferenceShown(shown); }

    const EditHistory& getHistory() const noexcept { return history; }
    const ComparisonSlots& getSlots() const noexcept { return slots; }
    const display::HistoryMessage& getHistoryMessage() const noexcept { return shownHistoryMessage; }
    const std::optional<ReferenceCurve>& getReferenceCurve() const noexcept
    {
        return comparison.getReferenceCurve();
    }

private:
    bool undoOrRedo(bool isRedo);

    PlinthProcessor& plinth;
    HistoryParameters& parameters;
    FactoryPresetBox& presets;
    Host& host;
    EditHistory history;
    ComparisonSlots slots{plinth, history};
    HistoryButtons historyButtons;
    ComparisonControls comparison;
    display::HistoryMessage shownHistoryMessage;
    bool historyButtonsDirty = false;
    int knownRestoreCount = 0;
};

} // namespace quill
