#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <vector>

namespace quill::render
{

// Reads a whole WAV file; false with a message when it is missing, unreadable or empty.
bool readWav(const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate,
             juce::String& error);

// The same from a stream, named in messages by name: a header that does not describe a WAV the render
// can use (no channels or more than 64, no frames, a rate outside 1 Hz to 10 MHz, a chunk claiming more
// bytes than the file holds) or samples that cannot all be read give a message, never a partial buffer.
bool readWav(std::unique_ptr<juce::InputStream> stream, const juce::String& name,
             juce::AudioBuffer<float>& buffer, double& sampleRate, juce::String& error);

// Writes 32-bit float WAV through a temporary file that replaces the target only when complete, so a
// failed render never leaves a half-written output behind.
bool writeWav(const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate,
              juce::String& error);

// Applied gain in dB, one row per sample or per millisecond (the gain at the start of each millisecond).
bool writeGainCsv(const juce::File& file, const std::vector<float>& gain, double sampleRate,
                  bool perMillisecond, juce::String& error);

} // namespace quill::render
