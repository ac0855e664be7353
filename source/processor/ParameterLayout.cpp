#include "processor/ParameterLayout.h"

#include "processor/ParameterIds.h"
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
constexpr PointDefaults pointDefaults[numPatternPoints]{
    {0.0f, 0.0f, 0},  {2.0f, 100.0f, 2},  {23.0f, 0.0f, 0},  {27.0f, 100.0f, 2},
    {48.0f, 0.0f, 0}, {52.0f, 100.0f, 2}, {73.0f, 0.0f, 0},  {77.0f, 100.0f, 2},
    {98.0f, 0.0f, 1}, {100.0f, 0.0f, 1},  {100.0f, 0.0f, 1}, {100.0f, 0.0f, 1},
};

juce::AudioParameterFloatAttributes withLabel(const char* label)
{
    return juce::AudioParameterFloatAttributes().withLabel(label);
}

// The ID of the parameter at a place of the preset order, which the layout follows.
juce::ParameterID idAt(int place, int versionHint)
{
    return juce::ParameterID{presetOrder[(size_t)place], versionHint};
}

std::unique_ptr<juce::AudioParameterFloat> makeFloat(int place, const char* name, float start, float end,
                                                     float step, float skew, float defaultValue,
                                                     const char* label, int versionHint)
{
    return std::make_unique<juce::AudioParameterFloat>(idAt(place, versionHint), name,
                                                       juce::NormalisableRange<float>{start, end, step, skew},
                                                       defaultValue, withLabel(label));
}

std::unique_ptr<SteppedParameter> makeBool(int place, const char* name, int versionHint)
{
    return SteppedParameter::toggle(idAt(place, versionHint), name, false);
}

std::unique_ptr<SteppedParameter> makeChoice(int place, const char* name, const juce::StringArray& choices,
                                             int defaultIndex, int versionHint)
{
    return SteppedParameter::choice(idAt(place, versionHint), name, choices, defaultIndex);
}

} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    namespace place = presetPlace;
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    layout.add(makeChoice(place::mode, "Trigger", {"Sync", "Kick"}, 0, 1));
    layout.add(makeChoice(place::division, "Division", {"1/8", "1/4", "1/2", "1 Bar"}, 1, 1));
    layout.add(makeChoice(place::shape, "Shape", {"Tight", "Smooth", "Long"}, 1, 1));
    layout.add(makeFloat(place::depth, "Depth", 0.0f, 36.0f, 0.1f, 1.0f, 24.0f, "dB", 1));
    // Skew 0.5 gives more of the control's travel to short recoveries: half way is 140 ms, not 260 ms.
    layout.add(makeFloat(place::recovery, "Recovery", 20.0f, 500.0f, 1.0f, 0.5f, 100.0f, "ms", 1));
    layout.add(makeFloat(place::threshold, "Threshold", -60.0f, -6.0f, 0.1f, 1.0f, -30.0f, "dBFS", 1));
    layout.add(makeBool(place::customShape, "Custom Shape", 2));
    layout.add(makeFloat(place::syncHold, "Sync Hold", 0.2f, 98.5f, 0.1f, 1.0f, 7.0f, "%", 2));
    layout.add(makeFloat(place::syncReturn, "Sync Return", 1.2f, 99.5f, 0.1f, 1.0f, 72.0f, "%", 2));
    layout.add(makeFloat(place::syncOffset, "Sync Offset", -50.0f, 50.0f, 0.1f, 1.0f, 0.0f, "%", 3));
    layout.add(makeBool(place::syncNodeEnabled, "Sync Recovery Node", 4));
    layout.add(
        makeFloat(place::syncNodePosition, "Sync Node Position", 5.0f, 95.0f, 0.1f, 1.0f, 50.0f, "%", 4));
    layout.add(makeFloat(place::syncNodeDepth, "Sync Node Depth", 0.0f, 100.0f, 0.1f, 1.0f, 50.0f, "%", 4));
    layout.add(makeBool(place::syncInvert, "Sync Invert", 5));
    layout.add(makeChoice(place::kickBehavior, "Kick Behavior", {"Follow", "Curve"}, 0, 6));
    layout.add(makeBool(place::patternEnabled, "Multi-point Enabled", 7));
    layout.add(SteppedParameter::count(idAt(place::patternCount, 7), "Multi-point Count", 2, 12, 10));

    for (int n = 1; n <= numPatternPoints; ++n)
    {
        const auto& d = pointDefaults[n - 1];
        const auto number = juce::String(n);
        const int first = place::firstPatternPoint + 3 * (n - 1); // Phase, Cut, Curve
        layout.add(std::make_unique<juce::AudioParameterFloat>(
            idAt(first, 7), "Point " + number + " Time", juce::NormalisableRange<float>{0.0f, 100.0f, 0.01f},
            d.phase, withLabel("%")));
        layout.add(std::make_unique<juce::AudioParameterFloat>(
            idAt(first + 1, 7), "Point " + number + " Cut",
            juce::NormalisableRange<float>{0.0f, 100.0f, 0.1f}, d.cut, withLabel("%")));
        layout.add(SteppedParameter::choice(idAt(first + 2, 7), "Point " + number + " Segment",
                                            juce::StringArray{"Step", "Linear", "Smooth"}, d.segment));
    }

    return layout;
}

} // namespace quill
