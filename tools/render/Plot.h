#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace quill::render
{

// What a picture of a render shows, over time: the program going in and coming out, the key, and the
// applied gain in dB, with the beat grid when the render ran in Sync mode.
struct PlotInput
{
    const juce::AudioBuffer<float>* program = nullptr;
    const juce::AudioBuffer<float>* output = nullptr;
    const juce::AudioBuffer<float>* key = nullptr; // may be empty
    const std::vector<float>* gain = nullptr;      // linear, one per sample
    double sampleRate = 48000.0;
    bool beatGrid = false;
    double bpm = 120.0;
    double startPpq = 0.0;
    int numerator = 4;
    int denominator = 4;
};

// The four lanes of a picture of the given size, top to bottom: program in, program out, key, gain.
struct PlotLayout
{
    juce::Rectangle<int> programIn, programOut, key, gain;
    int plotLeft = 0, plotRight = 0; // the columns that hold time, left edge inclusive, right exclusive
    float gainFloorDb = -24.0f;      // the gain lane spans 0 dB at its top to this at its bottom

    int columnOfSample(int sample, int numSamples) const noexcept;
    // The row of a gain in dB inside the gain lane.
    float rowOfGainDb(float db) const noexcept;
};

PlotLayout makePlotLayout(int width, int height, float deepestReductionDb);

// The deepest reduction the gain reaches, in dB (positive).
float deepestReductionDb(const std::vector<float>& gain);

juce::Image drawPlot(const PlotInput& input, int width, int height);

// Writes the picture as PNG through a temporary file; false with a message on failure.
bool writePlot(const juce::File& file, const PlotInput& input, int width, int height, juce::String& error);

} // namespace quill::render
