#include "editor/editing/EditGesture.h"

#include <cmath>

namespace quill
{

void HostGestures::open(juce::RangedAudioParameter& parameter)
{
    for (int i = 0; i < count; ++i)
        if (held[(size_t)i] == &parameter)
            return;
    jassert(count < capacity);
    if (count >= capacity)
        return;
    parameter.beginChangeGesture();
    held[(size_t)count++] = &parameter;
}

void HostGestures::close() noexcept
{
    for (int i = 0; i < count; ++i)
        held[(size_t)i]->endChangeGesture();
    count = 0;
}

void HostGestures::writeAsOneGesture(juce::RangedAudioParameter& parameter, float normalised)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost(normalised);
    parameter.endChangeGesture();
}

void EditGesture::begin(std::initializer_list<juce::RangedAudioParameter*> dragged)
{
    begin();
    for (auto* parameter : dragged)
        if (parameter != nullptr)
            host.open(*parameter);
}

void EditGesture::begin()
{
    recorder.gestureBegins();
    step = {};
    generation = recorder.restoreGeneration();
}

bool EditGesture::write(const HistoryParameter& handle, float realValue, bool partOfHostGesture)
{
    auto* parameter = handle.parameter;
    if (parameter == nullptr || !std::isfinite(realValue))
        return false;
    const auto& range = parameter->getNormalisableRange();
    const float legal = range.snapToLegalValue(juce::jlimit(range.start, range.end, realValue));
    const float target = parameter->convertTo0to1(legal);
    const float before = parameter->getValue();
    if (!std::isfinite(target) || sameHistoryValue(before, target))
        return false;

    if (partOfHostGesture)
        parameter->setValueNotifyingHost(target);
    else
        HostGestures::writeAsOneGesture(*parameter, target);
    const float after = parameter->getValue();
    note(handle.position, before, after);
    return !sameHistoryValue(before, after);
}

void EditGesture::commit()
{
    host.close();
    pushStep();
}

void EditGesture::pushStep()
{
    recorder.pushHistoryStep(step);
    step = {};
}

} // namespace quill
