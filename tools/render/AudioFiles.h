#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <vector>

namespace quill::render
{

// Reads a whole WAV file; false with a message when it is missing, unreadable or empty.
bool readWav(const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate, juce::String& error);

// Writes 32-bit float WAV through a temporary file that replaces the target only when complete, so a
// failed render never leaves a half-written output behind.
bool writeWav(const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate,
              juce::String& error);

// Applied gain in dB, one row per sample or per millisecond (the gain at the start of each millisecond).
bool writeGainCsv(const juce::File& file, const std::vector<float>& gain, double sampleRate, bool perMillisecond,
                  juce::String& error);

} // namespace quill::render
