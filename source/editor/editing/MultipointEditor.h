#pragma once

#include "editor/controls/AnimatedButton.h"
#include "editor/controls/ChoiceBox.h"
#include "editor/editing/DirectEdits.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quill
{

class PlinthProcessor;

// The point editor of the multi-point pattern: one envelope cycle whose points are dragged, inserted,
// deleted and given a segment kind. Every action is one history step of its gesture; the pattern
// is read from the parameters for every action, never kept between actions except while a drag runs.
class MultipointEditor : public juce::Component, public juce::SettableTooltipClient
{
public:
    MultipointEditor(PlinthProcessor& processor, const HistoryParameters& parameters, EditRecorder& recorder);
    ~MultipointEditor() override;

    // Ends a drag still open, committing its step.
    void finishGesture() { endDrag(); }
    // Re-reads the pattern: selection, child controls, description, and a repaint of what changed.
    void refresh();
    int getSelectedPoint() const noexcept { return selected; }
    bool isDragging() const noexcept { return dragging; }

    // Where the envelope is drawn, and where a pattern point lies in it (both in local coordinates).
    juce::Rectangle<float> getGraphArea() const;
    juce::Point<float> positionOf(const PatternPoint& point) const;

    AnimatedButton& getInsertButton() noexcept { return insertButton; }
    AnimatedButton& getDeleteButton() noexcept { return deleteButton; }
    ChoiceBox& getSegmentBox() noexcept { return segmentBox; }
    ChoiceBox& getGridBox() noexcept { return gridBox; }

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType) override;
    void focusLost(FocusChangeType) override;
    void visibilityChanged() override;
    void resized() override;
    void paint(juce::Graphics& g) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    std::function<void()> onSelectionChanged;

private:
    void endDrag();
    void dragTo(juce::Point<float> position, bool bypassGrid);
    void insertPoint(double phase, double cut);
    void deleteSelected();
    void nudgeSelected(PointField field, double delta);
    void selectPoint(int index);
    void chooseSegment();
    void chooseGrid();
    int gridSteps() const;
    // The point nearest to a position (lower index on a tie) and its distance in pixels.
    std::pair<int, float> nearestPoint(const MultipointPattern& pattern, juce::Point<float> position) const;
    // The press distance that grabs a point: 10 px of the canvas, and never under 7 px on screen.
    float grabRadius() const;
    void setHovered(int index);
    // The area a point's disc, ring and neighbouring segments cover.
    juce::Rectangle<int> pointArea(const MultipointPattern& pattern, int index) const;
    void repaintChangedArea(const MultipointPattern& before, const MultipointPattern& after);
    void rebuildPath(const MultipointPattern& pattern);
    void paintLabels(juce::Graphics& g, const juce::Rectangle<float>& graph) const;

    PlinthProcessor& processor;
    PatternParameters pattern;
    EditGesture gesture;

    int selected = 1;
    int lastReported = -1;
    int hovered = -1;
    bool updating = false;
    bool dragging = false;
    bool stale = false;
    MultipointPattern dragSnapshot;

    // What was painted last: the envelope path is rebuilt only when the pattern or the graph changed.
    MultipointPattern shown;
    bool shownValid = false;
    juce::Rectangle<float> pathGraph;
    juce::Path envelopePath;
    float shownDepth = -1.0f;

    AnimatedButton insertButton{"+"}, deleteButton{"-"};
    ChoiceBox segmentBox, gridBox;
    ParameterWatch watch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MultipointEditor)
};

} // namespace quill
