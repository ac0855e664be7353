#pragma once

#include "HostedPlugin.h"
#include "RealtimeGuard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

namespace conformance
{

// Mode set-ups the suite runs in. Values in real units.
struct ModeSetup
{
    const char* name;
    std::vector<std::pair<const char*, float>> parameters;
};

const std::vector<ModeSetup>& allModes();

// Runs one block the way a host does, with the realtime guard armed around the call only, and records
// any allocation, deallocation or lock as a test failure.
void processGuarded(juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& buffer, bool bypassed);

// The largest sample-to-sample gain step the de-click smoothing allows at a rate: one step of the faster
// (0.22 ms) smoothing across the whole range from unity to the deepest cut.
double largestGainStep(double sampleRate);

// Fills the key channels (2, 3) with a kick train: a decaying thump every beat at 128 BPM.
void writeKick(juce::AudioBuffer<float>& buffer, int64_t startSample, double sampleRate);

// Runs the plug-in on this thread (the audio thread) until stop is set: the program at 0.5 on the main
// pair, the kick train on the key, the transport moving on. allFinite, when given, stays true while every
// output sample is finite and no louder than the program; blocksDone counts the blocks; pause is the rest
// between blocks of a host that shares the machine with an open editor.
void audioLoop(juce::AudioPluginInstance& plugin, MovingTransport& transport, std::atomic<bool>& stop,
               int blockSize, bool* allFinite = nullptr, std::atomic<int>* blocksDone = nullptr,
               std::chrono::microseconds pause = {});

} // namespace conformance
