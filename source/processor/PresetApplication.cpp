// Loading a factory preset into the live parameters, and finding which preset the parameters hold.
#include "processor/FactoryPresets.h"
#include "processor/PlinthProcessor.h"

#include <cmath>

namespace quill
{

// Asks for the message manager without creating one, so a process that has none gets a refusal
// instead of a new manager tied to the wrong thread.
bool PlinthProcessor::applyFactoryPreset(int index)
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || !messageManager->isThisTheMessageThread())
        return false;
    return setFactoryPresetValues(index, true);
}

bool PlinthProcessor::loadFactoryPresetFromHost(int index)
{
    return setFactoryPresetValues(index, false);
}

// Works in two passes: the first checks and converts all values without touching a parameter, the
// second sets them.
bool PlinthProcessor::setFactoryPresetValues(int index, bool asGestures)
{
    if (index < 0 || index >= numFactoryPresets)
        return false;

    const auto& preset = getFactoryPresets()[(size_t)index];

    // Validate all 53 first: a damaged entry must not leave the sound half-changed.
    std::array<juce::RangedAudioParameter*, numParameters> targets{};
    std::array<float, numParameters> normalised{};
    for (size_t i = 0; i < (size_t)numParameters; ++i)
    {
        auto* parameter = parameters.getParameter(presetOrder[i]);
        const float value = preset.values[i];
        // The finite test is needed beside the range test: NaN compares false with both ends and
        // would pass as in range.
        if (parameter == nullptr || !std::isfinite(value))
            return false;
        const auto& range = parameter->getNormalisableRange();
        if (value < range.start || value > range.end)
            return false;
        targets[i] = parameter;
        normalised[i] = parameter->convertTo0to1(value);
    }

    // One complete gesture per changed parameter; unchanged ones stay silent towards the host.
    for (size_t i = 0; i < (size_t)numParameters; ++i)
    {
        // Both sides are normalised, and the comparison is exact, so even a tiny difference is
        // sent.
        if (targets[i]->getValue() == normalised[i])
            continue;
        if (asGestures)
            targets[i]->beginChangeGesture();
        targets[i]->setValueNotifyingHost(normalised[i]);
        if (asGestures)
            targets[i]->endChangeGesture();
    }
    // True also when the parameters held the preset already and nothing was sent.
    return true;
}

// All pointers are gathered and checked first, since the lambdas below use them unchecked; one
// missing parameter means no match.
int PlinthProcessor::findMatchingFactoryPreset() const
{
    std::array<const juce::RangedAudioParameter*, numParameters> inOrder{};
    for (size_t i = 0; i < (size_t)numParameters; ++i)
        inOrder[i] = parameters.getParameter(presetOrder[i]);
    for (const auto* p : inOrder)
        if (p == nullptr)
            return -1;

    // Both lambdas answer on the 0 to 1 scale, the second by converting a preset's plain value
    // through the same parameter's range.
    return findMatchingPreset([&](int i) { return inOrder[(size_t)i]->getValue(); },
                              [&](int i, float value) { return inOrder[(size_t)i]->convertTo0to1(value); });
}

} // namespace quill
