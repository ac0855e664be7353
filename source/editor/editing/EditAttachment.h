#pragma once

#include "editor/controls/NumericSlider.h"
#include "editor/editing/EditGesture.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace quill
{

// Binds a control to its parameter through an EditGesture, so that every change the user makes is one host
// gesture: a knob's drag is one gesture, and so is each click, key press, wheel notch or typed value; a
// menu's choice and a button's value are one each. With Steps::recorded each of those is one undo step;
// the controls bound with Steps::none change their parameter without a step.
class EditAttachment : private juce::Slider::Listener, private juce::ComboBox::Listener
{
public:
    enum class Steps
    {
        recorded,
        none
    };

    // A knob or slider on the parameter's own scale.
    EditAttachment(EditRecorder& owner, NumericSlider& slider, const HistoryParameter& parameter,
                   Steps steps = Steps::recorded);
    // A menu whose items are the parameter's choices in order.
    EditAttachment(EditRecorder& owner, juce::ComboBox& box, const HistoryParameter& parameter, Steps steps);
    // Buttons that set values (setValue); onParameterChange follows every change of the parameter.
    EditAttachment(EditRecorder& owner, const HistoryParameter& parameter, Steps steps,
                   std::function<void(float)> onParameterChange);
    ~EditAttachment() override;

    // Shows the parameter's current value on the control.
    void sendInitialUpdate() { attachment.sendInitialUpdate(); }

    // Sets the parameter to a value in its own units as one host gesture (and one step when recorded).
    void setValue(float realValue);

    // Ends an open gesture and commits its step. When the user still holds the slider (a finish forced by
    // undo, a slot switch or a preset), the rest of that drag changes nothing.
    void finish();

    // A drag made elsewhere (the threshold line on the Kick scope) that sets the slider: its changes are
    // one gesture and one step, as if the knob itself were dragged.
    void beginOutsideDrag() { sliderDragStarted(slider); }
    void endOutsideDrag() { sliderDragEnded(slider); }

    bool isGestureOpen() const noexcept { return gestureOpen; }

private:
    void sliderValueChanged(juce::Slider*) override;
    void sliderDragStarted(juce::Slider*) override;
    void sliderDragEnded(juce::Slider*) override;
    void comboBoxChanged(juce::ComboBox*) override;
    void parameterChanged(float realValue);

    EditRecorder& owner;
    NumericSlider* slider = nullptr;
    juce::ComboBox* box = nullptr;
    juce::RangedAudioParameter& parameter;
    const HistoryParameter handle;
    const Steps steps;
    std::function<void(float)> onParameterChange;
    juce::ParameterAttachment attachment;
    EditGesture gesture;
    bool updating = false, dragging = false, gestureOpen = false, ignore = false;
};

} // namespace quill
