#include "editor/editing/SlotValues.h"

#include <cstring>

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

int SlotValues::slotIndex(const char* parameterId) const
{
    for (size_t i = 0; i < snapshotOrder.size(); ++i)
        if (std::strcmp(snapshotOrder[i], parameterId) == 0)
            return (int)i;
    jassertfalse;
    return 0;
}

float SlotValues::real(const char* parameterId) const
{
    const auto* p = state.getParameter(parameterId);
    const float v = values[(size_t)slotIndex(parameterId)];
    return p != nullptr ? p->convertFrom0to1(juce::jlimit(0.0f, 1.0f, std::isfinite(v) ? v : 0.0f)) : 0.0f;
}

juce::String SlotValues::choiceText(const char* parameterId) const
{
    const auto* p = state.getParameter(parameterId);
    return p != nullptr ? p->getText(p->convertTo0to1((float)index(parameterId)), 0) : juce::String();
}

DuckCurve SlotValues::curve() const
{
    auto c = isOn("customShape")
                 ? makeCustomCurve(real("syncHold"), real("syncReturn"), isOn("syncNodeEnabled"),
                                   real("syncNodePosition"), real("syncNodeDepth"), isOn("syncInvert"))
                 : makePresetCurve(index("shape"));
    std::array<float, 3 * maxPatternPoints> points{};
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = real(snapshotOrder[17 + i]);
    c.pattern = readPattern(real("patternEnabled"), real("patternCount"), points);
    return c;
}

} // namespace quill
