/*
 * Keeps a parameter's normalised value as written, within 0..1, and works out the step each time
 * one is asked for. The range from wholeSteps() holds the rounding rule, and the base class's
 * conversions apply it for getStep(), stepOf() and the text methods. The value is a single relaxed
 * atomic, so reading and writing it takes no lock.
 */
#include "processor/SteppedParameter.h"

#include <cmath>

namespace quill
{
namespace
{

// Whole steps from `minimum` to `maximum`. A normalised value maps to the nearest one as the framework's own
// parameters of each kind map it (choices and counts take the even step from a half, a switch is on from
// 0.5), so that a value a host wrote gives the step it always gave.
juce::NormalisableRange<float> wholeSteps(SteppedParameter::Kind kind, int minimum, int maximum)
{
    // The plain range rounds a half upwards, so 0.5 gives 1; the rounding used below would give 0.
    if (kind == SteppedParameter::Kind::toggle)
        return {0.0f, 1.0f, 1.0f};

    // The functions map from 0..1, map to 0..1 and snap, in that order. With steps 0 to 5, a value
    // of 0.5 becomes 2.5 and snaps to 2; with steps 0 to 3 it becomes 1.5 and also snaps to 2.
    juce::NormalisableRange<float> steps{
        (float)minimum, (float)maximum,
        [](float start, float end, float v) { return juce::jlimit(start, end, start + v * (end - start)); },
        [](float start, float end, float v) { return juce::jlimit(0.0f, 1.0f, (v - start) / (end - start)); },
        [](float start, float end, float v) { return (float)juce::roundToInt(juce::jlimit(start, end, v)); }};
    // The snap function does not use the interval; it is set for code that reads the step size
    // from the range.
    steps.interval = 1.0f;
    return steps;
}

bool textMeansOn(const juce::String& text)
{
    const auto lower = text.toLowerCase();
    for (const auto* on : {"on", "yes", "true"})
        if (lower == on)
            return true;
    for (const auto* off : {"off", "no", "false"})
        if (lower == off)
            return false;
    // Other text counts by its leading whole number, so "1" is on and a word without digits is
    // off.
    return lower.getIntValue() != 0;
}

} // namespace

// Members are initialised in the order the header declares them: range must come before
// defaultValue, whose conversion uses it, and defaultValue before value.
SteppedParameter::SteppedParameter(const juce::ParameterID& id, const juce::String& shownName, Kind kindToUse,
                                   const juce::StringArray& names, int minimum, int maximum, int defaultStep)
    : juce::RangedAudioParameter(id, shownName), choices(names), kind(kindToUse),
      range(wholeSteps(kindToUse, minimum, maximum)), defaultValue(convertTo0to1((float)defaultStep)),
      value(defaultValue)
{
    // Equal ends would make the conversion to 0..1 divide by zero, so a choice needs at least two
    // names.
    jassert(minimum < maximum);
}

std::unique_ptr<SteppedParameter> SteppedParameter::choice(const juce::ParameterID& id,
                                                           const juce::String& name,
                                                           const juce::StringArray& choices, int defaultIndex)
{
    // The constructor is private, which std::make_unique cannot reach.
    return std::unique_ptr<SteppedParameter>(
        new SteppedParameter(id, name, Kind::choice, choices, 0, choices.size() - 1, defaultIndex));
}

std::unique_ptr<SteppedParameter> SteppedParameter::toggle(const juce::ParameterID& id,
                                                           const juce::String& name, bool defaultOn)
{
    return std::unique_ptr<SteppedParameter>(
        new SteppedParameter(id, name, Kind::toggle, {}, 0, 1, defaultOn ? 1 : 0));
}

std::unique_ptr<SteppedParameter> SteppedParameter::count(const juce::ParameterID& id,
                                                          const juce::String& name, int minimum, int maximum,
                                                          int defaultCount)
{
    return std::unique_ptr<SteppedParameter>(
        new SteppedParameter(id, name, Kind::count, {}, minimum, maximum, defaultCount));
}

void SteppedParameter::setValue(float newValue)
{
    // A value that is not a number changes nothing; the rest is kept as written, within 0..1.
    if (std::isfinite(newValue))
        value.store(juce::jlimit(0.0f, 1.0f, newValue), std::memory_order_relaxed);
}

int SteppedParameter::getStep() const noexcept
{
    // The conversion has already snapped to a whole number, so the cast drops no fraction.
    return (int)convertFrom0to1(getValue());
}

float SteppedParameter::stepOf(float normalised) const noexcept
{
    // For a count of 1 to 5, 0.3 becomes 2.2, snaps to 2 and comes back as 0.25.
    return convertTo0to1(convertFrom0to1(normalised));
}

int SteppedParameter::getNumSteps() const
{
    // Both ends are steps, so 1 to 5 makes five.
    return (int)(range.end - range.start) + 1;
}

juce::String SteppedParameter::getText(float normalised, int) const
{
    const int step = (int)convertFrom0to1(normalised);
    switch (kind)
    {
    case Kind::choice:
        return choices[step];
    case Kind::toggle:
        return step != 0 ? TRANS("On") : TRANS("Off");
    case Kind::count:
        break;
    }
    return juce::String(step);
}

float SteppedParameter::getValueForText(const juce::String& text) const
{
    switch (kind)
    {
    case Kind::choice:
        // An unknown name has index -1, which the range limits to the first choice.
        return convertTo0to1((float)choices.indexOf(text));
    case Kind::toggle:
        return textMeansOn(text) ? 1.0f : 0.0f;
    case Kind::count:
        break;
    }
    // Numbers outside the range land on its nearest end: with 1 to 5, "9" gives 5, and text
    // without a number reads as 0 and gives 1.
    return convertTo0to1((float)text.getIntValue());
}

} // namespace quill
