// The audio-thread side of metering must not touch the heap: this executable replaces the global allocation
// functions with counting versions that count only while armed around the calls.

#include "MeteringTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<bool> armed{false};
std::atomic<int> allocations{0};

void* countedAllocate(std::size_t size)
{
    if (armed.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

struct Armed
{
    Armed() { armed.store(true); }
    ~Armed() { armed.store(false); }
};
} // namespace

void* operator new(std::size_t size)
{
    return countedAllocate(size);
}
void* operator new[](std::size_t size)
{
    return countedAllocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (armed.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace quill
{
namespace
{

TEST(MeteringAllocation, CountingIsLive)
{
    allocations.store(0);
    {
        Armed guard;
        delete new int(1);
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
