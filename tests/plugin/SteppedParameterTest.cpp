// The switches, choices and the count keep what a host wrote, and otherwise behave as the framework's own
// parameters of each kind: the same step for every value, the same texts, the same parsing.
#include "processor/SteppedParameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using quill::SteppedParameter;

namespace
{

// Holds two parameters of one kind built from the same arguments, so a difference in behaviour
// comes from the class and not from the setup.
struct Pair
{
    const char* what;
    std::unique_ptr<SteppedParameter> ours;
    std::unique_ptr<juce::RangedAudioParameter> framework;
};

std::vector<Pair> pairs()
{
    // With three names the steps lie at 0, 0.5 and 1, which puts the halves at 0.25 and 0.75. Both
    // are exact floats that the sweep below hits at k = 250 and k = 750.
    const juce::StringArray names{"Tight", "Smooth", "Long"};
    std::vector<Pair> all;
    all.push_back({"choice", SteppedParameter::choice({"c", 1}, "C", names, 1),
                   std::make_unique<juce::AudioParameterChoice>(juce::ParameterID{"c", 1}, "C", names, 1)});
    all.push_back({"two choices", SteppedParameter::choice({"m", 1}, "M", {"Sync", "Kick"}, 0),
                   std::make_unique<juce::AudioParameterChoice>(juce::ParameterID{"m", 1}, "M",
                                                                juce::StringArray{"Sync", "Kick"}, 0)});
    all.push_back({"switch", SteppedParameter::toggle({"b", 1}, "B", false),
                   std::make_unique<juce::AudioParameterBool>(juce::ParameterID{"b", 1}, "B", false)});
    all.push_back({"count", SteppedParameter::count({"n", 1}, "N", 2, 12, 10),
                   std::make_unique<juce::AudioParameterInt>(juce::ParameterID{"n", 1}, "N", 2, 12, 10)});
    return all;
}

} // namespace

TEST(SteppedParameter, BehavesAsTheFrameworksParameterOfItsKind)
{
    // The loop keeps the returned vector alive until it ends. The bindings are references because
    // the unique_ptrs inside cannot be copied.
    for (auto& [what, ours, framework] : pairs())
    {
        SCOPED_TRACE(what);
        EXPECT_EQ(ours->getNumSteps(), framework->getNumSteps());
        EXPECT_EQ(ours->isBoolean(), framework->isBoolean());
        EXPECT_TRUE(ours->isDiscrete());
        EXPECT_EQ(ours->getDefaultValue(), framework->getDefaultValue());
        EXPECT_EQ(ours->getValue(), framework->getValue());
        // Every thousandth of the range, the exact halves between steps included.
        for (int k = 0; k <= 1000; ++k)
        {
            const float v = (float)k / 1000.0f;
            EXPECT_EQ(ours->convertFrom0to1(v), framework->convertFrom0to1(v)) << v;
            EXPECT_EQ(ours->getText(v, 32), framework->getText(v, 32)) << v;
        }
        // The same texts go to each kind, so a choice also meets numbers, a switch meets names
        // that are not its own, and the count meets 13 and -3, which lie outside 2 to 12.
        for (const char* text : {"Smooth", "Long", "Kick", "nothing", "On", "off", "yes", "TRUE", "0", "1",
                                 "7", "12", "13", "-3", ""})
            EXPECT_EQ(ours->getValueForText(text), framework->getValueForText(text)) << text;
    }
}

TEST(SteppedParameter, KeepsTheHostsValueAndTakesNothingThatIsNotANumber)
{
    auto count = SteppedParameter::count({"n", 1}, "N", 2, 12, 10);
    count->setValue(0.437f);
    EXPECT_EQ(count->getValue(), 0.437f); // exactly what was written
    // 0.437 of the way from 2 to 12 is 6.37, which rounds to 6. Back on the 0..1 scale that step
    // is (6 - 2) / 10 = 0.4.
    EXPECT_EQ(count->getStep(), 6);
    EXPECT_EQ(count->stepOf(0.437f), 0.4f);
    // Relies on 0.437 still being set: a value that is not finite is ignored and the previous one
    // stays, infinity included, which is not clamped to 1.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        count->setValue(bad);
        EXPECT_EQ(count->getValue(), 0.437f);
    }
    // Finite values outside 0..1 are handled differently from the ones above: they are taken, but
    // moved to the nearer end.
    count->setValue(1.7f);
    EXPECT_EQ(count->getValue(), 1.0f);
    count->setValue(-0.2f);
    EXPECT_EQ(count->getValue(), 0.0f);
}
