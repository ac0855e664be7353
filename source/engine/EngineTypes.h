#pragma once

#include "engine/ParameterDeclarations.h"

#include <array>

namespace quill
{

// The 53 sound parameters as plain raw (denormalised) values, read once per block by the processor
// from the value-tree state's atomics. Choices read as their index, bools as 0/1. Points are in layout
// order: P1Phase, P1Cut, P1Curve, P2Phase, ... P12Curve. Until set, each holds its parameter's default.
struct RawParameters
{
    float mode = parameterDefault(presetPlace::mode);
    float division = parameterDefault(presetPlace::division);
    float shape = parameterDefault(presetPlace::shape);
    float depth = parameterDefault(presetPlace::depth);
    float recovery = parameterDefault(presetPlace::recovery);
    float threshold = parameterDefault(presetPlace::threshold);
    float customShape = parameterDefault(presetPlace::customShape);
    float syncHold = parameterDefault(presetPlace::syncHold);
    float syncReturn = parameterDefault(presetPlace::syncReturn);
    float syncOffset = parameterDefault(presetPlace::syncOffset);
    float syncNodeEnabled = parameterDefault(presetPlace::syncNodeEnabled);
    float syncNodePosition = parameterDefault(presetPlace::syncNodePosition);
    float syncNodeDepth = parameterDefault(presetPlace::syncNodeDepth);
    float syncInvert = parameterDefault(presetPlace::syncInvert);
    float kickBehavior = parameterDefault(presetPlace::kickBehavior);
    float patternEnabled = parameterDefault(presetPlace::patternEnabled);
    float patternCount = parameterDefault(presetPlace::patternCount);
    std::array<float, numPatternPoints* 3> points = defaultPointValues();
};

// A parameter set read from any source: realAt(place) gives the value at a place of the preset order in
// the parameter's own units.
template <typename RealAt> RawParameters readRawParameters(RealAt&& realAt)
{
    RawParameters p;
    namespace place = presetPlace;
    p.mode = realAt(place::mode);
    p.division = realAt(place::division);
    p.shape = realAt(place::shape);
    p.depth = realAt(place::depth);
    p.recovery = realAt(place::recovery);
    p.threshold = realAt(place::threshold);
    p.customShape = realAt(place::customShape);
    p.syncHold = realAt(place::syncHold);
    p.syncReturn = realAt(place::syncReturn);
    p.syncOffset = realAt(place::syncOffset);
    p.syncNodeEnabled = realAt(place::syncNodeEnabled);
    p.syncNodePosition = realAt(place::syncNodePosition);
    p.syncNodeDepth = realAt(place::syncNodeDepth);
    p.syncInvert = realAt(place::syncInvert);
    p.kickBehavior = realAt(place::kickBehavior);
    p.patternEnabled = realAt(place::patternEnabled);
    p.patternCount = realAt(place::patternCount);
    for (size_t i = 0; i < p.points.size(); ++i)
        p.points[i] = realAt(place::firstPatternPoint + (int)i);
    return p;
}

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
