/*
 * Carries values both ways between a control and its parameter. Parameter changes arrive in
 * parameterChanged, which moves the control under the updating flag so that the move does not come
 * back as an edit. User changes arrive through the listener methods and become host gestures, with
 * an undo step when steps are recorded. For a recorded slider, dragging, gestureOpen and ignore
 * track whether a drag is running, has changed something yet, or was cut short by finish.
 */
#include "editor/editing/EditAttachment.h"

namespace quill
{
namespace
{
// The slider moves on the parameter's own scale (skew, interval), so a drag lands on legal values.
juce::NormalisableRange<double> sliderRangeOf(const juce::RangedAudioParameter& parameter)
{
    // Each lambda keeps its own copy of the range and is mutable because it takes over the start
    // and end that the slider passes in.
    auto range = parameter.getNormalisableRange();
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
    // The constructor taking functions leaves the interval at zero, and the slider derives its
    // displayed decimal places from it.
    result.interval = range.interval;
    return result;
}
} // namespace

// The range has to be set before the initial update, or the value would be limited to the slider's
// previous range. The listener is added last, so setting up the control is not taken for an edit.
EditAttachment::EditAttachment(EditRecorder& recorder, NumericSlider& s, const HistoryParameter& p, Steps st)
    : owner(recorder), slider(&s), parameter(*p.parameter), handle(p), steps(st),
      attachment(*p.parameter, [this](float v) { parameterChanged(v); }), gesture(recorder)
{
    slider->setNormalisableRange(sliderRangeOf(parameter));
    slider->setDoubleClickReturnValue(true, parameter.convertFrom0to1(parameter.getDefaultValue()));
    attachment.sendInitialUpdate();
    slider->addListener(this);
}

// The box needs its items beforehand, since the initial update derives the selected index from
// their number.
EditAttachment::EditAttachment(EditRecorder& recorder, juce::ComboBox& b, const HistoryParameter& p, Steps st)
    : owner(recorder), box(&b), parameter(*p.parameter), handle(p), steps(st),
      attachment(*p.parameter, [this](float v) { parameterChanged(v); }), gesture(recorder)
{
    attachment.sendInitialUpdate();
    box->addListener(this);
}

// Sends no initial update; the owner calls sendInitialUpdate when its buttons are ready to show
// the value.
EditAttachment::EditAttachment(EditRecorder& recorder, const HistoryParameter& p, Steps st,
                               std::function<void(float)> onChange)
    : owner(recorder), parameter(*p.parameter), handle(p), steps(st), onParameterChange(std::move(onChange)),
      attachment(*p.parameter, [this](float v) { parameterChanged(v); }), gesture(recorder)
{
}

EditAttachment::~EditAttachment()
{
    if (slider != nullptr)
        slider->removeListener(this);
    if (box != nullptr)
        box->removeListener(this);
}

void EditAttachment::parameterChanged(float realValue)
{
    if (onParameterChange)
        onParameterChange(realValue);
    if (box != nullptr)
    {
        // Spreads the normalised value over the items: with four items, 2/3 * 3 gives index 2.
        // comboBoxChanged does the reverse, 2 / 3.
        const int index =
            juce::roundToInt(parameter.convertTo0to1(realValue) * (float)(box->getNumItems() - 1));
        if (index == box->getSelectedItemIndex())
            return;
        const juce::ScopedValueSetter<bool> setting(updating, true);
        box->setSelectedItemIndex(index, juce::sendNotificationSync);
        return;
    }
    if (slider == nullptr)
        return;
    if (steps == Steps::recorded)
        owner.markHistoryButtonsDirty();
    const juce::ScopedValueSetter<bool> setting(updating, true);
    slider->setValue(realValue, juce::sendNotificationSync);
}

void EditAttachment::setValue(float realValue)
{
    const float target = parameter.convertTo0to1(realValue);
    if (parameter.getValue() == target)
        return;
    if (steps == Steps::recorded)
        gesture.asOneStep([&] { gesture.write(handle, realValue, false); });
    else
        HostGestures::writeAsOneGesture(parameter, target);
}

void EditAttachment::comboBoxChanged(juce::ComboBox*)
{
    if (updating)
        return;
    const int numItems = box->getNumItems();
    const float selected = (float)box->getSelectedItemIndex();
    // A box with a single item maps to 0, which avoids dividing by zero.
    setValue(parameter.convertFrom0to1(numItems > 1 ? selected / (float)(numItems - 1) : 0.0f));
}

void EditAttachment::sliderDragStarted(juce::Slider*)
{
    dragging = true;
    // A new drag lifts the block that a forced finish left on the previous one.
    ignore = false;
    // Without a step the host gesture spans the whole drag, moved or not.
    if (steps == Steps::none)
        gesture.hold(parameter);
}

void EditAttachment::sliderDragEnded(juce::Slider*)
{
    dragging = false;
    if (steps == Steps::none)
        gesture.cancel();
    else
        finish();
}

void EditAttachment::sliderValueChanged(juce::Slider*)
{
    if (updating)
        return;
    if (steps == Steps::none)
    {
        // Written straight to the parameter, because sliderDragStarted already holds the host
        // gesture for a drag.
        const float target = parameter.convertTo0to1((float)slider->getValue());
        if (parameter.getValue() != target)
            parameter.setValueNotifyingHost(target);
        return;
    }
    const float current = parameter.convertFrom0to1(parameter.getValue());
    // While edits are refused, the slider is put back to the parameter's value, so it does not
    // show a position that was never applied.
    if (ignore || owner.isRestorePending())
    {
        parameterChanged(current);
        return;
    }
    const auto value = (float)slider->getValue();
    if (sameHistoryValue(parameter.convertTo0to1(value), parameter.getValue()))
        return;

    // The host gesture opens at the first real change, so pressing and releasing a recorded knob
    // without moving it opens none.
    if (dragging && !gestureOpen)
    {
        gesture.hold(parameter);
        gestureOpen = true;
    }
    gesture.set(handle.position, value, gestureOpen);

    // Outside a drag, as with a wheel notch or a typed value, nothing later would end the edit, so
    // it is committed at once.
    if (!gestureOpen)
        gesture.commit();
}

// sliderDragEnded clears dragging before calling this, so ignore is set only when the finish comes
// from elsewhere during a drag.
void EditAttachment::finish()
{
    gestureOpen = false;
    gesture.commit();
    // Forced while the user still holds the slider: the rest of that drag changes nothing.
    if (dragging)
        ignore = true;
}

} // namespace quill
