#pragma once

#include "editor/controls/NumericSlider.h"
#include "editor/editing/EditGesture.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace quill
{

// Binds a knob to its parameter so that every change the user makes is one host gesture and one undo
// step: a drag is one step, and so is each click, key press, wheel notch or typed value.
class HistorySliderAttachment : private juce::Slider::Listener
{
public:
    HistorySliderAttachment(EditRecorder& owner, NumericSlider& slider, const HistoryParameter& parameter);
    ~HistorySliderAttachment() override;

    // Ends an open gesture and commits its step. When the user still holds the slider (a finish forced by
    // undo, a slot switch or a preset), the rest of that drag changes nothing.
    void finish();

    // A drag made elsewhere (the threshold line on the Kick scope) that sets the slider: its changes are
    // one gesture and one step, as if the knob itself were dragged.
    void beginOutsideDrag() { sliderDragStarted(&slider); }
    void endOutsideDrag() { sliderDragEnded(&slider); }

    bool isGestureOpen() const noexcept { return gestureOpen; }

private:
    void sliderValueChanged(juce::Slider*) override;
    void sliderDragStarted(juce::Slider*) override;
    void sliderDragEnded(juce::Slider*) override;
    void setSliderFromParameter(float realValue);

    EditRecorder& owner;
    NumericSlider& slider;
    juce::RangedAudioParameter& parameter;
    const int position;
    juce::ParameterAttachment attachment;
    EditGesture gesture;
    bool updating = false, dragging = false, gestureOpen = false, ignore = false;
};

} // namespace quill
