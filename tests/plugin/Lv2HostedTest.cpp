// The built LV2 loaded through JUCE's LV2 hosting, a host that reads the parameters' description and follows
// the plug-in's patch:Set messages: what such a host shows after loading, after a state restore, and its
// editor opened the way hosts open it.
#include "editor/platform/WindowManagerAtoms.h"
#include "processor/FactoryPresets.h"
#include "processor/PlinthProcessor.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <set>

namespace
{

std::unique_ptr<juce::AudioPluginInstance> loadHostedLv2()
{
    juce::LV2PluginFormat format;
    // Only the built bundle's folder: no other plug-in can answer for ours.
    format.searchPathsForPlugins(
        juce::FileSearchPath(juce::File(PLINTH_LV2_PATH).getParentDirectory().getFullPathName()), false,
        false);
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, PLINTH_LV2_URI);
    if (types.isEmpty())
    {
        ADD_FAILURE() << "JUCE's LV2 hosting finds no " << PLINTH_LV2_URI << " in " << PLINTH_LV2_PATH;
        return nullptr;
    }
    juce::String error;
    auto plugin = format.createInstanceFromDescription(*types[0], 48000.0, 512, error);
    if (plugin == nullptr)
        ADD_FAILURE() << "JUCE's LV2 hosting cannot instantiate it: " << error;
    if (plugin != nullptr)
    {
        plugin->enableAllBuses();
        plugin->prepareToPlay(48000.0, 512);
    }
    return plugin;
}

juce::AudioProcessorParameter* byName(juce::AudioProcessor& plugin, const char* name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName(100) == name)
            return p;
    return nullptr;
}

void runBlocks(juce::AudioProcessor& plugin, int count)
{
    juce::AudioBuffer<float> buffer(
        juce::jmax(plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), 512);
    juce::MidiBuffer midi;
    for (int i = 0; i < count; ++i)
    {
        buffer.clear();
        plugin.processBlock(buffer, midi);
    }
}

class Lv2Hosted : public testing::Test
{
protected:
    void SetUp() override
    {
        plugin = loadHostedLv2();
        ASSERT_NE(plugin, nullptr) << "JUCE's LV2 hosting cannot load " << PLINTH_LV2_URI;
    }
    void TearDown() override
    {
        if (plugin != nullptr)
            plugin->releaseResources();
    }
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

TEST_F(Lv2Hosted, SwitchesChoicesAndCountsArriveWithTheirStepsAndTexts)
{
    struct Case
    {
        const char* name;
        int steps;
        bool boolean;
        juce::StringArray texts;
    };
    const Case cases[]{
        {"Trigger", 2, false, {"Sync", "Kick"}},
        {"Division", 4, false, {"1/8", "1/4", "1/2", "1 Bar"}},
        {"Shape", 3, false, {"Tight", "Smooth", "Long"}},
        {"Kick Behavior", 2, false, {"Follow", "Curve"}},
        {"Point 1 Segment", 3, false, {"Step", "Linear", "Smooth"}},
        {"Sync Invert", 2, true, {}},
        {"Multi-point Enabled", 2, true, {}},
        {"Multi-point Count", 11, false, {}},
    };
    for (const auto& c : cases)
    {
        auto* p = byName(*plugin, c.name);
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_TRUE(p->isDiscrete()) << c.name;
        EXPECT_EQ(p->getNumSteps(), c.steps) << c.name;
        EXPECT_EQ(p->isBoolean(), c.boolean) << c.name;
        for (int i = 0; i < c.texts.size(); ++i)
            EXPECT_EQ(p->getText((float)i / (float)(c.steps - 1), 100), c.texts[i])
                << c.name << " step " << i;
    }
    EXPECT_EQ(byName(*plugin, "Division")->getCurrentValueAsText(), "1/4");
}

TEST_F(Lv2Hosted, AfterARestoreTheHostShowsWhatThePlugInHolds)
{
    // The host's parameters are its own: linear over the description's range (Depth 0..36 dB).
    auto* depth = byName(*plugin, "Depth");
    auto* division = byName(*plugin, "Division");
    ASSERT_TRUE(depth != nullptr && division != nullptr);
    const auto depthOf = [](float dB) { return dB / 36.0f; };
    runBlocks(*plugin, 2);
    EXPECT_NEAR(depth->getValue(), depthOf(24.0f), 1.0e-4f);

    depth->setValueNotifyingHost(depthOf(11.5f));
    division->setValueNotifyingHost(1.0f);
    runBlocks(*plugin, 2);
    juce::MemoryBlock saved;
    plugin->getStateInformation(saved);

    depth->setValueNotifyingHost(depthOf(30.0f));
    division->setValueNotifyingHost(0.0f);
    runBlocks(*plugin, 2);
    plugin->setStateInformation(saved.getData(), (int)saved.getSize());
    runBlocks(*plugin, 2);
    EXPECT_NEAR(depth->getValue(), depthOf(11.5f), 1.0e-4f);
    EXPECT_EQ(division->getCurrentValueAsText(), "1 Bar");
}

TEST_F(Lv2Hosted, TheHostsPresetMenuOffersTheFactoryPresetsAndEachSetsWhatTheEditorsBoxSets)
{
    // The host lists the bundle's presets as programs, in its own order: the ten factory presets by name.
    ASSERT_EQ(plugin->getNumPrograms(), quill::numFactoryPresets);
    std::set<juce::String> names;
    for (int i = 0; i < plugin->getNumPrograms(); ++i)
        names.insert(plugin->getProgramName(i));
    std::set<juce::String> factory;
    for (const auto& preset : quill::getFactoryPresets())
        factory.insert(preset.name);
    EXPECT_EQ(names, factory);

    for (int program = 0; program < plugin->getNumPrograms(); ++program)
    {
        const auto name = plugin->getProgramName(program);
        SCOPED_TRACE(name);
        int index = 0;
        while (index < quill::numFactoryPresets && name != quill::getFactoryPresets()[(size_t)index].name)
            ++index;
        ASSERT_LT(index, quill::numFactoryPresets);

        // What the editor's box sets, on a processor of our own.
        quill::PlinthProcessor reference;
        ASSERT_TRUE(reference.applyFactoryPreset(index));

        plugin->setCurrentProgram(program);
        runBlocks(*plugin, 2); // the plug-in reports what it holds in its next block
        for (auto* expected : reference.getParameters())
        {
            const auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(expected);
            ASSERT_NE(ranged, nullptr);
            auto* shown = byName(*plugin, ranged->getName(100).toRawUTF8());
            ASSERT_NE(shown, nullptr) << ranged->getName(100);
            // The host's parameter is linear over the described range.
            const auto& range = ranged->getNormalisableRange();
            const float real = ranged->convertFrom0to1(ranged->getValue());
            const float hosted = range.start + shown->getValue() * (range.end - range.start);
            EXPECT_NEAR(hosted, real, 1.0e-4f * (range.end - range.start)) << ranged->getParameterID();
        }
    }
}

TEST_F(Lv2Hosted, TheEditorOpensThroughTheHostsInstanceAccess)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display (run under xvfb-run)";
    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
    ASSERT_NE(editor, nullptr);
    editor->addToDesktop(0);
    editor->setVisible(true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(200);
    EXPECT_GT(editor->getWidth(), 100);
    editor->setVisible(false);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    editor.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juce;
    quill::ensureWindowManagerAtoms();
    return RUN_ALL_TESTS();
}
