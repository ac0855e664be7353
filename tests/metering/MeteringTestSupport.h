#pragma once

#include "EngineTestSupport.h"
#include "engine/DuckingEngine.h"
#include "engine/EngineTypes.h"
#include "metering/MeteringHub.h"

#include <cmath>
#include <memory>
#include <vector>

namespace quill::test
{

// The engine tests' program/key block serves here as it is.
using Block = TestBlock;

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
