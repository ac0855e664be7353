// The switches and choices as a strict validator and a recording host see them: values written between
// two steps, a save, other values, a restore, everything read back from the validator's own thread while
// the message thread runs; and an automation ramp drawn across switches while the host records what the
// plug-in reports to it.
#include "HostedPlugin.h"
#include "processor/ParameterIds.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace conformance;

namespace
{

// Runs `job` on a thread of its own (the validator's) while this thread runs the message loop, as a
// validator's test thread does beside the host's message thread.
void runBesideTheMessageThread(const std::function<void()>& job)
{
    std::atomic<bool> done{false};
    std::thread worker(
        [&]
        {
            job();
            done = true;
        });
    while (!done.load())
        juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
    worker.join();
}

// Calls `call` on the message thread and waits for it, as a validator calls the state functions of a VST3.
void onMessageThread(const std::function<void()>& call)
{
    juce::WaitableEvent finished;
    juce::MessageManager::callAsync(
        [&]
        {
            call();
            finished.signal();
        });
    finished.wait();
}

// What the plug-in reports to the host on its own: value changes and gestures.
struct HostRecorder : juce::AudioProcessorListener
{
    std::atomic<int> changes{0}, gestures{0};
    juce::CriticalSection lock;
    juce::StringArray names;

    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        ++changes;
        const juce::ScopedLock hold(lock);
        if (index >= 0 && index < (int)quill::presetOrder.size() && names.size() < 20)
            names.add(juce::String(quill::presetOrder[(size_t)index]) + "=" + juce::String(value));
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int) override { ++gestures; }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int) override { ++gestures; }
};

} // namespace

// Random values in 0..1 written to every parameter from the validator's thread, the state saved on the
// message thread, every value read, other random values written, the state restored, every value read
// again: each should come back within 0.1 of what was read when the state was saved. Run on a fresh
// instance, on one that processed before and on one processing while the validator works, without a
// transport, as a validator runs it.
TEST(DiscreteSwitches, AValidatorReadsBackWhatItReadAtTheSave)
{
    enum class Before
    {
        fresh,
        processedBefore,
        processing
    };
    for (const auto before : {Before::fresh, Before::processedBefore, Before::processing})
        for (const juce::int64 seed : {0x5168cd7LL, 0x2909b2cLL, 1LL, 42LL, 2024LL, 65537LL})
        {
            SCOPED_TRACE("seed " + juce::String::toHexString(seed).toStdString() + ", case " +
                         std::to_string((int)before));
            auto plugin = loadPlugin();
            ASSERT_NE(plugin, nullptr);
            plugin->prepareToPlay(48000.0, 256);
            juce::AudioBuffer<float> buffer(4, 256);
            juce::MidiBuffer midi;
            if (before != Before::fresh)
                for (int block = 0; block < 8; ++block)
                {
                    buffer.clear();
                    plugin->processBlock(buffer, midi);
                }

            std::atomic<bool> stop{false};
            std::atomic<int> blocks{0};
            std::thread audio;
            if (before == Before::processing)
                audio = std::thread(
                    [&]
                    {
                        juce::AudioBuffer<float> own(4, 256);
                        juce::MidiBuffer ownMidi;
                        while (!stop.load())
                        {
                            own.clear();
                            plugin->processBlock(own, ownMidi);
                            ++blocks;
                            std::this_thread::sleep_for(std::chrono::milliseconds(2));
                        }
                    });
            // Values a host writes also travel to the plug-in with the next audio block. A host lets them
            // arrive before it saves or restores; one arriving after a restore would undo it for every
            // parameter, whatever the plug-in does.
            const auto letWritesArrive = [&]
            {
                if (before != Before::processing)
                    return;
                const int target = blocks.load() + 2;
                while (blocks.load() < target)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            };

            const auto& hosted = plugin->getParameters();
            const int count = (int)quill::presetOrder.size();
            std::vector<float> read((size_t)count), restored((size_t)count);
            runBesideTheMessageThread(
                [&]
                {
                    juce::Random random(seed);
                    for (int i = 0; i < count; ++i)
                        hosted[i]->setValue(random.nextFloat());
                    letWritesArrive();
                    juce::MemoryBlock state;
                    onMessageThread([&] { plugin->getStateInformation(state); });
                    for (int i = 0; i < count; ++i)
                        read[(size_t)i] = hosted[i]->getValue();
                    for (int i = 0; i < count; ++i)
                        hosted[i]->setValue(random.nextFloat());
                    letWritesArrive();
                    onMessageThread([&]
                                    { plugin->setStateInformation(state.getData(), (int)state.getSize()); });
                    for (int i = 0; i < count; ++i)
                        restored[(size_t)i] = hosted[i]->getValue();
                });
            stop = true;
            if (audio.joinable())
                audio.join();
            for (int i = 0; i < count; ++i)
                EXPECT_NEAR(restored[(size_t)i], read[(size_t)i], 0.1f) << quill::presetOrder[(size_t)i];
            plugin->releaseResources();
        }
}

// A host plays and draws automation ramps across Trigger and Sync Invert (0 → 1 → 0 over two seconds of
// blocks at real-time pace) with its automation in write mode: whatever the plug-in reports back in that
// time would be recorded as a second automation stream and mark the project as changed. It reports
// nothing, not even a gesture.
TEST(DiscreteSwitches, AnAutomationRampAcrossSwitchesDrawsNoAnswersDuringPlayback)
{
    auto plugin = loadPlugin();
    ASSERT_NE(plugin, nullptr);
    MovingTransport transport;
    plugin->setPlayHead(&transport);
    constexpr int blockSize = 480; // 10 ms at 48 kHz
    plugin->prepareToPlay(48000.0, blockSize);
    HostRecorder recorder;
    plugin->addListener(&recorder);

    const int trigger = parameterIndex("mode");
    const int invert = parameterIndex("syncInvert");
    ASSERT_GE(trigger, 0);
    ASSERT_GE(invert, 0);
    auto* triggerParameter = plugin->getParameters()[trigger];
    auto* invertParameter = plugin->getParameters()[invert];

    std::atomic<bool> done{false};
    std::thread audio(
        [&]
        {
            juce::AudioBuffer<float> buffer(4, blockSize);
            juce::MidiBuffer midi;
            constexpr int blocks = 200;
            for (int block = 0; block <= blocks; ++block)
            {
                // The ramp's value at this block, written as the host's automation does before each block.
                const float phase = (float)block / (float)blocks;
                const float ramp = phase < 0.5f ? 2.0f * phase : 2.0f * (1.0f - phase);
                triggerParameter->setValue(ramp);
                invertParameter->setValue(ramp);
                buffer.clear();
                plugin->processBlock(buffer, midi);
                transport.sample += blockSize;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            done = true;
        });
    while (!done.load())
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    audio.join();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(200);

    const juce::ScopedLock hold(recorder.lock);
    EXPECT_EQ(recorder.changes.load(), 0) << "the plug-in answered: " << recorder.names.joinIntoString(", ");
    EXPECT_EQ(recorder.gestures.load(), 0);
    plugin->removeListener(&recorder);
    plugin->releaseResources();
}
