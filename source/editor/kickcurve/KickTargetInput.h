#pragma once

#include "editor/editing/DirectEdits.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quill
{

class KickTargetEditor;

// The pointer, keys and shape box of the Kick target editor turned into edits of the target curve: the
// handle drag (a ready shape becomes the identical Custom curve first, in the same step), H and R to select
// a handle, the arrows to move it, and the shape choice. Every action is one history step of its gesture;
// the view shows the selection it moves.
class KickTargetInput
{
public:
    KickTargetInput(KickTargetEditor& view, const TargetParameters& target, EditRecorder& recorder);

    void pointerDown(const juce::MouseEvent& e);
    void pointerDrag(const juce::MouseEvent& e);
    void pointerUp(const juce::MouseEvent& e);
    void pointerMove(const juce::MouseEvent& e);
    void pointerExit();
    bool keyPressed(const juce::KeyPress& key);
    void chooseShape(int itemId);

    // Ends a drag still open, committing its step.
    void endDrag();
    bool isDragging() const noexcept { return dragging; }

private:
    void dragTo(float x);
    void nudge(float delta);

    KickTargetEditor& view;
    const TargetParameters& target;
    EditGesture gesture;
    bool dragging = false;
    const HistoryParameter* gestureParameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE(KickTargetInput)
};

} // namespace quill
