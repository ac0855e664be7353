/*
 * Drives a rotary slider that edits one timing of the kick target, Hold or Return. The value on
 * the knob comes from the curve through refresh, so a user's change goes to the parameter first
 * and the knob then follows what was accepted. GestureDial decides when a gesture opens and
 * closes; the code here supplies the curve conversion, the host gesture and the noted change.
 */
#include "editor/editing/EnvelopeTimingDial.h"

#include <cmath>

namespace quill
{

EnvelopeTimingDial::EnvelopeTimingDial(const HistoryParameters& parameters, EditRecorder& recorder,
                                       bool returnDial)
    : GestureDial(recorder), isReturn(returnDial), target(parameters),
      watch({target.shapeParameter().parameter, target.customParameter().parameter}, [this] { refresh(); })
{
    const auto& timing = target.timing(isReturn);
    const auto& range = timing.parameter->getNormalisableRange();

    slider.configureAsKnob();
    slider.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    slider.setRotaryParameters(juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f,
                               true);
    slider.setMouseDragSensitivity(180);
    slider.setRange(range.start, range.end, range.interval);
    slider.setDoubleClickReturnValue(true, timing.defaultReal());
    slider.resetOnHome = true;
    slider.setTitle(isReturn ? "Target full volume dial" : "Target Hold dial");
    slider.setDescription(
        "Vertical drag adjusts target timing. Shift is fine. Existing target envelope parameter.");
    slider.setWantsKeyboardFocus(true);

    attachment = std::make_unique<juce::ParameterAttachment>(*timing.parameter, [this](float) { refresh(); });
    refresh();
}

// The owner has finished every edit before it goes; a host gesture still open closes with the dial's
// EditGesture, without the history, which may already be gone.
EnvelopeTimingDial::~EnvelopeTimingDial() = default;

void EnvelopeTimingDial::refresh()
{
    // Phases are fractions and the knob shows percent, so a hold of 0.25 reads 25. The updating
    // flag keeps onValueChange from taking this for a user edit.
    const auto curve = target.curve();
    const juce::ScopedValueSetter<bool> setting(updating, true);
    slider.setValue((isReturn ? curve.returnPhase : curve.hold) * 100.0, juce::dontSendNotification);
}

bool EnvelopeTimingDial::beginGesture()
{
    // begin forgets uncommitted changes, so it must precede the conversion, whose changes then
    // share one undo step with the turn.
    gesture.begin();
    target.convertToCustom(gesture);
    gesture.hold(*target.timing(isReturn).parameter);
    return true;
}

void EnvelopeTimingDial::valueChanged()
{
    // After a forced finish or a host restore, the rest of a drag must not write: dropGesture sets
    // ignore while the drag lasts, and refresh undoes the knob's movement.
    if (ignore || !isVisible() || (isGestureOpen() && gesture.restoredSince()))
    {
        dropGesture();
        refresh();
        return;
    }
    openGesture();
    const auto& timing = target.timing(isReturn);
    const auto value = target.limits(isReturn).clipValue((float)slider.getValue());
    if (std::isfinite(value))
    {
        // Both ends are read from the parameter, so the step holds what it really took rather than
        // what was asked for.
        const float before = timing.normalised();
        attachment->setValueAsPartOfGesture(value);
        const float after = timing.normalised();
        if (!sameHistoryValue(before, after))
            gesture.note(timing.position, before, after);
    }
    refresh();
    closeUnlessDragging();
}

} // namespace quill
