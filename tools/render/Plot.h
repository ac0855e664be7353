#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace quill::render
{

// What a picture of a render shows, over time: a title line with the settings, the program going in and
// coming out, the key (in Kick mode, where it drives the ducking), and the applied gain in dB, over a time
// axis in seconds, with the beat grid labelled by bar and beat when the render ran in Sync mode.
struct PlotInput
{
    juce::String title;  // the mode and its settings, one line
    bool keyLane = true; // false in Sync mode, which does not listen to the key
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

// The parts of a picture of the given size, top to bottom: the title, the lanes (program in, program out,
// the key when there is a key lane, gain) and the time axis beneath them.
struct PlotLayout
{
    juce::Rectangle<int> title, programIn, programOut, key, gain, timeAxis; // key is empty without a key lane
    int plotLeft = 0, plotRight = 0; // the columns that hold time, left edge inclusive, right exclusive
    float gainFloorDb = -24.0f;      // the gain lane spans 0 dB at its top to this at its bottom

    int columnOfSample(int sample, int numSamples) const noexcept;
    // The row of a gain in dB inside the gain lane.
    float rowOfGainDb(float db) const noexcept;
};

PlotLayout makePlotLayout(int width, int height, float deepestReductionDb, bool keyLane = true);

// The deepest reduction the gain reaches, in dB (positive).
float deepestReductionDb(const std::vector<float>& gain);

juce::Image drawPlot(const PlotInput& input, int width, int height);

// Writes the picture as PNG through a temporary file; false with a message on failure.
bool writePlot(const juce::File& file, const PlotInput& input, int width, int height, juce::String& error);

} // namespace quill::render
