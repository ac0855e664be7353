#pragma once

#include "editor/editing/EditStep.h"

namespace quill
{

// What the editor's controls need from the owner of the edit history: change a parameter as part of a
// step, commit a step, and know whether a restored state is waiting to be handled.
class EditRecorder
{
public:
    virtual ~EditRecorder() = default;

    // Sets the parameter at a history position to a value in its own units and notes it in step.
    virtual bool recordEdit(EditStep& step, int position, float realValue, bool partOfGesture) = 0;
    // Commits a step to the active slot's undo history (nothing happens for a step without changes).
    virtual void pushHistoryStep(EditStep& step) = 0;
    // A host restored a state that the editor has not handled yet.
    virtual bool isRestorePending() const = 0;
    // A parameter changed: the history buttons must be checked again.
    virtual void markHistoryButtonsDirty() = 0;
};

} // namespace quill
