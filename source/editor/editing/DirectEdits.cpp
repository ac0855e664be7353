#include "editor/editing/DirectEdits.h"

#include "engine/ParameterDeclarations.h"

namespace quill
{
namespace hp = historyPosition;

static_assert(hp::firstPatternPoint + 3 * maxPatternPoints == numParameters,
              "the pattern's points close the history order");

PatternParameters::PatternParameters(const HistoryParameters& parameters)
    : enabled(parameters.at(hp::patternEnabled)), count(parameters.at(hp::patternCount)),
      depth(parameters.at(hp::depth))
{
    // Phase, Cut and Curve of each point follow one another in the history order.
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = parameters.at(hp::firstPatternPoint + (int)i);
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

void PatternParameters::write(const MultipointPattern& pattern, EditGesture& gesture) const
{
    const int n = juce::jlimit(minPatternPoints, maxPatternPoints, pattern.count);
    for (int k = 0; k < n; ++k)
    {
        const auto& p = pattern.points[(size_t)k];
        gesture.write(point(k, PointField::phase), p.phase * 100.0f, false);
        gesture.write(point(k, PointField::cut), p.cut * 100.0f, false);
        gesture.write(point(k, PointField::segment), (float)p.segment, false);
    }
    gesture.write(count, (float)n, false);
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

TargetParameters::TargetParameters(const HistoryParameters& all)
    : parameters(all), shape(parameters.at(hp::shape)), customShape(parameters.at(hp::customShape)),
      syncHold(parameters.at(hp::syncHold)), syncReturn(parameters.at(hp::syncReturn)),
      nodeEnabled(parameters.at(hp::syncNodeEnabled)), nodePosition(parameters.at(hp::syncNodePosition)),
      nodeDepth(parameters.at(hp::syncNodeDepth)), invert(parameters.at(hp::syncInvert)),
      depthParameter(parameters.at(hp::depth))
{
}

DuckCurve TargetParameters::curve() const
{
    return baseCurve(parameters.raw());
}

void TargetParameters::convertToCustom(EditGesture& gesture) const
{
    if (isCustom())
        return;
    const auto ready = curve();
    gesture.write(syncHold, (float)(ready.hold * 100.0), false);
    gesture.write(syncReturn, (float)(ready.returnPhase * 100.0), false);
    gesture.write(nodeEnabled, 0.0f, false);
    gesture.write(invert, 0.0f, false);
    gesture.write(customShape, 1.0f, false);
}

juce::Range<float> TargetParameters::limits(bool isReturn) const
{
    const float earliest = declarationAt(presetPlace::syncHold).minimum;
    const float latest = declarationAt(presetPlace::syncReturn).maximum;
    if (isReturn)
        return {juce::jmin(syncHold.real() + 1.0f, latest), latest};
    return {earliest, juce::jmax(syncReturn.real() - 1.0f, earliest)};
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
