#pragma once

#include "editor/editing/EditStep.h"

namespace quill
{

// The owner of the edit history, as the controls' gestures see it: it sets a parameter as part of a step,
// commits a step, and counts the states a host restored.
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
    // How many states the host has restored so far; it moves on with every restore.
    virtual int restoreGeneration() const = 0;
    // A parameter changed: the history buttons must be checked again.
    virtual void markHistoryButtonsDirty() = 0;
    // A control starts a gesture that spans several writes; the owner ends the ones it must not overlap.
    virtual void gestureBegins() {}
};

} // namespace quill
