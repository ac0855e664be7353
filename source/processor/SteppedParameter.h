#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace quill
{

// A parameter with a few steps: a choice, an on/off switch or a count. Hosts write normalised values
// anywhere in 0..1, also between two steps (automation ramps, randomising validators). The sound follows
// the nearest step: the value-tree state's raw value is that step, as a choice index, 0 or 1, or the count.
// The normalised value itself is kept exactly as the host wrote it, because that is what the host shows,
// stores in its project and compares after a restore; the saved state keeps it beside the step. So the
// plug-in never has to answer a host's write with a value of its own (an answer during playback would be
// recorded as a second automation stream and mark the project as changed).
// Texts are the usual ones: the choice's name, "On"/"Off", the count as a number.
class SteppedParameter : public juce::RangedAudioParameter
{
public:
    enum class Kind
    {
        choice,
        toggle,
        count
    };

    static std::unique_ptr<SteppedParameter> choice(const juce::ParameterID& id, const juce::String& name,
                                                    const juce::StringArray& choices, int defaultIndex);
    static std::unique_ptr<SteppedParameter> toggle(const juce::ParameterID& id, const juce::String& name,
                                                    bool defaultOn);
    static std::unique_ptr<SteppedParameter> count(const juce::ParameterID& id, const juce::String& name,
                                                   int minimum, int maximum, int defaultCount);

    Kind getKind() const noexcept { return kind; }
    // The step in real units (choice index, 0 or 1, the count) for the value held now.
    int getStep() const noexcept;
    // The normalised value of the step nearest to `normalised`.
    float stepOf(float normalised) const noexcept;

    // The choices' names; empty for a switch or a count.
    const juce::StringArray choices;

    // AudioProcessorParameter
    float getValue() const override { return value.load(std::memory_order_relaxed); }
    void setValue(float newValue) override;
    float getDefaultValue() const override { return defaultValue; }
    int getNumSteps() const override;
    bool isDiscrete() const override { return true; }
    bool isBoolean() const override { return kind == Kind::toggle; }
    juce::String getText(float normalised, int maximumLength) const override;
    float getValueForText(const juce::String& text) const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

private:
    SteppedParameter(const juce::ParameterID& id, const juce::String& shownName, Kind kind,
                     const juce::StringArray& choices, int minimum, int maximum, int defaultStep);

    const Kind kind;
    const juce::NormalisableRange<float> range;
    const float defaultValue;
    std::atomic<float> value;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SteppedParameter)
};

} // namespace quill
