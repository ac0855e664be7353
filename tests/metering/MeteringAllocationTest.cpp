// The audio-thread side of metering must not touch the heap: this executable replaces the global allocation
// functions with counting versions that count only while armed around the calls.

#include "MeteringTestSupport.h"

#include <gtest/gtest.h>

#include "CountingAllocator.h"

using counting_allocator::allocations;
using counting_allocator::Armed;
using counting_allocator::armed;

namespace quill
{
namespace
{

TEST(MeteringAllocation, CountingIsLive)
{
    allocations.store(0);
    {
        Armed guard;
        int* volatile p = new int(1); // volatile: the compiler may not elide the pair
        delete p;
    }
    EXPECT_EQ(allocations.load(), 1);
}

TEST(MeteringAllocation, NoHeapAllocationOnTheAudioThreadInAnyMode)
{
    RawParameters sync;
    const struct
    {
        const char* name;
        RawParameters params;
        bool bypassed;
    } cases[] = {
        {"sync", sync, false},
        {"kick follow", test::kickParameters(false), false},
        {"kick curve", test::kickParameters(true), false},
        {"kick curve bypassed", test::kickParameters(true), true},
        {"back to sync", sync, false},
    };

    test::Rig rig;
    rig.hub->setWaveformMode(WaveformMode::kickPlusOutput);
    rig.hub->setLevelsEnabled(true);
    test::Block block(512, 2, 2);
    block.fillMain(0.5f);

    allocations.store(0);
    double ppq = 0.0;
    for (const auto& c : cases)
    {
        for (int b = 0; b < 200; ++b)
        {
            block.fillKey(b % 20 < 2 ? 0.9f : 0.0f);
            const HostPosition host = test::playingHost(120.0, ppq);
            ppq += 512.0 * 2.0 / 48000.0;
            Armed guard;
            rig.run(block, c.params, host, c.bypassed);
        }
        EXPECT_EQ(allocations.load(), 0) << c.name;
    }
    EXPECT_GT(rig.hub->waveformSeq(), 0u);
    EXPECT_GT(rig.hub->latestFrameSeq(), 300u);

    // The lifecycle calls that may run while the host holds the audio thread's attention.
    {
        Armed guard;
        rig.hub->reset();
        rig.hub->prepare(44100.0);
        rig.hub->releaseResources();
        rig.hub->setWaveformMode(WaveformMode::output);
    }
    EXPECT_EQ(allocations.load(), 0);
}

} // namespace
} // namespace quill
