#include "editor/editing/SlotValues.h"

#include "engine/EngineTypes.h"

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
    return blockCurve(readRawParameters([this](int place) { return real(place); }));
}

} // namespace quill
