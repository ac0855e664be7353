#pragma once

#include "editor/editing/EditGesture.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quill
{

class SyncCurveEditing;

// The optional point on the recovery ramp of the Custom Sync curve: sideways its place on the ramp, up and
// down its cut. Every gesture is one host gesture and one undo step.
class RecoveryNode : public juce::Component, public juce::SettableTooltipClient
{
public:
    static constexpr int size = 15;

    explicit RecoveryNode(SyncCurveEditing& owner);
    ~RecoveryNode() override;

    bool isDragging() const noexcept { return dragging; }
    juce::Point<float> getPoint() const noexcept { return point; }
    float getHoverAmount() const noexcept { return hover; }
    // Until when the value readout stays after a key or wheel change.
    double getReadoutUntilMs() const noexcept { return readoutUntilMs; }
    // Clears a readout whose time is over; returns whether it did.
    bool expireReadout(double nowMs) noexcept
    {
        if (readoutUntilMs <= 0.0 || nowMs < readoutUntilMs)
            return false;
        readoutUntilMs = 0.0;
        return true;
    }

    // Centres the node on its curve point (owner coordinates).
    void place(juce::Point<float> curvePoint);
    void finishDrag();
    // Position and depth back to their defaults in one step; nothing while hidden or dragged.
    void reset();
    bool animateHover(double elapsedMs);
    juce::String describe() const;

    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;
    void visibilityChanged() override;
    void paint(juce::Graphics& g) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    static constexpr double readoutMs = 800.0;

private:
    void showReadout();

    SyncCurveEditing& owner;
    juce::Point<float> previous;
    double positionDrag = 50.0, depthDrag = 50.0;
    bool dragging = false;
    bool movedInPress = false;
    EditGesture gesture;
    double readoutUntilMs = 0.0;
    juce::Point<float> point;
    float hover = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RecoveryNode)
};

} // namespace quill
