#include "processor/ParameterLayout.h"

#include "processor/SteppedParameter.h"

#include <memory>

namespace quill
{
namespace
{

struct PointDefaults
{
    float phase;
    float cut;
    int segment; // 0 Step, 1 Linear, 2 Smooth
};

// Four equal dips per cycle with the default count of ten; points 11 and 12 wait at the end.
constexpr PointDefaults pointDefaults[12]{
    {0.0f, 0.0f, 0},  {2.0f, 100.0f, 2},  {23.0f, 0.0f, 0},  {27.0f, 100.0f, 2},
    {48.0f, 0.0f, 0}, {52.0f, 100.0f, 2}, {73.0f, 0.0f, 0},  {77.0f, 100.0f, 2},
    {98.0f, 0.0f, 1}, {100.0f, 0.0f, 1},  {100.0f, 0.0f, 1}, {100.0f, 0.0f, 1},
};

juce::AudioParameterFloatAttributes withLabel(const char* label)
{
    return juce::AudioParameterFloatAttributes().withLabel(label);
}

std::unique_ptr<juce::AudioParameterFloat> makeFloat(const char* id, const char* name, float start, float end,
                                                     float step, float skew, float defaultValue,
                                                     const char* label, int versionHint)
{
    return std::make_unique<juce::AudioParameterFloat>(juce::ParameterID{id, versionHint}, name,
                                                       juce::NormalisableRange<float>{start, end, step, skew},
                                                       defaultValue, withLabel(label));
}

std::unique_ptr<SteppedParameter> makeBool(const char* id, const char* name, int versionHint)
{
    return SteppedParameter::toggle(juce::ParameterID{id, versionHint}, name, false);
}

std::unique_ptr<SteppedParameter> makeChoice(const char* id, const char* name,
                                             const juce::StringArray& choices, int defaultIndex,
                                             int versionHint)
{
    return SteppedParameter::choice(juce::ParameterID{id, versionHint}, name, choices, defaultIndex);
}

} // namespace

juce::String patternPointId(int pointNumber, const char* suffix)
{
    return "patternP" + juce::String(pointNumber) + suffix;
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    layout.add(makeChoice("mode", "Trigger", {"Sync", "Kick"}, 0, 1));
    layout.add(makeChoice("division", "Division", {"1/8", "1/4", "1/2", "1 Bar"}, 1, 1));
    layout.add(makeChoice("shape", "Shape", {"Tight", "Smooth", "Long"}, 1, 1));
    layout.add(makeFloat("depth", "Depth", 0.0f, 36.0f, 0.1f, 1.0f, 24.0f, "dB", 1));
    // Skew 0.5 gives more of the control's travel to short recoveries: half way is 140 ms, not 260 ms.
    layout.add(makeFloat("recovery", "Recovery", 20.0f, 500.0f, 1.0f, 0.5f, 100.0f, "ms", 1));
    layout.add(makeFloat("threshold", "Threshold", -60.0f, -6.0f, 0.1f, 1.0f, -30.0f, "dBFS", 1));
    layout.add(makeBool("customShape", "Custom Shape", 2));
    layout.add(makeFloat("syncHold", "Sync Hold", 0.2f, 98.5f, 0.1f, 1.0f, 7.0f, "%", 2));
    layout.add(makeFloat("syncReturn", "Sync Return", 1.2f, 99.5f, 0.1f, 1.0f, 72.0f, "%", 2));
    layout.add(makeFloat("syncOffset", "Sync Offset", -50.0f, 50.0f, 0.1f, 1.0f, 0.0f, "%", 3));
    layout.add(makeBool("syncNodeEnabled", "Sync Recovery Node", 4));
    layout.add(makeFloat("syncNodePosition", "Sync Node Position", 5.0f, 95.0f, 0.1f, 1.0f, 50.0f, "%", 4));
    layout.add(makeFloat("syncNodeDepth", "Sync Node Depth", 0.0f, 100.0f, 0.1f, 1.0f, 50.0f, "%", 4));
    layout.add(makeBool("syncInvert", "Sync Invert", 5));
    layout.add(makeChoice("kickBehavior", "Kick Behavior", {"Follow", "Curve"}, 0, 6));
    layout.add(makeBool("patternEnabled", "Multi-point Enabled", 7));
    layout.add(SteppedParameter::count(juce::ParameterID{"patternCount", 7}, "Multi-point Count", 2, 12, 10));

    for (int n = 1; n <= 12; ++n)
    {
        const auto& d = pointDefaults[n - 1];
        const auto number = juce::String(n);
        layout.add(std::make_unique<juce::AudioParameterFloat>(
            juce::ParameterID{patternPointId(n, "Phase"), 7}, "Point " + number + " Time",
            juce::NormalisableRange<float>{0.0f, 100.0f, 0.01f}, d.phase, withLabel("%")));
        layout.add(std::make_unique<juce::AudioParameterFloat>(
            juce::ParameterID{patternPointId(n, "Cut"), 7}, "Point " + number + " Cut",
            juce::NormalisableRange<float>{0.0f, 100.0f, 0.1f}, d.cut, withLabel("%")));
        layout.add(SteppedParameter::choice(juce::ParameterID{patternPointId(n, "Curve"), 7},
                                            "Point " + number + " Segment",
                                            juce::StringArray{"Step", "Linear", "Smooth"}, d.segment));
    }

    return layout;
}

} // namespace quill
