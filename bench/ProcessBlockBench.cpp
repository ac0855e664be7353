// Cost of the block process per stereo frame at 48 kHz with 512-sample blocks on a playing transport at
// 120 BPM, per mode, next to the floor: a bare loop applying a precomputed gain.

#include "engine/BlockTaps.h"
#include "engine/DuckingEngine.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace
{

using namespace quill;

using namespace bench_support;

// A kick train on the key: a decaying 55 Hz burst on every beat.
std::vector<float> makeKickTrain()
{
    std::vector<float> key(static_cast<size_t>(keyBlocks * blockSize));
    const int beatSamples = static_cast<int>(sampleRate * 60.0 / bpm);
    for (size_t i = 0; i < key.size(); ++i)
    {
        const double t = static_cast<double>(static_cast<int>(i) % beatSamples) / sampleRate;
        key[i] = static_cast<float>(0.9 * std::exp(-t * 25.0) * std::sin(2.0 * M_PI * 55.0 * t));
    }
    return key;
}

void runEngine(benchmark::State& state, const RawParameters& params, std::vector<float> key = makeKickTrain())
{
    DuckingEngine engine;
    engine.prepare(sampleRate);
    NullBlockTaps taps;

    EngineBlockFeed<AudioBlockView, HostPosition> feed(std::move(key), {});
    long block = 0;
    for (auto _ : state)
    {
        const AudioBlockView view = feed.next(block++);
        benchmark::DoNotOptimize(engine.processBlock(view, params, feed.host, false, 0.0, taps));
        benchmark::ClobberMemory();
    }
    setPerFrameCounter(state);
}

void BM_SyncReadyShape(benchmark::State& state)
{
    runEngine(state, RawParameters{});
}

// Sync with a silent key, as in a session that sends nothing to the Kick Key.
void BM_SyncReadyShapeSilentKey(benchmark::State& state)
{
    runEngine(state, RawParameters{}, std::vector<float>(static_cast<size_t>(keyBlocks * blockSize), 0.0f));
}

void BM_SyncCustomWithNode(benchmark::State& state)
{
    RawParameters params;
    params.customShape = 1.0f;
    params.syncNodeEnabled = 1.0f;
    params.syncNodePosition = 30.0f;
    params.syncNodeDepth = 80.0f;
    runEngine(state, params);
}

void BM_SyncPatternTwelvePoints(benchmark::State& state)
{
    RawParameters params;
    params.patternEnabled = 1.0f;
    params.patternCount = 12.0f;
    for (int k = 0; k < 12; ++k)
    {
        params.points[static_cast<size_t>(3 * k)] = 100.0f * static_cast<float>(k) / 11.0f;
        params.points[static_cast<size_t>(3 * k + 1)] = k % 2 == 0 ? 100.0f : 20.0f;
        params.points[static_cast<size_t>(3 * k + 2)] = static_cast<float>(k % 3);
    }
    runEngine(state, params);
}

void BM_KickFollow(benchmark::State& state)
{
    RawParameters params;
    params.mode = 1.0f;
    runEngine(state, params);
}

void BM_KickCurve(benchmark::State& state)
{
    RawParameters params;
    params.mode = 1.0f;
    params.kickBehavior = 1.0f;
    runEngine(state, params);
}

// The floor: copying the block in and multiplying both channels by a precomputed gain.
void BM_FloorPrecomputedGain(benchmark::State& state)
{
    runFloor(state);
}

} // namespace

BENCHMARK(BM_SyncReadyShape);
BENCHMARK(BM_SyncReadyShapeSilentKey);
BENCHMARK(BM_SyncCustomWithNode);
BENCHMARK(BM_SyncPatternTwelvePoints);
BENCHMARK(BM_KickFollow);
BENCHMARK(BM_KickCurve);
BENCHMARK(BM_FloorPrecomputedGain);
