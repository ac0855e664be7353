#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace quill::render
{

// Program material for the demo: a sustained minor chord of soft saws with a little noise on top, so
// every dip of the gain is plain to see and hear.
juce::AudioBuffer<float> makeDemoProgram(double sampleRate, int numSamples, int numChannels);

// A four-on-the-floor kick key: one decaying sine thump per beat at the given tempo, starting on the
// beat at startPpq.
juce::AudioBuffer<float> makeKickTrain(double sampleRate, int numSamples, int numChannels, double bpm,
                                       double startPpq);

} // namespace quill::render
