#pragma once

#include "editor/editing/EditStep.h"

#include <deque>

namespace quill
{

// The undo and redo queues of both A/B slots. The active slot's queues are the ones undo and redo use; a
// slot switch exchanges them with the inactive ones, so each slot keeps its own history.
class EditHistory
{
public:
    static constexpr size_t maxUndoSteps = 32;

    // Appends a step to the active undo queue (dropping the oldest beyond 32) and empties the active redo
    // queue. Entries that came back to their start are dropped first; a step with nothing left is not
    // recorded and leaves the redo queue alone. Returns whether the step was recorded.
    bool push(EditStep step);

    std::deque<EditStep>& undoSteps() noexcept { return activeUndo; }
    std::deque<EditStep>& redoSteps() noexcept { return activeRedo; }
    const std::deque<EditStep>& undoSteps() const noexcept { return activeUndo; }
    const std::deque<EditStep>& redoSteps() const noexcept { return activeRedo; }
    const std::deque<EditStep>& inactiveUndoSteps() const noexcept { return inactiveUndo; }

    // The active slot becomes the inactive one and the other way round.
    void exchangeSlots() noexcept;
    // A copy over the inactive slot makes its history meaningless.
    void clearInactive() noexcept;
    // A restored state starts both slots afresh.
    void clearAll() noexcept;

private:
    std::deque<EditStep> activeUndo, activeRedo, inactiveUndo, inactiveRedo;
};

} // namespace quill
