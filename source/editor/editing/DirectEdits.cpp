#include "editor/editing/DirectEdits.h"

#include "editor/editing/EditStep.h"
#include "editor/editing/HistoryParameters.h"

#include <cmath>

namespace quill
{

DirectParameter::DirectParameter(juce::AudioProcessorValueTreeState& state, const juce::String& id)
    : parameter(state.getParameter(id)), position(HistoryParameters::positionOf(id))
{
    jassert(parameter != nullptr && position >= 0);
}

bool DirectParameter::write(float realValue, const EditCallbacks& callbacks, bool partOfGesture) const
{
    if (parameter == nullptr || !std::isfinite(realValue))
        return false;
    const auto& range = parameter->getNormalisableRange();
    const float legal = range.snapToLegalValue(juce::jlimit(range.start, range.end, realValue));
    const float target = parameter->convertTo0to1(legal);
    const float before = parameter->getValue();
    if (!std::isfinite(target) || sameHistoryValue(before, target))
        return false;

    if (!partOfGesture)
        parameter->beginChangeGesture();
    parameter->setValueNotifyingHost(target);
    const float after = parameter->getValue();
    if (callbacks.onParameterSet)
        callbacks.onParameterSet(position, before, after);
    if (!partOfGesture)
        parameter->endChangeGesture();
    return !sameHistoryValue(before, after);
}

//==============================================================================

PatternParameters::PatternParameters(juce::AudioProcessorValueTreeState& state)
    : enabled(state, "patternEnabled"), count(state, "patternCount"), depth(state, "depth")
{
    static constexpr const char* suffixes[] = {"Phase", "Cut", "Curve"};
    for (int k = 0; k < maxPatternPoints; ++k)
        for (int f = 0; f < 3; ++f)
            points[(size_t)(3 * k + f)] =
                DirectParameter(state, "patternP" + juce::String(k + 1) + suffixes[f]);
}

MultipointPattern PatternParameters::read() const
{
    std::array<float, 3 * maxPatternPoints> values{};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = points[i].real();
    auto pattern = readPattern(1.0f, count.real(), values);
    pattern.enabled = enabled.normalised() >= 0.5f;
    return pattern;
}

void PatternParameters::write(const MultipointPattern& pattern, const EditCallbacks& callbacks) const
{
    const int n = juce::jlimit(minPatternPoints, maxPatternPoints, pattern.count);
    for (int k = 0; k < n; ++k)
    {
        const auto& p = pattern.points[(size_t)k];
        point(k, PointField::phase).write(p.phase * 100.0f, callbacks, false);
        point(k, PointField::cut).write(p.cut * 100.0f, callbacks, false);
        point(k, PointField::segment).write((float)p.segment, callbacks, false);
    }
    count.write((float)n, callbacks, false);
}

juce::Array<juce::AudioProcessorParameter*> PatternParameters::all() const
{
    juce::Array<juce::AudioProcessorParameter*> result{enabled.parameter, count.parameter, depth.parameter};
    for (const auto& p : points)
        result.add(p.parameter);
    return result;
}

bool samePattern(const MultipointPattern& a, const MultipointPattern& b, bool compareSegments)
{
    if (a.enabled != b.enabled || a.count != b.count)
        return false;
    for (size_t k = 0; k < a.points.size(); ++k)
    {
        const auto& p = a.points[k];
        const auto& q = b.points[k];
        if (p.phase != q.phase || p.cut != q.cut || (compareSegments && p.segment != q.segment))
            return false;
    }
    return true;
}

//==============================================================================

TargetParameters::TargetParameters(juce::AudioProcessorValueTreeState& state)
    : shape(state, "shape"), customShape(state, "customShape"), syncHold(state, "syncHold"),
      syncReturn(state, "syncReturn"), nodeEnabled(state, "syncNodeEnabled"),
      nodePosition(state, "syncNodePosition"), nodeDepth(state, "syncNodeDepth"), invert(state, "syncInvert"),
      depthParameter(state, "depth")
{
}

DuckCurve TargetParameters::curve() const
{
    if (!isCustom())
        return makePresetCurve(juce::jlimit(0, 2, juce::roundToInt(shape.real())));
    return makeCustomCurve(syncHold.real(), syncReturn.real(), nodeEnabled.normalised() >= 0.5f,
                           nodePosition.real(), nodeDepth.real(), invert.normalised() >= 0.5f);
}

void TargetParameters::convertToCustom(const EditCallbacks& callbacks) const
{
    if (isCustom())
        return;
    const auto ready = curve();
    syncHold.write((float)(ready.hold * 100.0), callbacks, false);
    syncReturn.write((float)(ready.returnPhase * 100.0), callbacks, false);
    nodeEnabled.write(0.0f, callbacks, false);
    invert.write(0.0f, callbacks, false);
    customShape.write(1.0f, callbacks, false);
}

juce::Range<float> TargetParameters::limits(bool isReturn) const
{
    if (isReturn)
        return {juce::jmin(syncHold.real() + 1.0f, 99.5f), 99.5f};
    return {0.2f, juce::jmax(syncReturn.real() - 1.0f, 0.2f)};
}

juce::Array<juce::AudioProcessorParameter*> TargetParameters::all() const
{
    return {shape.parameter,      customShape.parameter, syncHold.parameter,
            syncReturn.parameter, nodeEnabled.parameter, nodePosition.parameter,
            nodeDepth.parameter,  invert.parameter,      depthParameter.parameter};
}

//==============================================================================

ParameterWatch::ParameterWatch(const juce::Array<juce::AudioProcessorParameter*>& parameters,
                               std::function<void()> onChange)
    : watched(parameters), callback(std::move(onChange))
{
    for (auto* p : watched)
        p->addListener(this);
}

ParameterWatch::~ParameterWatch()
{
    for (auto* p : watched)
        p->removeListener(this);
    cancelPendingUpdate();
}

void ParameterWatch::handleAsyncUpdate()
{
    if (callback)
        callback();
}

} // namespace quill
