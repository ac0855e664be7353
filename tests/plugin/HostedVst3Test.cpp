// The built VST3 loaded through JUCE's own VST3 hosting, as a DAW loads it.
#include "hosting/Vst3Bundle.h"
#include "processor/ParameterIds.h"
#include "processor/PlinthProcessor.h"

#include <array>
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <string>

namespace
{

class HostedVst3 : public testing::Test
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> load()
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile(
            types, quill::hosting::vst3ModuleToLoad(juce::File(PLINTH_VST3_PATH)).getFullPathName());
        EXPECT_EQ(types.size(), 1);
        if (types.isEmpty())
            return nullptr;
        description = *types[0];
        juce::String error;
        auto instance = format.createInstanceFromDescription(description, 48000.0, 512, error);
        EXPECT_NE(instance, nullptr) << error;
        return instance;
    }

    juce::PluginDescription description;
};

} // namespace

TEST_F(HostedVst3, IdentityAsTheHostSeesIt)
{
    auto plugin = load();
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(description.name, "RIZURozori PLINTH");
    EXPECT_EQ(description.manufacturerName, "VELTRAN");
    EXPECT_EQ(description.version, "0.4.1");
    EXPECT_EQ(description.category, "Fx|Dynamics");
    EXPECT_FALSE(description.isInstrument);
    EXPECT_EQ(description.pluginFormatName, "VST3");
    EXPECT_EQ(plugin->getName(), "RIZURozori PLINTH");
    EXPECT_FALSE(plugin->acceptsMidi());
    EXPECT_FALSE(plugin->producesMidi());

    ASSERT_EQ(plugin->getBusCount(true), 2);
    ASSERT_EQ(plugin->getBusCount(false), 1);
    EXPECT_EQ(plugin->getBus(true, 0)->getName(), "Input");
    EXPECT_EQ(plugin->getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(plugin->getBus(true, 1)->getName(), "Kick Key");
}

TEST_F(HostedVst3, ParametersInOrderWithTheirNamesAndDefaults)
{
    auto plugin = load();
    ASSERT_NE(plugin, nullptr);
    quill::PlinthProcessor reference;
    const auto& hosted = plugin->getParameters();
    // The wrapper adds the host's bypass after our own 53.
    ASSERT_EQ(hosted.size(), 54);
    EXPECT_EQ(hosted[53]->getName(64), "Bypass");
    for (int i = 0; i < 53; ++i)
    {
        auto* ours = reference.getParameters()[i];
        SCOPED_TRACE(quill::presetOrder[(size_t)i]);
        EXPECT_EQ(hosted[i]->getName(128), ours->getName(128));
        EXPECT_NEAR(hosted[i]->getDefaultValue(), ours->getDefaultValue(), 1e-6);
        EXPECT_EQ(hosted[i]->getText(hosted[i]->getDefaultValue(), 64),
                  ours->getText(ours->getDefaultValue(), 64));
        EXPECT_EQ(hosted[i]->getLabel(), ours->getLabel());
    }
}

TEST_F(HostedVst3, AcceptsOnlyTheLayoutsOfTheRules)
{
    auto plugin = load();
    ASSERT_NE(plugin, nullptr);
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set main, key;
        bool accepted;
    };
    const Case cases[]{
        {Set::stereo(), Set::stereo(), true},         {Set::stereo(), Set::mono(), true},
        {Set::mono(), Set::stereo(), true},           {Set::mono(), Set::mono(), true},
        {Set::create5point1(), Set::stereo(), false},
    };
    for (const auto& c : cases)
    {
        auto layout = plugin->getBusesLayout();
        layout.inputBuses.getReference(0) = c.main;
        layout.outputBuses.getReference(0) = c.main;
        layout.inputBuses.getReference(1) = c.key;
        EXPECT_EQ(plugin->setBusesLayout(layout), c.accepted)
            << c.main.getDescription() << " / " << c.key.getDescription();
    }
    // Mismatched main input and output.
    auto layout = plugin->getBusesLayout();
    layout.inputBuses.getReference(0) = Set::stereo();
    layout.outputBuses.getReference(0) = Set::mono();
    EXPECT_FALSE(plugin->setBusesLayout(layout));
}

TEST_F(HostedVst3, ParameterChangeSurvivesHostSaveAndRestore)
{
    auto first = load();
    ASSERT_NE(first, nullptr);
    auto* depth = first->getParameters()[3];
    depth->beginChangeGesture();
    depth->setValueNotifyingHost(0.25f);
    depth->endChangeGesture();
    first->prepareToPlay(48000.0, 256);
    juce::AudioBuffer<float> buffer(4, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    first->processBlock(buffer, midi); // the change travels to the plug-in with the next block
    juce::MemoryBlock state;
    first->getStateInformation(state);
    first->releaseResources();

    auto second = load();
    ASSERT_NE(second, nullptr);
    second->setStateInformation(state.getData(), (int)state.getSize());
    EXPECT_NEAR(second->getParameters()[3]->getValue(), 0.25f, 1e-6);
    EXPECT_EQ(second->getParameters()[3]->getText(second->getParameters()[3]->getValue(), 32), "9.0");
}

// A strict validator's restore check, with several seeds: random normalised values written to every
// parameter, the state saved, new random values written, the state restored, every value read back. A
// switch, choice or count keeps exactly what the host wrote, also between two steps (the sound uses the
// nearest step), and never answers with a value of its own: the host reads what it wrote, and exactly that
// after the restore. A continuous parameter comes back within half a step (the framework keeps it on its
// step, the host keeps what it wrote).
TEST_F(HostedVst3, EveryParameterReadsBackWhatItReadWhenTheStateWasSaved)
{
    quill::PlinthProcessor reference;
    const auto ranged = [&](int i)
    { return dynamic_cast<juce::RangedAudioParameter*>(reference.getParameters()[i]); };

    for (const int seed : {1, 7, 42, 2024, 65537, 900001})
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto plugin = load();
        ASSERT_NE(plugin, nullptr);
        const auto& hosted = plugin->getParameters();
        juce::Random random(seed);

        std::array<float, quill::numParameters> written{};
        for (int i = 0; i < quill::numParameters; ++i)
            hosted[i]->setValue(written[(size_t)i] = random.nextFloat());
        juce::MessageManager::getInstance()->runDispatchLoopUntil(200); // time for any answer to arrive
        for (int i = 0; i < quill::numParameters; ++i)
            if (ranged(i)->isDiscrete())
            {
                EXPECT_EQ(hosted[i]->getValue(), written[(size_t)i]) << quill::presetOrder[(size_t)i];
            }

        juce::MemoryBlock state;
        plugin->getStateInformation(state);
        std::array<float, quill::numParameters> read{};
        for (int i = 0; i < quill::numParameters; ++i)
            read[(size_t)i] = hosted[i]->getValue();

        for (int i = 0; i < quill::numParameters; ++i)
            hosted[i]->setValue(random.nextFloat());
        plugin->setStateInformation(state.getData(), (int)state.getSize());

        for (int i = 0; i < quill::numParameters; ++i)
        {
            const auto& range = ranged(i)->getNormalisableRange();
            const float value = hosted[i]->getValue();
            if (ranged(i)->isDiscrete())
                EXPECT_EQ(value, read[(size_t)i]) << quill::presetOrder[(size_t)i];
            else // half the largest step of the range, which a skew puts at its start
                EXPECT_NEAR(value, read[(size_t)i],
                            0.5 * ranged(i)->convertTo0to1(range.start + range.interval) + 1e-6)
                    << quill::presetOrder[(size_t)i];
        }
    }
}
