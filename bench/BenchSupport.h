#pragma once

// What both block-process benchmarks share: the test signal, the per-frame counter and the floor.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace bench_support
{

inline constexpr double sampleRate = 48000.0;
inline constexpr int blockSize = 512;
inline constexpr double bpm = 120.0;
inline constexpr int keyBlocks = 188; // about two seconds of key audio, cycled

inline std::vector<float> makeProgram(int channel)
{
    std::vector<float> program(blockSize);
    for (int i = 0; i < blockSize; ++i)
        program[static_cast<size_t>(i)] =
            0.3f * std::sin(0.031f * static_cast<float>(i) + static_cast<float>(channel));
    return program;
}

inline void setPerFrameCounter(benchmark::State& state)
{
    // Time per stereo frame: the frame rate, inverted.
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(blockSize),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The floor: copying the block in and multiplying both channels by a precomputed gain.
inline void runFloor(benchmark::State& state)
{
    const std::vector<float> sourceLeft = makeProgram(0);
    const std::vector<float> sourceRight = makeProgram(1);
    std::vector<float> left(blockSize), right(blockSize), gain(blockSize);
    for (int i = 0; i < blockSize; ++i)
        gain[static_cast<size_t>(i)] = 0.5f + 0.4f * std::cos(0.01f * static_cast<float>(i));

    for (auto _ : state)
    {
        std::memcpy(left.data(), sourceLeft.data(), sizeof(float) * blockSize);
        std::memcpy(right.data(), sourceRight.data(), sizeof(float) * blockSize);
        for (int i = 0; i < blockSize; ++i)
        {
            left[static_cast<size_t>(i)] *= gain[static_cast<size_t>(i)];
            right[static_cast<size_t>(i)] *= gain[static_cast<size_t>(i)];
        }
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
        benchmark::ClobberMemory();
    }
    setPerFrameCounter(state);
}

// The blocks that the engine benchmarks hand to DuckingEngine::processBlock: fresh program audio every block
// (so repeated gains do not drive it towards zero), the key at the block's place in its cycle of keyBlocks
// blocks (one or two channels), and a transport playing at bpm from the block's position.
template <typename View, typename Host> class EngineBlockFeed
{
public:
    EngineBlockFeed(std::vector<float> keyLeftChannel, std::vector<float> keyRightChannel)
        : sourceLeft(makeProgram(0)), sourceRight(makeProgram(1)), left(blockSize), right(blockSize),
          keyLeft(std::move(keyLeftChannel)), keyRight(std::move(keyRightChannel))
    {
        host.present = host.hasBpm = host.hasPpq = host.playing = host.hasTimeSignature = true;
        host.bpm = bpm;
    }

    View next(long block)
    {
        std::memcpy(left.data(), sourceLeft.data(), sizeof(float) * blockSize);
        std::memcpy(right.data(), sourceRight.data(), sizeof(float) * blockSize);
        const size_t offset = static_cast<size_t>((block % keyBlocks) * blockSize);
        key[0] = keyLeft.data() + offset;
        key[1] = keyRight.empty() ? nullptr : keyRight.data() + offset;
        View view;
        view.main = main;
        view.numMainChannels = 2;
        view.key = key;
        view.numKeyChannels = keyRight.empty() ? 1 : 2;
        view.numSamples = blockSize;
        host.ppq = static_cast<double>(block) * blockSize * bpm / (sampleRate * 60.0);
        return view;
    }

    Host host;

private:
    std::vector<float> sourceLeft, sourceRight, left, right, keyLeft, keyRight;
    float* main[2] = {left.data(), right.data()};
    const float* key[2] = {nullptr, nullptr};
};

} // namespace bench_support
