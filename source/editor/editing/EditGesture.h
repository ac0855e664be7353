#pragma once

#include "editor/editing/EditRecorder.h"
#include "editor/editing/HistoryParameters.h"

namespace quill
{

// One undo step in the making, the one way every control turns what the user does into history: begin,
// set or write the parameters, then commit or cancel. A control keeps one for its drags and uses it for
// its one-off edits too; a gesture that finds a restored state under it asks restoredSince().
class EditGesture
{
public:
    explicit EditGesture(EditRecorder& owner) noexcept : recorder(owner) {}

    // Starts a fresh step (forgetting anything not committed) and remembers the restore generation.
    void begin();

    // Sets the parameter at a history position to a value in its own units, as part of an open host gesture
    // (the caller began it) or as a complete host gesture of its own. Returns whether the parameter moved.
    bool set(int position, float realValue, bool partOfHostGesture)
    {
        return recorder.recordEdit(step, position, realValue, partOfHostGesture);
    }

    // Writes a value clamped to the parameter's range and step, refusing non-finite values, and notes the
    // change. Without an open host gesture the write is a complete host gesture of its own. Returns whether
    // the parameter moved.
    bool write(const HistoryParameter& parameter, float realValue, bool partOfHostGesture);

    // Notes a change the caller already made (normalised values).
    void note(int position, float before, float after) noexcept
    {
        if (position >= 0 && position < numParameters)
            step.note(position, before, after);
    }

    // Hands the step to the history (nothing for a step without changes) and starts over.
    void commit();
    // Forgets the step.
    void cancel() noexcept { step = {}; }

    // Runs one action as one step: begin, the action's writes, commit.
    template <typename Action> void asOneStep(Action&& action)
    {
        begin();
        action();
        commit();
    }

    // A host restored a state since begin().
    bool restoredSince() const { return recorder.restoreGeneration() != generation; }
    bool isRestorePending() const { return recorder.isRestorePending(); }

private:
    EditRecorder& recorder;
    EditStep step;
    int generation = 0;
};

} // namespace quill
