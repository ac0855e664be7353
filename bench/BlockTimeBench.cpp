// The worst audio block, not only the mean: the built VST3 through JUCE's VST3 hosting at 48 kHz, audio at
// real-time pace on its own thread (real-time priority when the system grants it, as hosts ask for), a
// kick on every beat in the key, while the message thread is kept busy the way a session keeps it busy:
// the host's state saved and restored four times a second, and with the editor open the Kick scope live,
// factory presets chosen from its menu and the window resized by the host. Every processBlock call is
// timed on its own (wall clock and the thread's own CPU clock, and the page faults it took), and the
// distribution is reported per block size and editor state: median, 99.9th percentile and maximum, the
// maximum as a share of the block's period, and what the slowest block was (its CPU time against its wall
// time tells a page fault or the scheduler from our own work). Needs a display (xvfb-run).
//   plinth_block_time_bench [--seconds=N] [benchmark flags]
#include "BuiltVst3.h"
#include "EditorDriver.h"
#include "SoakTransport.h"
#include "editor/platform/WindowManagerAtoms.h"
#include "processor/ParameterIds.h"

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>
#include <time.h>
#include <vector>

namespace
{

constexpr double sampleRate = 48000.0;
double secondsArg = 10.0;

struct BlockRecord
{
    float wallUs = 0.0f;
    float cpuUs = 0.0f;
    int faults = 0;
    bool afterHostChange = false; // the first block after a state restore or a preset reached the plug-in
};

long long threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

long threadFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

void setNormalised(juce::AudioPluginInstance& plugin, const char* id, float value)
{
    for (size_t i = 0; i < quill::presetOrder.size(); ++i)
        if (juce::String(quill::presetOrder[i]) == id)
            plugin.getParameters()[(int)i]->setValue(value);
}

void fillBlock(juce::AudioBuffer<float>& buffer, int64_t start, int blockSize)
{
    const int beat = (int)(sampleRate * 60.0 / 120.0);
    for (int i = 0; i < blockSize; ++i)
    {
        const auto n = start + i;
        const double t = (double)(n % beat) / sampleRate;
        const float program = 0.25f * (float)std::sin(2.0 * M_PI * 220.0 * (double)n / sampleRate);
        const float key = (float)(0.9 * std::exp(-t * 30.0) *
                                  std::sin(2.0 * M_PI * (50.0 + 100.0 * std::exp(-t * 40.0)) * t));
        buffer.setSample(0, i, program);
        buffer.setSample(1, i, program);
        buffer.setSample(2, i, key);
        buffer.setSample(3, i, key);
    }
}

// The floor: the same paced, timed thread doing only bare gain loops over the block, repeated for as long
// as the plug-in's typical block takes (busyUs). Its maximum is what the machine alone adds to a block of
// that length (the scheduler, the hypervisor, interrupts): a floor that finishes in a fraction of a
// microsecond would almost never be caught by them.
void runFloor(benchmark::State& bench, int blockSize, double busyUs)
{
    const double period = blockSize / sampleRate;
    std::vector<float> walls;
    walls.reserve((size_t)((secondsArg + 1.0) / period) + 64);
    juce::AudioBuffer<float> buffer(4, blockSize);
    fillBlock(buffer, 0, blockSize);
    sched_param param{};
    param.sched_priority = 70;
    const bool realtime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
    const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(period));
    const auto busy = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double, std::micro>(busyUs));
    for (auto _ : bench)
    {
        const auto start = std::chrono::steady_clock::now();
        auto next = start;
        while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < secondsArg)
        {
            const auto before = std::chrono::steady_clock::now();
            do
            {
                for (int c = 0; c < 2; ++c)
                    juce::FloatVectorOperations::multiply(buffer.getWritePointer(c), 0.999f, blockSize);
                benchmark::DoNotOptimize(buffer.getWritePointer(0));
            } while (std::chrono::steady_clock::now() - before < busy);
            walls.push_back(
                (float)std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - before)
                    .count());
            next += step;
            std::this_thread::sleep_until(next);
        }
        bench.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    param.sched_priority = 0;
    pthread_setschedparam(pthread_self(), SCHED_OTHER, &param);
    std::sort(walls.begin(), walls.end());
    const size_t n = walls.size();
    bench.counters["blocks"] = (double)n;
    bench.counters["busy_us"] = busyUs;
    bench.counters["median_us"] = walls[n / 2];
    bench.counters["p999_us"] = walls[std::min(n - 1, (size_t)std::ceil(0.999 * (double)n) - 1)];
    bench.counters["max_us"] = walls.back();
    bench.counters["max_pct_period"] = 100.0 * walls.back() / (period * 1.0e6);
    bench.counters["realtime_priority"] = realtime ? 1.0 : 0.0;
}

