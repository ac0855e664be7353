// Cost of the block process with the editor open: the real metering taps with the Sync waveform lanes and
// the Kick scope's sample levels switched on, at 48 kHz with 512-sample blocks on a playing transport at
// 120 BPM, per mode; next to the same modes with the metering left out, and the floor: a bare loop applying
// a precomputed gain. Reported per stereo frame.

#include "engine/BlockTaps.h"
#include "engine/DuckingEngine.h"
#include "metering/MeteringHub.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

using namespace quill;

using namespace bench_support;

// A busy key: a decaying 55 Hz burst on every eighth note, with a little noise between the hits.
std::vector<float> makeBusyKey(int channel)
{
    std::vector<float> key(static_cast<size_t>(keyBlocks * blockSize));
    const int eighthSamples = static_cast<int>(sampleRate * 30.0 / bpm);
    unsigned noise = 12345u + static_cast<unsigned>(channel);
    for (size_t i = 0; i < key.size(); ++i)
    {
        const double t = static_cast<double>(static_cast<int>(i) % eighthSamples) / sampleRate;
        noise = noise * 1664525u + 1013904223u;
        const double hiss = 0.002 * (static_cast<double>(noise >> 8) / 16777216.0 - 0.5);
        key[i] = static_cast<float>(0.9 * std::exp(-t * 25.0) * std::sin(2.0 * M_PI * 55.0 * t) + hiss);
    }
    return key;
}

RawParameters syncReady()
{
    return RawParameters{};
}

RawParameters kick(bool curve)
{
    RawParameters params;
    params.mode = 1.0f;
    params.kickBehavior = curve ? 1.0f : 0.0f;
    return params;
}

template <bool withMetering> void runEngine(benchmark::State& state, const RawParameters& params)
{
    DuckingEngine engine;
    engine.prepare(sampleRate);
    auto hub = std::make_unique<MeteringHub>();
    hub->prepare(sampleRate);
    // What the editor switches on: the waveform choice that captures all three lanes in Sync mode, and the
    // scope's sample levels in Kick mode.
    const bool kickMode = params.mode >= 0.5f;
    hub->setWaveformMode(kickMode ? WaveformMode::off : WaveformMode::kickPlusOutput);
    hub->setLevelsEnabled(kickMode);
    NullBlockTaps nullTaps;

    EngineBlockFeed<AudioBlockView, HostPosition> feed(makeBusyKey(0), makeBusyKey(1));
    HostPosition& host = feed.host;
    long block = 0;
    for (auto _ : state)
    {
        const AudioBlockView view = feed.next(block);
        if constexpr (withMetering)
        {
            auto taps = hub->makeTaps(blockSize, engine.getClock());
            benchmark::DoNotOptimize(engine.processBlock(view, params, host, false, 0.0, taps));
        }
        else
        {
            benchmark::DoNotOptimize(engine.processBlock(view, params, host, false, 0.0, nullTaps));
        }
        benchmark::ClobberMemory();
        ++block;
    }
    setPerFrameCounter(state);

    if constexpr (withMetering)
    {
        // Make sure the capture really ran: an idle capture would flatter the figures.
        if (kickMode ? hub->latestFrameSeq() <= 300 : hub->waveformSeq() == 0)
            state.SkipWithError("metering did not record");
    }
}

void BM_EditorOpen_SyncReady(benchmark::State& state)
{
    runEngine<true>(state, syncReady());
}
void BM_EditorOpen_KickFollow(benchmark::State& state)
{
    runEngine<true>(state, kick(false));
}
void BM_EditorOpen_KickCurve(benchmark::State& state)
{
    runEngine<true>(state, kick(true));
}
void BM_NoMetering_SyncReady(benchmark::State& state)
{
    runEngine<false>(state, syncReady());
}
void BM_NoMetering_KickFollow(benchmark::State& state)
{
    runEngine<false>(state, kick(false));
}
void BM_NoMetering_KickCurve(benchmark::State& state)
{
    runEngine<false>(state, kick(true));
}

// The floor: copying the block in and multiplying both channels by a precomputed gain.
void BM_FloorPrecomputedGain(benchmark::State& state)
{
    runFloor(state);
}

} // namespace

BENCHMARK(BM_EditorOpen_SyncReady);
BENCHMARK(BM_EditorOpen_KickFollow);
BENCHMARK(BM_EditorOpen_KickCurve);
BENCHMARK(BM_NoMetering_SyncReady);
BENCHMARK(BM_NoMetering_KickFollow);
BENCHMARK(BM_NoMetering_KickCurve);
BENCHMARK(BM_FloorPrecomputedGain);
