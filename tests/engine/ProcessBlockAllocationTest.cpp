// The block process must not touch the heap: this executable replaces the global allocation functions with
// counting versions that count only while armed around processBlock.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include "CountingAllocator.h"

using counting_allocator::allocations;
using counting_allocator::Armed;
using counting_allocator::armed;

namespace quill
{
namespace
{

using test::playingHost;
using test::TestBlock;

RawParameters patternParameters()
{
    RawParameters params;
    params.patternEnabled = 1.0f;
    params.patternCount = 12.0f;
    return params;
}

RawParameters customParameters()
{
    RawParameters params;
    params.customShape = 1.0f;
    params.syncNodeEnabled = 1.0f;
    params.syncInvert = 1.0f;
    return params;
}

TEST(ProcessBlockAllocation, NoHeapAllocationInAnyMode)
{
    // One engine runs these in order, so from the second case on, the first block of a case also
    // carries a change of settings or bypass, which must not allocate either.
    const struct
    {
        const char* name;
        RawParameters params;
        bool bypassed;
    } cases[] = {
        {"sync preset", RawParameters{}, false},
        {"sync custom", customParameters(), false},
        {"sync pattern", patternParameters(), false},
        {"kick follow", test::kickParameters(false), false},
        {"kick curve", test::kickParameters(true), false},
        {"kick curve bypassed", test::kickParameters(true), true},
    };

    DuckingEngine engine;
    // Preparing the engine and building the block happen while the counter is still disarmed, so
    // memory taken here does not count.
    engine.prepare(test::testRate);
    NullBlockTaps taps;
    TestBlock block(512, 2, 2);
    block.fillProgram();
    for (size_t i = 0; i < 512; i += 100)
        block.key[0][i] = 0.8f;
    const AudioBlockView view = block.view();

    double ppq = 0.0;
    for (const auto& c : cases)
    {
        // At 48 kHz and 120 BPM a beat lasts 24000 samples, so 512 samples move the position by
        // about 0.0213 beats. It runs on across the cases, so a new case brings no jump in song
        // position.
        for (int b = 0; b < 4; ++b, ppq += 512 / 24000.0)
        {
            const HostPosition host = playingHost(120.0, ppq);
            // Cleared before arming and read after disarming: the host position and the text of a
            // failed expectation are built outside the armed stretch, where they may allocate
            // freely.
            allocations.store(0);
            armed.store(true);
            const BlockResults results = engine.processBlock(view, c.params, host, c.bypassed, 1.0, taps);
            armed.store(false);
            EXPECT_EQ(allocations.load(), 0) << c.name;
            EXPECT_TRUE(results.minGain <= 1.0f) << c.name;
        }
    }
}

} // namespace
} // namespace quill
