#pragma once

#include "editor/editing/EditGesture.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quill
{

class SyncCurveEditing;

// The Hold or Return point of the Custom Sync curve: a marker on a short stem from the curve, dragged
// sideways, nudged with the arrow keys or scrolled. Every gesture is one host gesture and one undo step.
class CurveHandle : public juce::Component, public juce::SettableTooltipClient
{
public:
    static constexpr int size = 26;

    CurveHandle(SyncCurveEditing& owner, bool isReturn);
    ~CurveHandle() override;

    bool isReturnHandle() const noexcept { return isReturn; }
    bool isDragging() const noexcept { return dragging; }
    // The timing in percent, as last placed.
    float getValue() const noexcept { return value; }
    // The curve point the handle hangs from, in the owner's coordinates.
    juce::Point<float> getPoint() const noexcept { return point; }
    float getHoverAmount() const noexcept { return hover; }

    // Puts the handle on its curve point (owner coordinates) with the given timing; flips it above the point
    // near the bottom of the area and, for Return, at or above its top.
    void place(juce::Point<float> curvePoint, float percent, juce::Rectangle<float> area, bool inverted);
    // Ends a drag still open, committing its step.
    void finishDrag();
    // Sets the timing as one complete gesture and one step, clamped to the handle's range. Returns whether
    // the value changed.
    bool applyValue(double percent);
    // Moves the hover amount towards its target; returns whether it changed.
    bool animateHover(double elapsedMs);

    bool hitTest(int x, int y) override;
    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;
    void visibilityChanged() override;
    void paint(juce::Graphics& g) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    int position() const noexcept;
    void updateTitle(bool inverted);

    SyncCurveEditing& owner;
    const bool isReturn;
    bool dragging = false;
    float previousX = 0.0f;
    double dragValue = 0.0;
    float value = 0.0f;
    EditGesture gesture;
    juce::Point<float> point;
    juce::Point<float> subPixel;
    bool flipped = false;
    float hover = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CurveHandle)
};

} // namespace quill
