#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <memory>

namespace conformance
{

// The built VST3, loaded through JUCE's VST3 hosting exactly as a DAW would load it.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin(double sampleRate = 48000.0, int blockSize = 512);

// A host transport that moves: constant tempo, advancing with every block, with an optional loop back.
class MovingTransport : public juce::AudioPlayHead
{
public:
    double sampleRate = 48000.0;
    double bpm = 128.0;
    bool playing = true;
    int64_t sample = 0;
    int64_t loopLength = 0; // samples; 0 = no loop

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        const int64_t s = loopLength > 0 ? sample % loopLength : sample;
        const double ppq = (double) s * bpm / (60.0 * sampleRate);
        info.setTimeInSamples(s);
        info.setBpm(bpm);
        info.setTimeSignature(TimeSignature {4, 4});
        info.setPpqPosition(ppq);
        info.setPpqPositionOfLastBarStart(std::floor(ppq / 4.0) * 4.0);
        info.setIsPlaying(playing);
        return info;
    }
};

// Index of a parameter of ours in the hosted plug-in's list, by ID; -1 when unknown.
int parameterIndex(const char* id);

// Sets a hosted parameter to a value in real units, the way automation reaches the plug-in.
void setParameter(juce::AudioPluginInstance& plugin, const char* id, float realValue);

} // namespace conformance
