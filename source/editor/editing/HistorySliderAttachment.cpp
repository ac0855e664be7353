/*
 * Passes values both ways between a slider and its parameter while keeping the two directions
 * apart. Parameter changes set the slider with updating raised, which makes sliderValueChanged
 * return at once. User changes are written through the gesture: during a drag they gather in one
 * step until finish, otherwise each commits immediately.
 */
#include "editor/editing/HistorySliderAttachment.h"

namespace quill
{
namespace
{
// The slider moves on the parameter's own scale (skew, interval), so a drag lands on legal values.
juce::NormalisableRange<double> sliderRangeOf(const juce::RangedAudioParameter& parameter)
{
    auto range = parameter.getNormalisableRange();
    // Each lambda owns a copy of the range and overwrites its ends with those the slider passes
    // in, hence mutable.
    auto from0to1 = [range](double start, double end, double proportion) mutable
    {
        range.start = (float)start;
        range.end = (float)end;
        return (double)range.convertFrom0to1((float)proportion);
    };
    auto to0to1 = [range](double start, double end, double value) mutable
    {
        range.start = (float)start;
        range.end = (float)end;
        return (double)range.convertTo0to1((float)value);
    };
    auto snap = [range](double start, double end, double value) mutable
    {
        range.start = (float)start;
        range.end = (float)end;
        return (double)range.snapToLegalValue((float)value);
    };
    juce::NormalisableRange<double> result{(double)range.start, (double)range.end, std::move(from0to1),
                                           std::move(to0to1), std::move(snap)};
    // The constructor taking functions has no interval argument, so it is set separately.
    result.interval = range.interval;
    return result;
}
} // namespace

HistorySliderAttachment::HistorySliderAttachment(EditRecorder& recorder, NumericSlider& s,
                                                 const HistoryParameter& handle)
    : owner(recorder), slider(s), parameter(*handle.parameter), position(handle.position),
      attachment(*handle.parameter, [this](float v) { setSliderFromParameter(v); }), gesture(recorder)
{
    // The range comes before the initial update, or the value would be clipped to the slider's old
    // range. The listener is added last, so that update is not heard as an edit.
    slider.setNormalisableRange(sliderRangeOf(parameter));
    slider.setDoubleClickReturnValue(true, parameter.convertFrom0to1(parameter.getDefaultValue()));
    attachment.sendInitialUpdate();
    slider.addListener(this);
}

HistorySliderAttachment::~HistorySliderAttachment()
{
    slider.removeListener(this);
}

void HistorySliderAttachment::setSliderFromParameter(float realValue)
{
    // A parameter that moves can make a queued step applicable or stale, so the buttons need
    // another look.
    owner.markHistoryButtonsDirty();
    const juce::ScopedValueSetter<bool> setting(updating, true);
    slider.setValue(realValue, juce::sendNotificationSync);
}

void HistorySliderAttachment::sliderDragStarted(juce::Slider*)
{
    dragging = true;
    ignore = false;
}

void HistorySliderAttachment::sliderDragEnded(juce::Slider*)
{
    // Cleared before finish, which would otherwise take this for a forced end and set ignore.
    dragging = false;
    finish();
}

void HistorySliderAttachment::sliderValueChanged(juce::Slider*)
{
    if (updating)
        return;
    const float current = parameter.convertFrom0to1(parameter.getValue());
    if (ignore || owner.isRestorePending())
    {
        setSliderFromParameter(current);
        return;
    }
    const auto value = (float)slider.getValue();
    // Compared on the normalised scale, before any gesture opens, so a press that moves nothing
    // leaves the host alone.
    if (sameHistoryValue(parameter.convertTo0to1(value), parameter.getValue()))
        return;

    // The host gesture waits for the first real change instead of the start of the drag.
    if (dragging && !gestureOpen)
    {
        attachment.beginGesture();
        gestureOpen = true;
    }
    gesture.set(position, value, gestureOpen);

    if (!gestureOpen)
        gesture.commit();
}

void HistorySliderAttachment::finish()
{
    if (gestureOpen)
    {
        attachment.endGesture();
        gestureOpen = false;
    }
    gesture.commit();
    // Forced while the user still holds the slider: the rest of that drag changes nothing.
    if (dragging)
        ignore = true;
}

} // namespace quill
