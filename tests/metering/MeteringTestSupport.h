#pragma once

#include "engine/DuckingEngine.h"
#include "engine/EngineTypes.h"
#include "metering/MeteringHub.h"

#include <cmath>
#include <memory>
#include <vector>

namespace quill::test
{

inline HostPosition playingHost(double bpm, double ppq)
{
    HostPosition host;
    host.present = host.hasBpm = host.hasPpq = host.playing = host.hasTimeSignature = true;
    host.bpm = bpm;
    host.ppq = ppq;
    return host;
}

inline RawParameters kickParameters(bool curve)
{
    RawParameters params;
    params.mode = 1.0f;
    params.kickBehavior = curve ? 1.0f : 0.0f;
    return params;
}

// Program and key audio for one block, with the channel tables the block view needs.
struct Block
{
    Block(int numSamples, int mainChannels, int keyChannels)
        : main(static_cast<size_t>(mainChannels), std::vector<float>(static_cast<size_t>(numSamples), 0.0f)),
          key(static_cast<size_t>(keyChannels), std::vector<float>(static_cast<size_t>(numSamples), 0.0f))
    {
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

    AudioBlockView view()
    {
        AudioBlockView v;
        v.main = mainPointers.empty() ? nullptr : mainPointers.data();
        v.numMainChannels = static_cast<int>(mainPointers.size());
        v.key = keyPointers.empty() ? nullptr : keyPointers.data();
        v.numKeyChannels = static_cast<int>(keyPointers.size());
        v.numSamples = main.empty() ? 0 : static_cast<int>(main[0].size());
        return v;
    }

    std::vector<std::vector<float>> main;
    std::vector<std::vector<float>> key;
    std::vector<float*> mainPointers;
    std::vector<const float*> keyPointers;
};

// The engine and the metering hub wired as the processor wires them.
struct Rig
{
    explicit Rig(double sampleRate = 48000.0) : hub(std::make_unique<MeteringHub>())
    {
        engine.prepare(sampleRate);
        hub->prepare(sampleRate);
    }

    BlockResults run(Block& block, const RawParameters& params, const HostPosition& host,
                     bool bypassed = false)
    {
        auto taps = hub->makeTaps(block.view().numSamples, engine.getClock());
        return engine.processBlock(block.view(), params, host, bypassed, 0.0, taps);
    }

    DuckingEngine engine;
    std::unique_ptr<MeteringHub> hub;
};

} // namespace quill::test
