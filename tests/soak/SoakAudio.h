#pragma once

#include "SoakTransport.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <random>
#include <thread>

namespace soak
{

// The host's audio thread: one block per block period at real-time pace, a kick on every beat in the
// key, and random automation of every parameter in turn as a host's automation lanes would send it.
// Every output sample is checked: a block with a non-finite or runaway sample is counted.
class SoakAudio
{
public:
    SoakAudio(juce::AudioPluginInstance& plugin, SoakTransport& transport, uint32_t seed);
    ~SoakAudio();

    // Prepares the plug-in at this rate and block size and starts the thread.
    void start(double sampleRate, int blockSize);
    // Stops the thread and releases the plug-in's resources, as a host does before a new configuration.
    void stop();

    int64_t blocks() const noexcept { return blockCount.load(); }
    int64_t badBlocks() const noexcept { return badBlockCount.load(); }
    int64_t automationWrites() const noexcept { return writes.load(); }

private:
    void run(double sampleRate, int blockSize);

    juce::AudioPluginInstance& plugin;
    SoakTransport& transport;
    std::mt19937 random;
    std::thread thread;
    std::atomic<bool> running{false};
    std::atomic<int64_t> blockCount{0}, badBlockCount{0}, writes{0};
};

} // namespace soak
