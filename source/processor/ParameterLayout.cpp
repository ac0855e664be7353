#include "processor/ParameterLayout.h"

#include "engine/ParameterDeclarations.h"
#include "processor/SteppedParameter.h"

#include <memory>

namespace quill
{
namespace
{

juce::StringArray textsOf(const ParameterDeclaration& row)
{
    juce::StringArray texts;
    for (int i = 0; i < row.numChoices(); ++i)
        texts.add(row.choices[(size_t)i]);
    return texts;
}

std::unique_ptr<juce::RangedAudioParameter> makeParameter(const ParameterDeclaration& row)
{
    const juce::ParameterID id{row.id, row.versionHint};
    switch (row.kind)
    {
    case ParameterKind::choice:
        return SteppedParameter::choice(id, row.name, textsOf(row), (int)row.defaultValue);
    case ParameterKind::toggle:
        return SteppedParameter::toggle(id, row.name, row.defaultValue >= 0.5f);
    case ParameterKind::count:
        return SteppedParameter::count(id, row.name, (int)row.minimum, (int)row.maximum,
                                       (int)row.defaultValue);
    case ParameterKind::decimal:
        break;
    }
    return std::make_unique<juce::AudioParameterFloat>(
        id, row.name, juce::NormalisableRange<float>{row.minimum, row.maximum, row.step, row.skew},
        row.defaultValue, juce::AudioParameterFloatAttributes().withLabel(row.unit));
}

} // namespace

juce::StringArray choiceTexts(int place)
{
    return textsOf(declarationAt(place));
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (const auto& row : parameterDeclarations)
        layout.add(makeParameter(row));
    return layout;
}

} // namespace quill
