#include "editor/editing/CurveTimingEntry.h"

#include "editor/controls/EntryGrammar.h"
#include "processor/PlinthProcessor.h"

namespace quill
{
namespace hp = historyPosition;

CurveTimingEntry::CurveTimingEntry(Host& h, PlinthProcessor& processor, HistoryParameters& params,
                                   EditRecorder& r)
    : host(h), plinth(processor), parameters(params), recorder(r)
{
}

void CurveTimingEntry::addTo(juce::Component& parent)
{
    configure(holdEndsLabel, false, parent);
    configure(fullVolumeLabel, true, parent);
}

void CurveTimingEntry::configure(TimingLabel& label, bool isFullVolume, juce::Component& parent)
{
    label.configure(isFullVolume);
    label.onEditorShow = [this, &label, isFullVolume]
    {
        const auto curve = currentCurve();
        const double x = isFullVolume ? curve.returnPhase : curve.hold;
        label.cycleSeconds = cycleSeconds();
        label.clearInvalidState();
        if (auto* entry = label.getCurrentTextEditor())
        {
            entry->setText(juce::String(x * 100.0, 1) + "%", false);
            entry->selectAll();
        }
    };
    label.onEditorHide = [this] { needsRefresh = true; };
    label.onTextChange = [this, &label, isFullVolume] { apply(label, isFullVolume); };
    parent.addChildComponent(label);
}

DuckCurve CurveTimingEntry::currentCurve() const
{
    return baseCurve(parameters.raw());
}

double CurveTimingEntry::cycleSeconds() const
{
    const auto& controls = host.shownControls();
    return timingCycleSeconds(plinth.getHostBpm(), controls.kickMode && controls.kickCurve,
                              host.divisionIndex(), plinth.getBeatsPerBar());
}

bool CurveTimingEntry::timingsApply() const
{
    const auto& controls = host.shownControls();
    if (controls.patternOn)
        return false;
    return controls.kickMode ? controls.kickCurve : controls.customSync;
}

void CurveTimingEntry::refresh()
{
    needsRefresh = false;
    if (!timingsApply())
        return;
    const auto curve = currentCurve();
    const auto cycle = cycleSeconds();
    for (auto* label : {&holdEndsLabel, &fullVolumeLabel})
    {
        if (label->isBeingEdited() || label->isInvalid())
            continue;
        const double x = label == &fullVolumeLabel ? curve.returnPhase : curve.hold;
        label->setText(timingDisplayText(x, cycle), juce::dontSendNotification);
    }
}

void CurveTimingEntry::tick(double nowMs)
{
    for (auto* label : {&holdEndsLabel, &fullVolumeLabel})
        if (label->isInvalid() && nowMs >= label->getInvalidUntilMs())
        {
            label->clearInvalidState();
            needsRefresh = true;
        }
    // The times in the labels follow the host's tempo and bar.
    if (const auto cycle = cycleSeconds(); cycle != shownCycleSeconds)
    {
        shownCycleSeconds = cycle;
        needsRefresh = true;
    }
    if (needsRefresh)
        refresh();
}

void CurveTimingEntry::apply(TimingLabel& label, bool isFullVolume)
{
    if (!timingsApply())
        return;
    const auto entry = parseTimingEntry(label.getText().trim(), label.cycleSeconds);
    if (entry.outcome != TimingEntry::Outcome::percent)
    {
        label.showInvalid(entry.message());
        return;
    }

    const auto& controls = host.shownControls();
    EditGesture gesture{recorder};
    if (controls.kickMode && controls.kickCurve && !controls.customSync)
    {
        // A ready shape becomes the same curve as Custom first, so the other point does not jump.
        const auto ready = currentCurve();
        gesture.set(hp::syncHold, (float)(ready.hold * 100.0), false);
        gesture.set(hp::syncReturn, (float)(ready.returnPhase * 100.0), false);
        gesture.set(hp::syncNodeEnabled, 0.0f, false);
        gesture.set(hp::syncInvert, 0.0f, false);
        gesture.set(hp::customShape, 1.0f, false);
    }
    const auto curve = currentCurve();
    const auto limits = timingLimits(isFullVolume, curve.hold, curve.returnPhase);
    const auto percent = juce::jlimit(limits.getStart(), limits.getEnd(), entry.value);
    gesture.set(isFullVolume ? hp::syncReturn : hp::syncHold, (float)percent, false);
    gesture.commit();
    refresh();
}

} // namespace quill
