// What a busy session does around the audio thread: automation from another thread, state saves and
// restores while processing, resets and re-preparations between blocks, bus layout changes.
#include "ConformanceSupport.h"
#include "processor/ParameterIds.h"
#include "processor/PlinthProcessor.h"

#include <atomic>
#include <cmath>
#include <thread>

using namespace conformance;

TEST(AutomationAndState, RandomAutomationFromAnotherThreadWhileProcessing)
{
    auto plugin = loadPlugin();
    ASSERT_NE(plugin, nullptr);
    MovingTransport transport;
    plugin->setPlayHead(&transport);
    plugin->prepareToPlay(48000.0, 256);

    // As in a host: automation arrives on the message thread while the audio thread processes.
    std::atomic<bool> stop{false};
    std::atomic<int> blocksDone{0};
    bool allFinite = true;
    std::thread audio([&] { audioLoop(*plugin, transport, stop, 256, &allFinite, &blocksDone); });
    juce::Random random(99);
    const auto& params = plugin->getParameters();
    const auto until = juce::Time::getMillisecondCounterHiRes() + 3000.0;
    while (juce::Time::getMillisecondCounterHiRes() < until)
    {
        auto* p = params[random.nextInt(quill::numParameters)];
        const int pick = random.nextInt(4);
        p->setValue(pick == 0 ? 0.0f : pick == 1 ? 1.0f : random.nextFloat()); // extremes included
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }
    // While the transport plays, the wrapper's controller leaves the host's writes to the audio thread:
    // they reach the plug-in with the next block. A host's audio thread keeps running after the last
    // write; stopping this one straight away could keep the last writes from the plug-in, and the state
    // saved below would then miss them (the host would still show them).
    const int blocksAtLastWrite = blocksDone.load();
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 10000.0;
    while (blocksDone.load() < blocksAtLastWrite + 2 && juce::Time::getMillisecondCounterHiRes() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    stop = true;
    audio.join();
    EXPECT_TRUE(allFinite);
    EXPECT_GE(blocksDone.load(), blocksAtLastWrite + 2);

    // The session still saves and restores. The host's own copies of the values are not snapped to the
    // parameter steps, so a restored instance must agree with them to within half a step, and saving and
    // restoring it once more must change nothing at all.
    juce::MemoryBlock state;
    plugin->getStateInformation(state);
    ASSERT_GT(state.getSize(), 0u);
    auto second = loadPlugin();
    auto third = loadPlugin();
    ASSERT_TRUE(second != nullptr && third != nullptr);
    second->setStateInformation(state.getData(), (int)state.getSize());
    juce::MemoryBlock again;
    second->getStateInformation(again);
    third->setStateInformation(again.getData(), (int)again.getSize());

    quill::PlinthProcessor reference;
    for (int i = 0; i < quill::numParameters; ++i)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(reference.getParameters()[i]);
        const auto& range = ranged->getNormalisableRange();
        // Half a step in normalised units at the coarsest place of a skewed range is below one step
        // measured at the range's start.
        const double halfStep = 0.5 * (ranged->convertTo0to1(range.start + range.interval) - 0.0) + 1.0e-6;
        EXPECT_NEAR(second->getParameters()[i]->getValue(), plugin->getParameters()[i]->getValue(), halfStep)
            << quill::presetOrder[(size_t)i];
        EXPECT_EQ(third->getParameters()[i]->getValue(), second->getParameters()[i]->getValue())
            << quill::presetOrder[(size_t)i];
    }
    plugin->releaseResources();
}

TEST(AutomationAndState, SaveAndRestoreWhileProcessing)
{
    auto plugin = loadPlugin();
    ASSERT_NE(plugin, nullptr);
    MovingTransport transport;
    plugin->setPlayHead(&transport);
    plugin->prepareToPlay(48000.0, 128);

    juce::MemoryBlock kickState;
    {
        auto source = loadPlugin();
        ASSERT_NE(source, nullptr);
        setParameter(*source, "mode", 1.0f);
        setParameter(*source, "depth", 30.0f);
        source->getStateInformation(kickState);
    }

    std::atomic<bool> stop{false};
    bool allFinite = true;
    std::thread audio([&] { audioLoop(*plugin, transport, stop, 128, &allFinite); });
    for (int round = 0; round < 200; ++round)
    {
        juce::MemoryBlock saved;
        plugin->getStateInformation(saved);
        const auto& next = round % 2 == 0 ? kickState : saved;
        plugin->setStateInformation(next.getData(), (int)next.getSize());
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }
    stop = true;
    audio.join();
    EXPECT_TRUE(allFinite);
    plugin->releaseResources();
}

TEST(AutomationAndState, ResetPrepareAndLayoutChangesBetweenBlocks)
{
    using Set = juce::AudioChannelSet;
    auto plugin = loadPlugin();
    ASSERT_NE(plugin, nullptr);
    MovingTransport transport;
    plugin->setPlayHead(&transport);
    setParameter(*plugin, "mode", 1.0f);

    struct Layout
    {
        Set main, key;
    };
    const Layout layouts[]{{Set::stereo(), Set::stereo()},   {Set::mono(), Set::disabled()},
                           {Set::stereo(), Set::mono()},     {Set::mono(), Set::stereo()},
                           {Set::stereo(), Set::disabled()}, {Set::mono(), Set::mono()}};
    for (const auto& l : layouts)
    {
        SCOPED_TRACE(l.main.getDescription() + " / " + l.key.getDescription());
        plugin->releaseResources();
        auto layout = plugin->getBusesLayout();
        layout.inputBuses.getReference(0) = l.main;
        layout.outputBuses.getReference(0) = l.main;
        layout.inputBuses.getReference(1) = l.key;
        ASSERT_TRUE(plugin->setBusesLayout(layout));
        plugin->prepareToPlay(44100.0, 300);

        const int channels =
            juce::jmax(plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer(channels, 300);
        for (int block = 0; block < 40; ++block)
        {
            buffer.clear();
            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < 300; ++i)
                    buffer.setSample(c, i, c < l.main.size() ? 0.5f : (i % 50 == 0 ? 0.9f : 0.0f));
            processGuarded(*plugin, buffer, block % 7 == 3);
            for (int c = 0; c < l.main.size(); ++c)
                for (int i = 0; i < 300; ++i)
                {
                    const float v = buffer.getSample(c, i);
                    ASSERT_TRUE(std::isfinite(v) && v <= 0.5f && v >= 0.0f) << v;
                }
            if (block % 10 == 5)
                plugin->reset();
            if (block % 13 == 12)
                plugin->prepareToPlay(block % 2 == 0 ? 48000.0 : 96000.0, 300);
        }
    }
    plugin->releaseResources();
}

// The guard itself: saving a state is our own code allocating inside the plug-in binary, and the guard, armed
// around it as around a block, must see it (on Windows through the module's import table, on Linux through
// the replaced allocation functions). A guard that saw nothing would pass every audio-thread check above.
TEST(AutomationAndState, TheRealtimeGuardSeesThePluginsOwnAllocations)
{
    auto plugin = loadPlugin();
    ASSERT_NE(plugin, nullptr);
    juce::MemoryBlock state;
    plugin->getStateInformation(state); // the first save may set up what later saves reuse
    realtime_guard::Counts counts;
    {
        const realtime_guard::Scope guard;
        ASSERT_TRUE(guard.watchedBinaryMapped());
        plugin->getStateInformation(state);
        counts = guard.counts();
    }
    EXPECT_GT(counts.allocations, 0u);
    EXPECT_GT(counts.deallocations, 0u);
}
