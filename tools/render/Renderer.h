#pragma once

#include "SimulatedTransport.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <vector>

namespace quill::render
{

struct RenderSettings
{
    double sampleRate = 48000.0;
    int blockSize = 512;
    double bpm = 120.0;
    bool tempoKnown = true;
    int numerator = 4;
    int denominator = 4;
    double startPpq = 0.0;
    bool playing = true;
    bool ppqKnown = true;
    bool offline = false;
    double bypassFrom = -1.0; // seconds; the host bypasses every block that starts inside [from, to)
    double bypassTo = -1.0;
    juce::String pluginPath;                    // empty: in-process
    std::vector<std::pair<juce::String, float>> parameters; // ID and value in real units
    juce::MemoryBlock state;                    // restored before the parameters when not empty
};

struct RenderResult
{
    juce::AudioBuffer<float> output;
    std::vector<float> gain; // linear gain applied at every sample
    juce::MemoryBlock savedState;
    bool syncMode = true; // the mode the render ended in
    juce::String title;   // the mode and settings the render ended with, for its picture
};

// Checks every parameter assignment against the parameter set: a known ID and a value inside the range.
bool validateParameters(const std::vector<std::pair<juce::String, float>>& parameters, juce::String& error);

// Renders program (1 or 2 channels) with an optional key (0, 1 or 2 channels) through the plug-in.
// The gain is measured exactly by a second instance fed with a constant 1.0 under the same key,
// transport and settings. Returns false and sets error on failure.
bool render(const RenderSettings& settings, const juce::AudioBuffer<float>& program,
            const juce::AudioBuffer<float>& key, RenderResult& result, juce::String& error);

} // namespace quill::render
