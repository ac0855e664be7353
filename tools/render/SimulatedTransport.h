/*
 * Answers position queries from a sample counter and a fixed tempo and meter. The counter is moved
 * from outside, so repeated queries within a block agree.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <cstdint>

namespace quill::render
{

// A host transport for offline renders: constant tempo and meter, starting at a given quarter-note
// position, advanced by the renderer after every block.
class SimulatedTransport : public juce::AudioPlayHead
{
public:
    double sampleRate = 48000.0;
    double bpm = 120.0;
    bool tempoKnown = true;
    int numerator = 4;
    int denominator = 4;
    double startPpq = 0.0;
    bool playing = true;
    bool ppqKnown = true;
    int64_t samplePosition = 0;

    // At 120 BPM and 48 kHz, sample 24000 lies one quarter note after startPpq.
    double ppqAt(int64_t sample) const noexcept { return startPpq + (double) sample * bpm / (60.0 * sampleRate); }

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setTimeInSamples(samplePosition);
        info.setTimeInSeconds((double) samplePosition / sampleRate);
        if (tempoKnown)
            info.setBpm(bpm);
        info.setTimeSignature(TimeSignature {numerator, denominator});
        info.setIsPlaying(playing);
        if (ppqKnown)
        {
            // While stopped, the musical position rests at startPpq even if samplePosition moves
            // on.
            const double ppq = playing ? ppqAt(samplePosition) : startPpq;
            // Counted in quarter notes, so 6/8 gives 3. A position of 7 then has its bar start at
            // 6.
            const double barLength = numerator * 4.0 / denominator;
            info.setPpqPosition(ppq);
            info.setPpqPositionOfLastBarStart(std::floor(ppq / barLength) * barLength);
        }
        return info;
    }
};

} // namespace quill::render
