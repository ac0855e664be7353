#pragma once

#include "editor/controls/ChoiceBox.h"
#include "editor/editing/DirectEdits.h"

namespace quill
{

// The envelope each accepted Kick hit plays, with its Hold and Return points and a shape menu. It edits the
// same curve as Sync: a ready shape turns into the identical Custom curve before one of its points moves.
class KickTargetEditor : public juce::Component, public juce::SettableTooltipClient
{
public:
    KickTargetEditor(const HistoryParameters& parameters, EditRecorder& recorder);
    ~KickTargetEditor() override;

    // Ends a drag still open, committing its step.
    void finishGesture() { endDrag(); }
    // Shows the shape of the current parameters: Custom, or the ready shape.
    void showShape(bool custom, int shapeIndex);
    ChoiceBox& getShapeBox() noexcept { return shapeBox; }
    bool isReturnSelected() const noexcept { return selectedIsReturn; }
    bool isDragging() const noexcept { return dragging; }

    // Where the target curve is drawn, and where the Hold or Return handle lies (local coordinates).
    juce::Rectangle<float> getGraphArea() const;
    juce::Point<float> handlePosition(bool isReturn) const;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType) override;
    void focusLost(FocusChangeType) override;
    void visibilityChanged() override;
    void resized() override;
    void paint(juce::Graphics& g) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    void configurePresetSelector();
    void chooseShape();
    void endDrag();
    void dragTo(float x);
    void select(bool isReturn);
    void nudge(float delta);
    void updateDescription();
    // How far outside the graph a press still reaches a handle: 6 px of the canvas, never under 5 px on
    // screen.
    float handleReach() const;
    // 0 Hold, 1 Return, or -1: the handle a press at this position would take.
    int handleAt(juce::Point<float> position) const;
    void setHovered(int handle);
    void curveChanged();
    void rebuildPath(const DuckCurve& curve);

    TargetParameters target;
    EditGesture gesture;
    bool selectedIsReturn = false;
    bool dragging = false;
    const HistoryParameter* gestureParameter = nullptr;
    int hovered = -1;

    // The curve the cached path shows, and the graph it was laid out in.
    DuckCurve pathCurve;
    juce::Rectangle<float> pathGraph;
    juce::Path curvePath;
    bool pathValid = false;

    ChoiceBox shapeBox;
    ParameterWatch watch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KickTargetEditor)
};

} // namespace quill
