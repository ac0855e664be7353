#include "processor/DiscreteSteps.h"

namespace quill
{

DiscreteSteps::DiscreteSteps(juce::AudioProcessor& processor)
{
    slotOfIndex.fill(-1);
    for (auto* each : processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*>(each);
        const int index = each->getParameterIndex();
        if (parameter == nullptr || !parameter->isDiscrete())
            continue;
        if (index < 0 || index >= maxParameters || numDiscrete == maxDiscrete)
        {
            jassertfalse; // more discrete parameters than the note has room for
            continue;
        }
        slotOfIndex[(size_t)index] = (std::int8_t)numDiscrete;
        discrete[(size_t)numDiscrete++] = parameter;
        parameter->addListener(this);
    }
    startTimerHz(reportsPerSecond);
}

DiscreteSteps::~DiscreteSteps()
{
    stopTimer();
    // A report running on the message thread while the host destroys the plug-in on another one finishes
    // before the parameters go.
    const juce::ScopedLock hold(reportLock);
    for (int slot = 0; slot < numDiscrete; ++slot)
        discrete[(size_t)slot]->removeListener(this);
}

float DiscreteSteps::stepOf(const juce::RangedAudioParameter& parameter, float normalised)
{
    // The parameter's own conversions snap to its range's interval, exactly as the value the engine reads.
    return parameter.convertTo0to1(parameter.convertFrom0to1(normalised));
}

void DiscreteSteps::parameterValueChanged(int parameterIndex, float newValue)
{
    // May run on the audio thread: one lock-free bit, nothing else.
    if (parameterIndex < 0 || parameterIndex >= maxParameters)
        return;
    const int slot = slotOfIndex[(size_t)parameterIndex];
    if (slot >= 0 && newValue != stepOf(*discrete[(size_t)slot], newValue))
        writtenOffStep.fetch_or(1u << slot, std::memory_order_relaxed);
}

void DiscreteSteps::timerCallback()
{
    if (!hostPlaying.load(std::memory_order_relaxed) && writtenOffStep.load(std::memory_order_relaxed) != 0)
        reportSteps();
}

void DiscreteSteps::reportSteps()
{
    const juce::ScopedLock hold(reportLock);
    const auto written = writtenOffStep.exchange(0, std::memory_order_relaxed);
    for (int slot = 0; slot < numDiscrete; ++slot)
    {
        auto& parameter = *discrete[(size_t)slot];
        const float value = parameter.getValue();
        const float step = stepOf(parameter, value);
        if (step != value || (written & (1u << slot)) != 0)
            parameter.setValueNotifyingHost(step);
    }
}

} // namespace quill
