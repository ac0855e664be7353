#pragma once

#include "editor/controls/NumericSlider.h"
#include "editor/editing/EditGesture.h"

namespace quill
{

// A knob that edits one parameter for the edit history: a drag is one gesture and one step, and so is each
// key press, wheel click or typed value (the slider wraps those in a drag notification of their own). A
// gesture finished from outside while the user still holds the knob makes the rest of that drag do nothing.
class GestureDial : public juce::Component
{
public:
    NumericSlider& getSlider() noexcept { return slider; }
    bool isGestureOpen() const noexcept { return gestureOpen; }
    // Ends an edit still open, committing its step.
    void finishGesture()
    {
        if (gestureOpen)
            dropGesture();
    }
    void resized() override { slider.setBounds(getLocalBounds()); }
    void visibilityChanged() override
    {
        if (!isVisible())
            closeGesture();
    }

protected:
    explicit GestureDial(EditRecorder& recorder) : gesture(recorder)
    {
        slider.onDragStart = [this]
        {
            ignore = false;
            dragging = true;
            openGesture();
        };
        slider.onDragEnd = [this]
        {
            dragging = false;
            closeGesture();
        };
        slider.onValueChange = [this]
        {
            if (!updating)
                valueChanged();
        };
        addAndMakeVisible(slider);
    }

    // Starts the step and the host gesture; false when the dial cannot edit now.
    virtual bool beginGesture() = 0;
    // Ends the host gesture.
    virtual void endGesture() = 0;
    // The user changed the slider's value.
    virtual void valueChanged() = 0;

    bool openGesture()
    {
        if (!gestureOpen && beginGesture())
            gestureOpen = true;
        return gestureOpen;
    }
    void closeGesture()
    {
        if (!gestureOpen)
            return;
        gestureOpen = false;
        endGesture();
        gesture.commit();
    }
    void dropGesture()
    {
        closeGesture();
        if (dragging)
            ignore = true;
    }
    // Called after a change: without a drag (key, wheel, typed value) the change is a step of its own.
    void closeUnlessDragging()
    {
        if (!dragging)
            closeGesture();
    }

    NumericSlider slider;
    EditGesture gesture;
    bool updating = false;
    bool dragging = false;
    bool ignore = false;

private:
    bool gestureOpen = false;
};

} // namespace quill
