/*
 * Synthesizes test audio sample by sample into new buffers: a chord of sawtooths with noise, or a
 * train of decaying sine sweeps. No state is kept between calls, so equal arguments give equal
 * audio.
 */
#include "SignalGenerators.h"

#include <cmath>

namespace quill::render
{

juce::AudioBuffer<float> makeDemoProgram(double sampleRate, int numSamples, int numChannels)
{
    juce::AudioBuffer<float> buffer(numChannels, numSamples);
    const double freqs[] {110.0, 130.81, 164.81, 220.0};
    juce::Random noise(0x504c4e54); // fixed seed: renders are repeatable
    for (int i = 0; i < numSamples; ++i)
    {
        const double t = (double) i / sampleRate;
        double v = 0.0;
        for (const double f : freqs)
        {
            // The phase wraps within [0, 1), so a saw spans -1 to 1. Four saws at 0.12 plus 0.02
            // of noise keep the sum within 0.5.
            const double phase = std::fmod(t * f, 1.0);
            v += 0.12 * (2.0 * phase - 1.0);
        }
        v += 0.02 * (noise.nextDouble() * 2.0 - 1.0);
        for (int c = 0; c < numChannels; ++c)
            buffer.setSample(c, i, (float) (v * (c == 0 ? 1.0 : 0.97)));
    }
    return buffer;
}

juce::AudioBuffer<float> makeKickTrain(double sampleRate, int numSamples, int numChannels, double bpm,
                                       double startPpq)
{
    juce::AudioBuffer<float> buffer(numChannels, numSamples);
    buffer.clear();
    const double samplesPerBeat = sampleRate * 60.0 / bpm;
    // Beats to wait for the next whole quarter note: a start at 1.25 gives 0.75, a start at 2.0
    // gives 0.
    const double firstBeat = std::ceil(startPpq) - startPpq;
    const int kickLength = (int) (sampleRate * 0.25);
    for (double beat = firstBeat; beat * samplesPerBeat < numSamples; beat += 1.0)
    {
        const int start = (int) std::llround(beat * samplesPerBeat);
        double phase = 0.0;
        for (int k = 0; k < kickLength && start + k < numSamples; ++k)
        {
            const double t = (double) k / sampleRate;
            const double freq = 50.0 + 100.0 * std::exp(-t * 30.0); // pitch sweep of a kick
            // Summed step by step because the frequency falls from 150 towards 50 Hz; the current
            // frequency times t would give a wrong phase.
            phase += freq / sampleRate;
            const double v = 0.9 * std::exp(-t * 14.0) * std::sin(2.0 * juce::MathConstants<double>::pi * phase);
            for (int c = 0; c < numChannels; ++c)
                buffer.setSample(c, start + k, (float) v);
        }
    }
    return buffer;
}

} // namespace quill::render
