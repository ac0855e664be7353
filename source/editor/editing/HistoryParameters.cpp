/*
 * Carries values between the live parameters and undo steps. An edit records the values on both
 * sides of its write; isApplicable compares a step with the live values, and apply writes one side
 * of it back without making that check itself.
 */
#include "editor/editing/HistoryParameters.h"

#include "editor/editing/EditGesture.h"

namespace quill
{

HistoryParameters::HistoryParameters(juce::AudioProcessorValueTreeState& state)
{
    for (size_t i = 0; i < params.size(); ++i)
    {
        params[i] = {state.getParameter(historyOrder[i]), (int)i};
        jassert(params[i].parameter != nullptr);
    }
}

RawParameters HistoryParameters::raw() const
{
    return readRawParameters([this](int place) { return realValue(historyPlaceOf(place)); });
}

bool HistoryParameters::recordEdit(EditStep& step, int position, float realValue, bool partOfGesture)
{
    auto& p = parameter(position);
    const float current = p.getValue();
    const float target = p.convertTo0to1(realValue);
    if (sameHistoryValue(current, target))
        return false;

    // note sets this flag, so whether the entry was already in use has to be read before it.
    const bool wasChanged = step.entries[(size_t)position].changed;
    step.note(position, current, target);

    if (partOfGesture)
        p.setValueNotifyingHost(target);
    else
        HostGestures::writeAsOneGesture(p, target);

    // The step records what the parameter really holds, so that its applicability test later matches.
    auto& entry = step.entries[(size_t)position];
    const float now = p.getValue();
    // A new entry whose write moved nothing is withdrawn. An entry from an earlier change stays,
    // since that change still has to be undone.
    if (!wasChanged && sameHistoryValue(now, current))
        entry.changed = false;
    else
        entry.after = now;
    return !sameHistoryValue(now, current);
}

bool HistoryParameters::isApplicable(const EditStep& step, bool forUndo) const
{
    for (size_t i = 0; i < step.entries.size(); ++i)
    {
        const auto& e = step.entries[i];
        if (e.changed && !sameHistoryValue(params[i].normalised(), forUndo ? e.after : e.before))
            return false;
    }
    return true;
}

void HistoryParameters::apply(const EditStep& step, bool forUndo)
{
    for (size_t i = 0; i < step.entries.size(); ++i)
    {
        const auto& e = step.entries[i];
        if (!e.changed)
            continue;
        auto& p = *params[i].parameter;
        const float target = forUndo ? e.before : e.after;
        // The comparison is exact here, so even a difference within the history tolerance is
        // written back.
        if (p.getValue() == target)
            continue;
        HostGestures::writeAsOneGesture(p, target);
    }
}

bool HistoryParameters::holdsResult(const EditStep& step, bool forUndo) const
{
    // After an undo the before values are in place, which is exactly what a redo requires, hence
    // the flipped flag.
    return isApplicable(step, !forUndo);
}

} // namespace quill
