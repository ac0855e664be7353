// The title line of a render's picture: it tells the mode, what drives it and the settings the picture is
// read by, so that pictures of different renders can be told apart at a glance.
#include "RenderTitle.h"
#include "processor/PlinthProcessor.h"

#include <gtest/gtest.h>

namespace
{

// Every call builds a fresh processor, so parameters not listed keep their defaults and one case
// cannot leak into the next. Each id must exist, since the looked-up pointer is used at once.
juce::String titleFor(std::initializer_list<std::pair<const char*, float>> values, bool tempoKnown = true)
{
    quill::PlinthProcessor processor;
    for (const auto& [id, value] : values)
    {
        auto* p = processor.parameters.getParameter(id);
        // Values come in plain units but this setter takes 0 to 1, so a depth of 12 is normalised
        // here and reads as 12.0 dB in the title.
        p->setValueNotifyingHost(p->convertTo0to1(value));
    }
    quill::render::RenderSettings settings;
    settings.bpm = 124.0;
    settings.numerator = 6;
    settings.denominator = 8;
    settings.tempoKnown = tempoKnown;
    return quill::render::describeRender(processor, settings);
}

} // namespace

TEST(RenderTitle, NamesTheModeAndTheSettingsThePictureIsReadBy)
{
    const juce::String dot(juce::CharPointer_UTF8(" \xc2\xb7 "));
    struct Case
    {
        juce::String title, expected;
    };
    // The second case passes false for tempoKnown: bpm is still 124, yet the title must say there
    // is no host tempo.
    const Case cases[]{
        {titleFor({}), "Sync" + dot + "Smooth" + dot + "1/4" + dot + "Depth 24.0 dB" + dot + "Return 72.0 %" +
                           dot + "124 BPM 6/8"},
        {titleFor({{"shape", 0}, {"division", 3}, {"depth", 12}}, false),
         "Sync" + dot + "Tight" + dot + "1 Bar" + dot + "Depth 12.0 dB" + dot + "Return 72.0 %" + dot +
             "no host tempo"},
        {titleFor({{"customShape", 1}}), "Sync" + dot + "Custom" + dot + "1/4"},
        {titleFor({{"patternEnabled", 1}, {"patternCount", 5}}), "Sync" + dot + "Pattern of 5 points"},
        {titleFor({{"mode", 1}}),
         "Kick Follow" + dot + "Threshold -30.0 dBFS" + dot + "Depth 24.0 dB" + dot + "Recovery 100 ms"},
        {titleFor({{"mode", 1}, {"kickBehavior", 1}, {"threshold", -18}}),
         "Kick Curve" + dot + "Smooth" + dot + "Threshold -18.0 dBFS"},
    };
    // Only the start is compared, so a case may stop early, as the custom shape does after 1/4.
    for (const auto& c : cases)
        EXPECT_TRUE(c.title.startsWith(c.expected)) << c.title << "\n  expected to start with " << c.expected;
}
