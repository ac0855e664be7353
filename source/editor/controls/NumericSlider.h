#pragma once

#include "editor/controls/EditorClock.h"
#include "editor/controls/WheelRemainder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quill
{

// The editor's slider for one numeric parameter: typed entry with units, wheel steps measured in notches,
// Shift for coarse keyboard steps, Home to reset, a host-menu hook on the right button and the animation
// amounts the Theme draws.
class NumericSlider : public juce::Slider
{
public:
    NumericSlider();
    ~NumericSlider() override;

    // Rotary knob (Depth, Threshold, Return) and horizontal offset slider configurations.
    void configureAsKnob();
    void configureAsOffset();

    // "+12.5%" style when signedCompact, otherwise "-12.0 dB" / "150 ms".
    void setEntryFormat(int decimals, const juce::String& unitText, bool signedCompact);

    double getValueFromText(const juce::String& text) override;

    void flashValue(double nowMs);
    void updateAnimation(double nowMs, double elapsedMs);
    // Ends the invalid-entry state once its time has passed (called by the refresh tick).
    void expireInvalidState(double nowMs);

    bool isInvalid() const noexcept { return invalidUntilMs > 0.0; }
    double getInvalidUntilMs() const noexcept { return invalidUntilMs; }
    float getFlashAmount() const noexcept { return flashAmount; }
    float getHoverAmount() const noexcept { return hoverAmount; }
    float getActiveAmount() const noexcept { return activeAmount; }
    double getWheelRemainder() const noexcept { return wheelSteps.fraction(); }

    // Called by the Theme each time JUCE creates a new value box for this slider.
    void adoptValueBox(juce::Label& box);
    juce::Label* getValueBox() const noexcept { return valueBox.getComponent(); }

    // The area that takes clicks and drags: the knob or the track, never the value box.
    juce::Rectangle<int> getActiveArea();

    bool keyPressed(const juce::KeyPress& key) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void focusGained(FocusChangeType) override { repaint(); }
    void focusLost(FocusChangeType) override { repaint(); }

    std::function<void(juce::Point<int>)> onHostMenu;
    bool resetOnHome = false;
    EditorClock clock = systemEditorClock();

    static constexpr double invalidDurationMs = 1400.0;
    static constexpr double flashHoldMs = 260.0;
    static constexpr double standardNotch = 0.234375;

    // Forwards the value box's wheel, right button and hover to the slider, and notices typed text.
    struct ValueBoxWheel : public juce::MouseListener, public juce::Label::Listener
    {
        explicit ValueBoxWheel(NumericSlider& s) : owner(s) {}
        void mouseEnter(const juce::MouseEvent&) override { owner.repaint(); }
        void mouseExit(const juce::MouseEvent&) override { owner.repaint(); }
        void mouseDown(const juce::MouseEvent& e) override;
        void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
        void labelTextChanged(juce::Label*) override { owner.clearInvalidState(); }
        void editorHidden(juce::Label*, juce::TextEditor&) override;
        NumericSlider& owner;
    };

    ValueBoxWheel& getValueBoxWheel() noexcept { return valueBoxWheel; }

private:
    void clearInvalidState();
    void markInvalid();
    void updateCursor(const juce::MouseEvent* e);
    bool isDraggingThumb() const { return getThumbBeingDragged() >= 0; }
    bool valueBoxIsEditing() const;

    ValueBoxWheel valueBoxWheel{*this};
    juce::Component::SafePointer<juce::Label> valueBox;
    juce::String unit;

    juce::Time lastWheelEventTime;
    int lastWheelSource = -1;
    double lastWheelDelta = 0.0;
    WheelGesture wheelSteps;
    bool lastWheelFine = false;
    bool lastWheelSmooth = false;

    double flashUntilMs = 0.0;
    float flashAmount = 0.0f;
    float hoverAmount = 0.0f;
    float activeAmount = 0.0f;
    double invalidUntilMs = 0.0;

    float lastControlGlow = 0.0f;
    float lastBoxGlow = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NumericSlider)
};

} // namespace quill
