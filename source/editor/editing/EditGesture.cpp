#include "editor/editing/EditGesture.h"

#include <cmath>

namespace quill
{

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

    if (!partOfHostGesture)
        parameter->beginChangeGesture();
    parameter->setValueNotifyingHost(target);
    const float after = parameter->getValue();
    note(handle.position, before, after);
    if (!partOfHostGesture)
        parameter->endChangeGesture();
    return !sameHistoryValue(before, after);
}

void EditGesture::commit()
{
    recorder.pushHistoryStep(step);
    step = {};
}

} // namespace quill
