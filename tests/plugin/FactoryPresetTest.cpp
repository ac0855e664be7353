#include "processor/FactoryPresets.h"
#include "processor/PlinthProcessor.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

using quill::PlinthProcessor;

namespace
{

// Counts what the host would see of a preset load.
struct HostListener : juce::AudioProcessorListener
{
    int changes = 0, gestureBegins = 0, gestureEnds = 0;
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int) override { ++gestureBegins; }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int) override { ++gestureEnds; }
};

} // namespace

TEST(FactoryPresets, TableIsCompleteAndInsideEveryRange)
{
    PlinthProcessor p;
    const auto& presets = quill::getFactoryPresets();
    std::set<std::string> ids, names;
    for (const auto& preset : presets)
    {
        ids.insert(preset.id);
        names.insert(preset.name);
        for (size_t i = 0; i < presets[0].values.size(); ++i)
        {
            auto* parameter = p.parameters.getParameter(quill::presetOrder[i]);
            ASSERT_NE(parameter, nullptr);
            const auto& range = parameter->getNormalisableRange();
            EXPECT_GE(preset.values[i], range.start) << preset.id << " " << quill::presetOrder[i];
            EXPECT_LE(preset.values[i], range.end) << preset.id << " " << quill::presetOrder[i];
        }
    }
    EXPECT_EQ(ids.size(), 10u);
    EXPECT_EQ(names.size(), 10u);
    EXPECT_STREQ(presets[0].id, "sync-gentle-quarter-v1");
    EXPECT_STREQ(presets[7].name, "Kick Follow Fast");
    EXPECT_EQ(presets[7].values[4], 55.0f); // recovery
    EXPECT_STREQ(presets[9].description,
                 "Each external kick triggers a long quarter-note shape. Edits apply to the next hit.");
}

TEST(FactoryPresets, EachPresetLoadsAndIsRecognised)
{
    PlinthProcessor p;
    EXPECT_EQ(p.findMatchingFactoryPreset(), -1); // the defaults are no preset
    for (int k = 0; k < quill::numFactoryPresets; ++k)
    {
        ASSERT_TRUE(p.applyFactoryPreset(k));
        EXPECT_EQ(p.findMatchingFactoryPreset(), k);
        const auto& values = quill::getFactoryPresets()[(size_t) k].values;
        EXPECT_FLOAT_EQ(p.parameters.getRawParameterValue("depth")->load(), values[3]);
        EXPECT_FLOAT_EQ(p.parameters.getRawParameterValue("syncReturn")->load(), values[8]);
    }

    // A small move away from the preset shows "Modified"; moving back within the tolerance finds it again.
    auto* depth = p.parameters.getParameter("depth");
    const float held = depth->getValue();
    depth->setValueNotifyingHost(held + 0.01f);
    EXPECT_EQ(p.findMatchingFactoryPreset(), -1);
    depth->setValueNotifyingHost(held + 0.000005f);
    EXPECT_EQ(p.findMatchingFactoryPreset(), quill::numFactoryPresets - 1);
}

TEST(FactoryPresets, OneGesturePerChangedParameterAndNoneForUnchanged)
{
    PlinthProcessor p;
    HostListener host;
    p.addListener(&host);

    ASSERT_TRUE(p.applyFactoryPreset(2)); // "Deep Quarter": customShape, syncHold, syncReturn differ
    EXPECT_EQ(host.changes, 3);
    EXPECT_EQ(host.gestureBegins, 3);
    EXPECT_EQ(host.gestureEnds, 3);

    host = {};
    ASSERT_TRUE(p.applyFactoryPreset(2));
    EXPECT_EQ(host.changes, 0);
    EXPECT_EQ(host.gestureBegins, 0);
    p.removeListener(&host);
}

TEST(FactoryPresets, RefusedOffTheMessageThreadOrOutOfRange)
{
    PlinthProcessor p;
    EXPECT_FALSE(p.applyFactoryPreset(-1));
    EXPECT_FALSE(p.applyFactoryPreset(10));
    bool result = true;
    std::thread other([&] { result = p.applyFactoryPreset(0); });
    other.join();
    EXPECT_FALSE(result);
    EXPECT_EQ(p.findMatchingFactoryPreset(), -1);
    EXPECT_EQ(p.parameters.getRawParameterValue("depth")->load(), 24.0f);
}
