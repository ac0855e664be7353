#include "editor/editing/SlotValues.h"

#include <cmath>

namespace quill
{

SlotValues::SlotValues(juce::AudioProcessorValueTreeState& s, const std::array<float, numParameters>& v)
    : state(s), values(v)
{
}

std::array<float, numParameters> SlotValues::current(juce::AudioProcessorValueTreeState& state)
{
    std::array<float, numParameters> result{};
    for (size_t i = 0; i < result.size(); ++i)
        if (auto* p = state.getParameter(snapshotOrder[i]))
            result[i] = p->getValue();
    return result;
}

const juce::RangedAudioParameter* SlotValues::parameter(int place) const
{
    jassert(place >= 0 && place < numParameters);
    return place >= 0 && place < numParameters ? state.getParameter(presetOrder[(size_t)place]) : nullptr;
}

float SlotValues::real(int place) const
{
    const auto* p = parameter(place);
    if (p == nullptr)
        return 0.0f;
    const float v = values[(size_t)slotIndex(place)];
    return p->convertFrom0to1(juce::jlimit(0.0f, 1.0f, std::isfinite(v) ? v : 0.0f));
}

juce::String SlotValues::choiceText(int place) const
{
    const auto* p = parameter(place);
    return p != nullptr ? p->getText(p->convertTo0to1((float)index(place)), 0) : juce::String();
}

DuckCurve SlotValues::curve() const
{
    using namespace presetPlace;
    auto c = isOn(customShape)
                 ? makeCustomCurve(real(syncHold), real(syncReturn), isOn(syncNodeEnabled),
                                   real(syncNodePosition), real(syncNodeDepth), isOn(syncInvert))
                 : makePresetCurve(index(shape));
    std::array<float, 3 * maxPatternPoints> points{};
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = real(firstPatternPoint + (int)i);
    c.pattern = readPattern(real(patternEnabled), real(patternCount), points);
    return c;
}

} // namespace quill
