#pragma once

#include "editor/editing/DirectEdits.h"
#include "editor/pattern/PatternEdits.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quill
{

class MultipointEditor;

// The pointer, keys and child controls of the multi-point editor turned into edits of the pattern: the
// point drag (one step, abandoned when the pattern changes under it), double-click insert, the insert and
// delete buttons, Delete and Backspace, the arrows, the brackets and the segment box. Every action is one
// history step of its gesture. It reads the pattern from the parameters for every action and keeps it only
// while a drag runs; the view shows the selection it moves.
class MultipointInput
{
public:
    MultipointInput(MultipointEditor& view, const PatternParameters& parameters, EditRecorder& recorder);

    void pointerDown(const juce::MouseEvent& e);
    void pointerDrag(const juce::MouseEvent& e);
    void pointerUp(const juce::MouseEvent& e);
    void pointerDoubleClick(const juce::MouseEvent& e);
    void pointerMove(const juce::MouseEvent& e);
    void pointerExit();
    bool keyPressed(const juce::KeyPress& key);

    void insertAfterSelected();
    void deleteSelected();
    void chooseSegment(int itemId);

    // Ends a drag still open, committing its step; a stale one (the pattern changed under it, or was
    // hidden) first stops writing.
    void endDrag();
    void abandonDrag();
    // Abandons a drag whose pattern is no longer the one it moves.
    void checkDrag(const MultipointPattern& current);
    void focusLost() { endDrag(); }
    bool isDragging() const noexcept { return dragging; }

private:
    void dragTo(juce::Point<float> position, bool bypassGrid);
    void applyPointEdit(const std::optional<pattern::PointEdit>& edit);
    void nudgeSelected(PointField field, double delta);
    bool driftedFrom(const MultipointPattern& current) const;

    MultipointEditor& view;
    const PatternParameters& parameters;
    EditGesture gesture;

    bool dragging = false;
    bool stale = false;
    MultipointPattern dragSnapshot;

    JUCE_DECLARE_NON_COPYABLE(MultipointInput)
};

} // namespace quill
