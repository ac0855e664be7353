/*
 * Builds inputs for engine tests and captures what comes out. The host and parameter helpers start
 * from default-constructed structs and set the few fields a test cares about. TestBlock owns the
 * sample buffers and lends them out through view(), so it has to outlive any view made from it.
 * RecordingTaps stands in as the metering sink: it answers two queries from flags the test sets,
 * counts calls, and copies chunk data sample by sample so it can be inspected after processing.
 */
#pragma once

#include "engine/BlockTaps.h"
#include "engine/DuckingEngine.h"
#include "engine/EngineTypes.h"

#include <array>
#include <cmath>
#include <vector>

namespace quill::test
{

constexpr double testRate = 48000.0;

// A host playing at a steady tempo from a given quarter-note position.
inline HostPosition playingHost(double bpm, double ppq, int numerator = 4, int denominator = 4)
{
    HostPosition host;
    host.present = true;
    host.hasBpm = true;
    host.bpm = bpm;
    host.hasPpq = true;
    host.ppq = ppq;
    host.playing = true;
    host.hasTimeSignature = true;
    host.numerator = numerator;
    host.denominator = denominator;
    return host;
}

// Tempo, position and time signature stay valid, so a test using this host sees the effect of the
// stopped transport alone.
inline HostPosition stoppedHost()
{
    HostPosition host = playingHost(120.0, 0.0);
    host.playing = false;
    return host;
}

inline RawParameters kickParameters(bool curve)
{
    RawParameters params;
    params.mode = 1.0f;
    params.kickBehavior = curve ? 1.0f : 0.0f;
    return params;
}

// Program and key audio for one block, with the channel pointer tables the block view needs.
struct TestBlock
{
    TestBlock(int numSamples, int mainChannels, int keyChannels)
        : main(static_cast<size_t>(mainChannels), std::vector<float>(static_cast<size_t>(numSamples), 0.0f)),
          key(static_cast<size_t>(keyChannels), std::vector<float>(static_cast<size_t>(numSamples), 0.0f))
    {
        // Pointers are taken once both buffers have their final size. Resizing a channel later
        // would leave its entry dangling, and a copied block would still point at the buffers of
        // the block it was copied from.
        for (auto& channel : main)
            mainPointers.push_back(channel.data());
        for (auto& channel : key)
            keyPointers.push_back(channel.data());
    }

    void fillMain(float value)
    {
        for (auto& channel : main)
            for (auto& sample : channel)
                sample = value;
    }

    void fillKey(float value)
    {
        for (auto& channel : key)
            for (auto& sample : channel)
                sample = value;
    }

    // A deterministic program signal that is never exactly 0.
    void fillProgram()
    {
        // Channels are one radian apart, so left and right differ and a swap is noticeable.
        // Channel 0 starts at 0.01, channel 1 at about 0.43.
        for (size_t c = 0; c < main.size(); ++c)
            for (size_t i = 0; i < main[c].size(); ++i)
                main[c][i] = 0.5f * std::sin(0.01f * static_cast<float>(i) + static_cast<float>(c)) + 0.01f;
    }

    AudioBlockView view()
    {
        AudioBlockView v;
        v.main = mainPointers.empty() ? nullptr : mainPointers.data();
        v.numMainChannels = static_cast<int>(mainPointers.size());
        v.key = keyPointers.empty() ? nullptr : keyPointers.data();
        v.numKeyChannels = static_cast<int>(keyPointers.size());
        // The length comes from the first main channel, so a block with key channels but no main
        // channels reports zero samples.
        v.numSamples = main.empty() ? 0 : static_cast<int>(main[0].size());
        return v;
    }

    std::vector<std::vector<float>> main;
    std::vector<std::vector<float>> key;
    std::vector<float*> mainPointers;
    std::vector<const float*> keyPointers;
};

// Records what the block process hands to metering.
struct RecordingTaps
{
    struct ScopeSample
    {
        float keyEnvelope, gain;
        bool hit, gateOpen;
        float hitValue;
        bool levelsEnabled;
        float inL, inR, keyL, keyR, outL, outR;
    };
    struct WaveformSample
    {
        float inL, inR;
        bool hasInR;
        float outL, outR, keyL, keyR;
        bool hasKeyL, hasKeyR;
    };

    void beginWaveformBlock(double phase, double phasePerSample, bool hasMain, bool hasKey) noexcept
    {
        ++beginCalls;
        beginPhase = phase;
        beginPhasePerSample = phasePerSample;
        beginHasMain = hasMain;
        beginHasKey = hasKey;
    }
    bool waveformRecording() const noexcept { return recording; }
    void endWaveformBlock() noexcept { ++endCalls; }
    bool scopeLevelsEnabled() const noexcept { return levels; }
    void writeChunk(const TapChunk& c) noexcept
    {
        // One chunk can feed both recordings, either or neither. Per-chunk values such as hitValue
        // are repeated for every sample. The brace lists are positional, so their order must match
        // the struct fields; two swapped floats would still compile.
        for (int j = 0; j < c.length; ++j)
        {
            if (c.scope)
                scope.push_back({c.keyEnvelope[j], c.gain[j], c.hit[j], c.gateOpen[j], c.hitValue,
                                 c.levelsEnabled, c.inL[j], c.inR[j], c.keyL[j], c.keyR[j], c.outL[j],
                                 c.outR[j]});
            if (c.waveform)
                waveform.push_back({c.inL[j], c.inR[j], c.hasInR, c.outL[j], c.outR[j], c.keyL[j], c.keyR[j],
                                    c.hasKeyL, c.hasKeyR});
        }
    }
    void resetScopeHistory() noexcept { ++scopeResets; }
    void clearReductionHold() noexcept { ++holdClears; }
    void publishMeters(const BlockResults& results) noexcept
    {
        ++publishCalls;
        last = results;
    }

    // These two flags are inputs, to be set before processing; the members below them are results.
    // The counters and vectors accumulate over blocks, while the begin values and last keep just
    // the latest call.
    bool recording = true;
    bool levels = false;
    int beginCalls = 0;
    int endCalls = 0;
    int scopeResets = 0;
    int holdClears = 0;
    int publishCalls = 0;
    double beginPhase = 0.0;
    double beginPhasePerSample = 0.0;
    bool beginHasMain = false;
    bool beginHasKey = false;
    std::vector<ScopeSample> scope;
    std::vector<WaveformSample> waveform;
    BlockResults last;
};

} // namespace quill::test
