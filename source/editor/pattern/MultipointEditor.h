#pragma once

#include "editor/controls/AnimatedButton.h"
#include "editor/controls/ChoiceBox.h"
#include "editor/editing/DirectEdits.h"
#include "editor/pattern/MultipointInput.h"
#include "editor/pattern/MultipointPainter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quill
{

// The point editor of the multi-point pattern: one envelope cycle whose points are dragged, inserted,
// deleted and given a segment kind. The view keeps what it shows (the selection, the hovered point, the
// time grid) and repaints what changed; its input (MultipointInput) turns the pointer, the keys and the
// child controls into edits, its painter (pattern::MultipointPainter) draws it. The grid is an editor
// setting: the view shows the one it is given and reports the one the user chooses.
class MultipointEditor : public juce::Component, public juce::SettableTooltipClient
{
public:
    MultipointEditor(const HistoryParameters& parameters, EditRecorder& recorder);
    ~MultipointEditor() override;

    // Ends a drag still open, committing its step.
    void finishGesture() { input.endDrag(); }
    // Re-reads the pattern: selection, child controls, description, and a repaint of what changed.
    void refresh();
    int getSelectedPoint() const noexcept { return selected; }
    bool isDragging() const noexcept { return input.isDragging(); }

    // The time grid (steps per cycle, 0 for none): shown as stored, reported when the user chooses one.
    void showGrid(int steps);
    int getGridSteps() const noexcept { return gridSteps; }
    std::function<void(int steps)> onGridChosen;

    // Where the envelope is drawn, and where a pattern point lies in it (both in local coordinates).
    juce::Rectangle<float> getGraphArea() const;
    juce::Point<float> positionOf(const PatternPoint& point) const;

    AnimatedButton& getInsertButton() noexcept { return insertButton; }
    AnimatedButton& getDeleteButton() noexcept { return deleteButton; }
    ChoiceBox& getSegmentBox() noexcept { return segmentBox; }
    ChoiceBox& getGridBox() noexcept { return gridBox; }

    void mouseDown(const juce::MouseEvent& e) override { input.pointerDown(e); }
    void mouseDrag(const juce::MouseEvent& e) override { input.pointerDrag(e); }
    void mouseUp(const juce::MouseEvent& e) override { input.pointerUp(e); }
    void mouseDoubleClick(const juce::MouseEvent& e) override { input.pointerDoubleClick(e); }
    void mouseMove(const juce::MouseEvent& e) override { input.pointerMove(e); }
    void mouseExit(const juce::MouseEvent&) override { input.pointerExit(); }
    bool keyPressed(const juce::KeyPress& key) override { return input.keyPressed(key); }
    void focusGained(FocusChangeType) override;
    void focusLost(FocusChangeType) override;
    void visibilityChanged() override;
    void resized() override;
    void paint(juce::Graphics& g) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    std::function<void()> onSelectionChanged;

    // What the input asks of the view: the selection it moves (shown at the next refresh), the press
    // distance that grabs a point at the window's scale, the hovered point and a point's repaint.
    void select(int index) noexcept { selected = index; }
    float grabRadius() const;
    void setHovered(int index);
    void repaintPoint(int index);

private:
    void repaintChangedArea(const MultipointPattern& before, const MultipointPattern& after);

    PatternParameters patternParameters;
    MultipointInput input;
    pattern::MultipointPainter painter;

    int selected = 1;
    int lastReported = -1;
    int hovered = -1;
    int gridSteps = 0;
    bool updating = false;

    // What was painted last, for the repaint of what changes.
    MultipointPattern shown;
    bool shownValid = false;
    float shownDepth = -1.0f;

    AnimatedButton insertButton{"+"}, deleteButton{"-"};
    ChoiceBox segmentBox, gridBox;
    ParameterWatch watch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MultipointEditor)
};

} // namespace quill