void run(benchmark::State& bench, int blockSize, bool editorOpen)
{
    if (editorOpen && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        bench.SkipWithError("no display: run under xvfb-run");
        return;
    }
    auto plugin = test_support::loadBuiltVst3(PLINTH_VST3_PATH, sampleRate, blockSize);
    if (plugin == nullptr)
    {
        bench.SkipWithError("could not load " PLINTH_VST3_PATH);
        return;
    }
    plugin->enableAllBuses();
    soak::SoakTransport transport;
    transport.sampleRate = sampleRate;
    plugin->setPlayHead(&transport);
    plugin->setRateAndBufferSizeDetails(sampleRate, blockSize);
    plugin->prepareToPlay(sampleRate, blockSize);
    setNormalised(*plugin, "mode", 1.0f); // Kick: the scope is live while the editor is open

    const double period = blockSize / sampleRate;
    std::vector<BlockRecord> records((size_t)((secondsArg + 5.0) / period) + 64);
    std::atomic<size_t> recorded{0};
    std::atomic<bool> stop{false}, measuring{false};
    std::atomic<bool> realtimePriority{false};
    std::atomic<int> hostChanges{0}; // state restores and presets made on the message thread

    std::thread audio(
        [&]
        {
            pthread_setname_np(pthread_self(), "plinth-audio");
            sched_param param{};
            param.sched_priority = 70;
            realtimePriority = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
            juce::AudioBuffer<float> buffer(4, blockSize);
            juce::MidiBuffer midi;
            const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(period));
            auto next = std::chrono::steady_clock::now();
            int changesSeen = 0;
            while (!stop.load())
            {
                const int changes = hostChanges.load();
                fillBlock(buffer, transport.samplePosition, blockSize);
                const long faultsBefore = threadFaults();
                const long long cpuBefore = threadCpuNs();
                const auto wallBefore = std::chrono::steady_clock::now();
                plugin->processBlock(buffer, midi);
                const auto wallAfter = std::chrono::steady_clock::now();
                const long long cpuAfter = threadCpuNs();
                const long faultsAfter = threadFaults();
                if (measuring.load())
                {
                    const size_t n = recorded.load();
                    if (n < records.size())
                    {
                        records[n].wallUs =
                            (float)std::chrono::duration<double, std::micro>(wallAfter - wallBefore).count();
                        records[n].cpuUs = (float)((double)(cpuAfter - cpuBefore) / 1000.0);
                        records[n].faults = (int)(faultsAfter - faultsBefore);
                        records[n].afterHostChange = changes != changesSeen;
                        recorded = n + 1;
                    }
                }
                changesSeen = changes;
                transport.advance(blockSize);
                next += step;
                std::this_thread::sleep_until(next);
            }
        });

    auto* mm = juce::MessageManager::getInstance();
    std::unique_ptr<juce::AudioProcessorEditor> editor(editorOpen ? plugin->createEditorIfNeeded() : nullptr);
    if (editor != nullptr)
    {
        editor->setTopLeftPosition(0, 0);
        editor->addToDesktop(0);
        editor->setVisible(true);
    }
    mm->runDispatchLoopUntil(1000); // opened, first frames painted, the first touches of memory done

    soak::EditorDriver driver;
    juce::MemoryBlock states[2];
    plugin->getStateInformation(states[0]);
    for (auto _ : bench)
    {
        measuring = true;
        const auto start = std::chrono::steady_clock::now();
        for (int tick = 0;
             std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < secondsArg;
             ++tick)
        {
            // The host saves its session and restores one (an undo in the host, a snapshot recalled).
            plugin->getStateInformation(states[(tick + 1) % 2]);
            const auto& restore = states[tick % 2];
            plugin->setStateInformation(restore.getData(), (int)restore.getSize());
            setNormalised(*plugin, "mode", 1.0f);
            ++hostChanges;
            if (editor != nullptr && tick % 4 == 1)
            {
                driver.click(*editor, 552, 41); // factory presets
                mm->runDispatchLoopUntil(80);
                driver.key(tick % 8 == 1 ? XK_Down : XK_Up);
                driver.key(XK_Return);
                driver.key(XK_Escape);
                driver.rest();
                setNormalised(*plugin, "mode", 1.0f);
                ++hostChanges;
            }
            if (editor != nullptr && tick % 4 == 3)
            {
                const int width = 700 + 140 * (tick % 6);
                editor->setSize(width, width * 776 / 1120);
            }
            mm->runDispatchLoopUntil(250);
        }
        measuring = false;
        bench.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }

    if (editor != nullptr)
    {
        editor->setVisible(false);
        mm->runDispatchLoopUntil(100);
        editor.reset();
    }
    stop = true;
    audio.join();
    plugin->releaseResources();

    const size_t n = recorded.load();
    if (n == 0)
    {
        bench.SkipWithError("no blocks recorded");
        return;
    }
    std::vector<float> walls(n);
    for (size_t i = 0; i < n; ++i)
        walls[i] = records[i].wallUs;
    std::sort(walls.begin(), walls.end());
    const auto worst =
        std::max_element(records.begin(), records.begin() + (long)n,
                         [](const BlockRecord& a, const BlockRecord& b) { return a.wallUs < b.wallUs; });
    const double periodUs = period * 1.0e6;
    bench.counters["blocks"] = (double)n;
    bench.counters["median_us"] = walls[n / 2];
    bench.counters["p999_us"] = walls[std::min(n - 1, (size_t)std::ceil(0.999 * (double)n) - 1)];
    bench.counters["max_us"] = walls.back();
    bench.counters["max_pct_period"] = 100.0 * walls.back() / periodUs;
    bench.counters["goal_us"] = 0.05 * periodUs;
    bench.counters["max_block_cpu_us"] = worst->cpuUs;
    bench.counters["max_block_faults"] = worst->faults;
    bench.counters["max_block_index"] = (double)(worst - records.begin());
    int faultBlocks = 0;
    for (size_t i = 0; i < n; ++i)
        faultBlocks += records[i].faults > 0 ? 1 : 0;
    bench.counters["blocks_with_faults"] = faultBlocks;
    // The slowest block apart from those that took a restore or a preset: what the audio costs when
    // nothing changes.
    float steadyMax = 0.0f;
    for (size_t i = 0; i < n; ++i)
        if (!records[i].afterHostChange)
            steadyMax = std::max(steadyMax, records[i].wallUs);
    bench.counters["max_steady_us"] = steadyMax;
    bench.counters["max_block_after_change"] = worst->afterHostChange ? 1.0 : 0.0;
    bench.counters["realtime_priority"] = realtimePriority.load() ? 1.0 : 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (juce::String(argv[i]).startsWith("--seconds="))
            secondsArg = juce::jlimit(
                1.0, 3600.0, juce::String(argv[i]).fromFirstOccurrenceOf("=", false, false).getDoubleValue());
    quill::ensureWindowManagerAtoms(); // this process hosts windows on what may be a bare virtual display
    const juce::ScopedJuceInitialiser_GUI juce;
    for (const int blockSize : {64, 512, 2048})
    {
        benchmark::RegisterBenchmark(("Block" + std::to_string(blockSize) + "/FloorGainLoop").c_str(),
                                     [blockSize](benchmark::State& state)
                                     { runFloor(state, blockSize, 10.0 + blockSize / 32.0); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
        for (const bool editorOpen : {false, true})
        {
            const auto name =
                "Block" + std::to_string(blockSize) + (editorOpen ? "/EditorOpenScopeLive" : "/EditorClosed");
            benchmark::RegisterBenchmark(name.c_str(), [blockSize, editorOpen](benchmark::State& state)
                                         { run(state, blockSize, editorOpen); })
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kSecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
