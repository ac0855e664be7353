#pragma once

#include "HostedPlugin.h"
#include "RealtimeGuard.h"

#include <gtest/gtest.h>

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

} // namespace conformance
