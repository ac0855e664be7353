#include "editor/editing/PointValueDial.h"

namespace quill
{

namespace
{
constexpr float pointSpacingPercent = 0.11f;
} // namespace

PointValueDial::PointValueDial(const HistoryParameters& parameters, EditRecorder& recorder, bool cutDial)
    : GestureDial(recorder), isCut(cutDial), pattern(parameters),
      watch(pattern.all(), [this] { refresh(selected); })
{
    slider.configureAsKnob();
    slider.setTextBoxStyle(juce::Slider::TextBoxRight, false, 108, 28);
    slider.setRotaryParameters(juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f,
                               true);
    slider.setMouseDragSensitivity(200);
    slider.setRange(0.0, 100.0, isCut ? 0.1 : 0.01);
    slider.setEntryFormat(isCut ? 1 : 2, "%", false);
    slider.resetOnHome = true;
    slider.setTitle(isCut ? "Selected point Cut" : "Selected point Time");
    slider.setWantsKeyboardFocus(true);
    refresh(selected);
}

PointValueDial::~PointValueDial() = default;

bool PointValueDial::snapshotStillHolds(const MultipointPattern& current) const
{
    return gestureIndex == selected && samePattern(current, snapshot, true) && !gesture.restoredSince();
}

void PointValueDial::refresh(int pointIndex)
{
    const auto current = pattern.read();
    selected = juce::jlimit(0, current.count - 1, pointIndex);
    if (isGestureOpen() && !snapshotStillHolds(current))
        dropGesture();

    const auto& point = current.points[(size_t)selected];
    const auto& parameter = pattern.point(selected, isCut ? PointField::cut : PointField::phase);
    const bool interior = selected > 0 && selected < current.count - 1;
    juce::String text = "Point " + juce::String(selected + 1) + " of " + juce::String(current.count) + ": ";
    if (isCut)
        text << juce::String(point.cut * 100.0f, 1)
             << "% of Depth = " << juce::String(pattern.depthParameter().real() * point.cut, 1)
             << " dB target attenuation. 100% reaches Depth, not digital mute.";
    else
        text
            << juce::String(point.phase * 100.0f, 2)
            << "% of this envelope cycle. Endpoints stay at 0/100%; interior points stay between neighbours.";

    const juce::ScopedValueSetter<bool> setting(updating, true);
    slider.setEnabled(isCut || interior);
    slider.setValue((isCut ? point.cut : point.phase) * 100.0, juce::dontSendNotification);
    slider.setDoubleClickReturnValue(true, parameter.defaultReal());
    if (slider.getDescription() != text)
    {
        slider.setDescription(text);
        slider.setTooltip(text + " Click value to type; vertical drag, wheel, Home reset.");
    }
}

bool PointValueDial::beginGesture()
{
    if (!slider.isEnabled())
        return false;
    snapshot = pattern.read();
    gestureIndex = selected;
    gestureParameter = &pattern.point(selected, isCut ? PointField::cut : PointField::phase);
    gesture.begin({gestureParameter->parameter});
    return true;
}

void PointValueDial::endGesture()
{
    gestureParameter = nullptr;
}

void PointValueDial::valueChanged()
{
    const auto current = pattern.read();
    if (ignore || !isVisible() || !slider.isEnabled() || (isGestureOpen() && !snapshotStillHolds(current)))
    {
        dropGesture();
        refresh(selected);
        return;
    }
    if (!openGesture())
        return;

    float value = juce::jlimit(0.0f, 100.0f, (float)slider.getValue());
    if (!isCut)
    {
        const auto& previous = current.points[(size_t)juce::jmax(0, selected - 1)];
        const auto& next = current.points[(size_t)juce::jmin(current.count - 1, selected + 1)];
        const float lo = previous.phase * 100.0f + pointSpacingPercent;
        const float hi = next.phase * 100.0f - pointSpacingPercent;
        if (lo <= hi)
            value = juce::jlimit(lo, hi, value);
    }
    gesture.write(*gestureParameter, value, true);
    snapshot = pattern.read();
    refresh(selected);
    closeUnlessDragging();
}

} // namespace quill
