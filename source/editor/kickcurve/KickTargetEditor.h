#pragma once

#include "editor/controls/ChoiceBox.h"
#include "editor/editing/DirectEdits.h"
#include "editor/kickcurve/KickTargetInput.h"
#include "editor/kickcurve/KickTargetPainter.h"

namespace quill
{

// The envelope each accepted Kick hit plays, with its Hold and Return points and a shape menu. It edits the
// same curve as Sync: a ready shape turns into the identical Custom curve before one of its points moves.
// The view keeps what it shows (the selected and the hovered handle) and repaints; its input
// (KickTargetInput) turns the pointer, the keys and the shape box into edits, its painter
// (kickcurve::KickTargetPainter) draws it.
class KickTargetEditor : public juce::Component, public juce::SettableTooltipClient
{
public:
    KickTargetEditor(const HistoryParameters& parameters, EditRecorder& recorder);
    ~KickTargetEditor() override;

    // Ends a drag still open, committing its step.
    void finishGesture() { input.endDrag(); }
    // Shows the shape of the current parameters: Custom, or the ready shape.
    void showShape(bool custom, int shapeIndex);
    ChoiceBox& getShapeBox() noexcept { return shapeBox; }
    bool isReturnSelected() const noexcept { return selectedIsReturn; }
    bool isDragging() const noexcept { return input.isDragging(); }

    // Where the target curve is drawn, and where the Hold or Return handle lies (local coordinates).
    juce::Rectangle<float> getGraphArea() const;
    juce::Point<float> handlePosition(bool isReturn) const;

    void mouseDown(const juce::MouseEvent& e) override { input.pointerDown(e); }
    void mouseDrag(const juce::MouseEvent& e) override { input.pointerDrag(e); }
    void mouseUp(const juce::MouseEvent& e) override { input.pointerUp(e); }
    void mouseMove(const juce::MouseEvent& e) override { input.pointerMove(e); }
    void mouseExit(const juce::MouseEvent&) override { input.pointerExit(); }
    bool keyPressed(const juce::KeyPress& key) override { return input.keyPressed(key); }
    void focusGained(FocusChangeType) override;
    void focusLost(FocusChangeType) override;
    void visibilityChanged() override;
    void resized() override;
    void paint(juce::Graphics& g) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // What the input asks of the view: the handle it selects, the reach of a press at the window's scale
    // and the hovered handle (a kickcurve::TargetHandle).
    void select(bool isReturn);
    float handleReach() const;
    void setHovered(int handle);

private:
    void configurePresetSelector();
    void updateDescription();

    TargetParameters target;
    KickTargetInput input;
    kickcurve::KickTargetPainter painter;
    bool selectedIsReturn = false;
    int hovered = -1;

    ChoiceBox shapeBox;
    ParameterWatch watch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KickTargetEditor)
};

} // namespace quill
