#include "editor/editing/ComparisonSlots.h"

#include "editor/editing/EditGesture.h"
#include "editor/editing/SlotValues.h"
#include "engine/BlockTiming.h"
#include "processor/PlinthProcessor.h"

namespace quill
{
namespace
{
juce::String slotLetter(bool slotB)
{
    return slotB ? "B" : "A";
}

juce::String oneDecimal(float v)
{
    return juce::String(v, 1);
}
} // namespace

ComparisonSlots::ComparisonSlots(PlinthProcessor& p, EditHistory& h) : processor(p), history(h) {}

bool ComparisonSlots::activeIsB() const
{
    return processor.getComparisonState().activeIsB;
}

bool ComparisonSlots::isActive(bool slotB) const
{
    return activeIsB() == slotB;
}

bool ComparisonSlots::switchTo(bool slotB)
{
    auto comparison = processor.getComparisonState();
    if (comparison.activeIsB == slotB)
        return false;

    auto& state = processor.parameters;
    const auto current = SlotValues::current(state);
    const auto target = comparison.valid ? comparison.values : current;

    history.exchangeSlots();

    for (size_t i = 0; i < (size_t)numParameters; ++i)
    {
        auto* p = state.getParameter(snapshotOrder[i]);
        if (p == nullptr || juce::approximatelyEqual(p->getValue(), target[i]))
            continue;
        HostGestures::writeAsOneGesture(*p, target[i]);
    }

    comparison.values = current;
    comparison.valid = true;
    comparison.activeIsB = slotB;
    processor.setComparisonState(comparison);
    copiedUntilMs = 0.0;
    return true;
}

void ComparisonSlots::copyActiveToInactive(double nowMs)
{
    const auto current = SlotValues::current(processor.parameters);
    auto comparison = processor.getComparisonState();
    if (!(comparison.valid && comparison.values == current))
    {
        comparison.values = current;
        comparison.valid = true;
        processor.setComparisonState(comparison);
        history.clearInactive();
    }
    copiedUntilMs = nowMs + copiedMs;
}

bool ComparisonSlots::expireCopied(double nowMs)
{
    if (copiedUntilMs <= 0.0 || copiedUntilMs > nowMs)
        return false;
    copiedUntilMs = 0.0;
    return true;
}

juce::String ComparisonSlots::summary(bool slotB) const
{
    const auto comparison = processor.getComparisonState();
    const bool active = comparison.activeIsB == slotB;
    const auto letter = slotLetter(slotB);
    if (!active && !comparison.valid)
        return "Slot " + letter + "\nStarts with the current settings on first use.";

    auto& state = processor.parameters;
    const SlotValues slot(state, active ? SlotValues::current(state) : comparison.values);
    auto text = "Slot " + letter + (active ? " (active)" : "");
    const float depth = slot.real(presetPlace::depth);

    if (slot.isOn(presetPlace::mode))
        return text + "\nKick  /  " + oneDecimal(depth) + " dB depth\n" +
               oneDecimal(slot.real(presetPlace::threshold)) + " dBFS threshold  /  " +
               juce::String(slot.real(presetPlace::recovery), 0) + " ms recovery";

    const bool custom = slot.isOn(presetPlace::customShape);
    text += "\nSync  /  " + slot.choiceText(presetPlace::division) + "  /  " +
            (custom ? "Custom" : slot.choiceText(presetPlace::shape)) + "  /  " + oneDecimal(depth) +
            " dB depth";
    const float offset = slot.real(presetPlace::syncOffset);
    if (offset != 0.0f)
        text += "\nOffset " + juce::String(offset > 0.0f ? "+" : "") + oneDecimal(offset) + "%";
    if (custom)
    {
        const auto curve = slot.curve();
        if (curve.invert)
            text += "\nInverted";
        text += "\nHold " + oneDecimal((float)(curve.hold * 100.0)) + "%  /  " +
                (curve.invert ? "Full cut" : "Full volume") + " " +
                oneDecimal((float)(curve.returnPhase * 100.0)) + "%";
        if (curve.nodeEnabled)
            text += "\nNode " + oneDecimal((float)(curve.nodePhase * 100.0)) + "%  /  " +
                    oneDecimal(depth * cutAt(curve, curve.nodePhase)) + " dB cut";
    }
    return text;
}

ReferenceView ComparisonSlots::reference(double curveAreaWidth, bool showReference) const
{
    const auto comparison = processor.getComparisonState();
    const auto letter = slotLetter(!comparison.activeIsB);
    auto& state = processor.parameters;
    ReferenceView view;
    view.label = letter + " curve";

    if (!comparison.valid)
    {
        view.title = "Show " + letter + " reference curve";
        view.tooltip = "Switch slots or copy your settings to create a reference.";
        return view;
    }

    const SlotValues inactive(state, comparison.values);
    const SlotValues active(state, SlotValues::current(state));
    view.valueText = inactive.choiceText(presetPlace::division);
    if (inactive.isOn(presetPlace::mode))
    {
        view.title = "Show " + letter + " reference curve";
        view.tooltip = "Slot " + letter + " uses Kick mode.";
        return view;
    }

    view.available = true;
    const double beatsPerBar = processor.getBeatsPerBar();
    const double activeBeats = cycleLengthForDivision(active.index(presetPlace::division), beatsPerBar);
    const double inactiveBeats = cycleLengthForDivision(inactive.index(presetPlace::division), beatsPerBar);
    const double width = activeBeats > 0.0 ? curveAreaWidth * inactiveBeats / activeBeats : 0.0;
    view.offScale = !(width >= 4.0);
    view.enabled = !view.offScale;
    view.shown = view.enabled && showReference;

    if (view.offScale)
    {
        view.title = "Slot " + letter + " reference is off scale";
        view.tooltip =
            "The reference repeats are too close together to display. Choose a shorter Division to "
            "compare them.";
        return view;
    }
    view.title = juce::String(view.shown ? "Hide " : "Show ") + letter + " reference curve";
    view.tooltip = "Compare both Sync curves from the same cycle start.";

    if (view.shown)
    {
        ReferenceCurve r;
        r.curve = inactive.curve();
        r.depthDb = inactive.real(presetPlace::depth);
        r.offsetFraction = inactive.real(presetPlace::syncOffset) / 100.0;
        r.cycleWidth = width;
        r.repeats = (int)(curveAreaWidth / width);
        r.letter = letter;
        view.curve = r;
    }
    return view;
}

} // namespace quill
