#pragma once

#include <array>

namespace quill
{

// The 53 sound parameters as plain raw (denormalised) values, read once per block by the processor
// from the value-tree state's atomics. Choices read as their index, bools as 0/1. Points are in layout
// order: P1Phase, P1Cut, P1Curve, P2Phase, ... P12Curve.
struct RawParameters
{
    float mode = 0.0f;
    float division = 1.0f;
    float shape = 1.0f;
    float depth = 24.0f;
    float recovery = 100.0f;
    float threshold = -30.0f;
    float customShape = 0.0f;
    float syncHold = 7.0f;
    float syncReturn = 72.0f;
    float syncOffset = 0.0f;
    float syncNodeEnabled = 0.0f;
    float syncNodePosition = 50.0f;
    float syncNodeDepth = 50.0f;
    float syncInvert = 0.0f;
    float kickBehavior = 0.0f;
    float patternEnabled = 0.0f;
    float patternCount = 10.0f;
    std::array<float, 36> points {
        0.0f,   0.0f,   0.0f, 2.0f,   100.0f, 2.0f, 23.0f,  0.0f,   0.0f, 27.0f, 100.0f, 2.0f,
        48.0f,  0.0f,   0.0f, 52.0f,  100.0f, 2.0f, 73.0f,  0.0f,   0.0f, 77.0f, 100.0f, 2.0f,
        98.0f,  0.0f,   1.0f, 100.0f, 0.0f,   1.0f, 100.0f, 0.0f,   1.0f, 100.0f, 0.0f, 1.0f,
    };
};

// What the host told us about time for this block, already adapted from the framework's play head.
struct HostPosition
{
    bool present = false; // the play head exists and returned a position
    bool hasBpm = false;
    double bpm = 0.0;
    bool hasPpq = false;
    double ppq = 0.0;
    bool hasLastBarStart = false;
    double lastBarStart = 0.0;
    bool playing = false;
    bool hasTimeSignature = false;
    int numerator = 4;
    int denominator = 4;
    bool offline = false; // the host renders faster than real time
};

// The block's audio, processed in place. main has 1 or 2 channels; key has 0, 1 or 2 (read only).
struct AudioBlockView
{
    float* const* main = nullptr;
    int numMainChannels = 0;
    const float* const* key = nullptr;
    int numKeyChannels = 0;
    int numSamples = 0;
};

// What one block hands to the meter publication after its last sample.
struct BlockResults
{
    float keyEnvelopeMax = 0.0f;
    float inputPeak = 0.0f;
    float outputPeak = 0.0f; // main channels after the gain
    float lastGain = 1.0f;
    float minGain = 1.0f;
    int hits = 0;
    bool kickMode = false;
    bool keyBusActive = false;
    bool followGateOpen = false;
    bool curvePlaying = false;
    bool duckingNow = false;
    bool hostBypassed = false;
    float bypassMix = 1.0f;
};

} // namespace quill
