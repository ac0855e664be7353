// What a host pays: the built VST3 loaded through JUCE's VST3 hosting, 48 kHz, blocks of 512, a transport
// playing at 120 BPM, a kick-like key whose tails decay through the denormal range into silence, the
// editor closed. One figure per mode, next to the floor (a bare gain loop) in the same run. The same
// modes through the processor linked in-process, with the editor's waveform lanes ("Kick + Output") and
// the scope's sample levels switched on and off, show what the metering taps add: the hosted plug-in's
// switches are only reachable through its editor. Reported per stereo frame.

#include "metering/WaveformMode.h"
#include "processor/ParameterIds.h"
#include "processor/PlinthProcessor.h"

#include "BenchSupport.h"
#include "SimulatedTransport.h"

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

using namespace bench_support;

// A kick on every beat: a falling 50 Hz thump whose tail decays through the denormal range and then
// underflows to exact silence well before the next beat.
std::vector<float> makeKickKey(int channel)
{
    std::vector<float> key(static_cast<size_t>(keyBlocks * blockSize));
    const int beatSamples = static_cast<int>(sampleRate * 60.0 / bpm);
    for (size_t i = 0; i < key.size(); ++i)
    {
        const double t = static_cast<double>(static_cast<int>(i) % beatSamples) / sampleRate;
        const double pitch = 50.0 + 120.0 * std::exp(-t * 40.0);
        const double body = 0.9 * std::exp(-t * 250.0) * std::sin(2.0 * M_PI * pitch * t + 0.1 * channel);
        key[i] = static_cast<float>(body);
    }
    return key;
}

struct Mode
{
    bool kick = false;
    bool curve = false;
    bool pattern = false;
};

// Normalised values, as a host writes them.
void applyMode(juce::AudioProcessor& plugin, const Mode& mode)
{
    const auto set = [&](const char* id, float normalised)
    {
        for (int i = 0; i < quill::numParameters; ++i)
            if (juce::String(quill::presetOrder[static_cast<size_t>(i)]) == id)
                plugin.getParameters()[i]->setValueNotifyingHost(normalised);
    };
    set("mode", mode.kick ? 1.0f : 0.0f);
    set("kickBehavior", mode.curve ? 1.0f : 0.0f);
    set("patternEnabled", mode.pattern ? 1.0f : 0.0f);
    set("patternCount", 1.0f); // 12 points
}

std::unique_ptr<juce::AudioPluginInstance> loadVst3()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, PLINTH_VST3_PATH);
    if (types.isEmpty())
        return nullptr;
    juce::String error;
    return format.createInstanceFromDescription(*types[0], sampleRate, blockSize, error);
}

void runPlugin(benchmark::State& state, juce::AudioProcessor& plugin, const Mode& mode)
{
    quill::render::SimulatedTransport transport; // playing, 4/4
    transport.sampleRate = sampleRate;
    transport.bpm = bpm;
    plugin.setPlayHead(&transport);
    plugin.setRateAndBufferSizeDetails(sampleRate, blockSize);
    plugin.prepareToPlay(sampleRate, blockSize);
    applyMode(plugin, mode);

    const std::vector<float> sourceLeft = makeProgram(0);
    const std::vector<float> sourceRight = makeProgram(1);
    const std::vector<float> keyLeft = makeKickKey(0);
    const std::vector<float> keyRight = makeKickKey(1);
    juce::AudioBuffer<float> buffer(4, blockSize);
    juce::MidiBuffer midi;

    long block = 0;
    const auto processOne = [&]
    {
        const size_t offset = static_cast<size_t>((block % keyBlocks) * blockSize);
        std::memcpy(buffer.getWritePointer(0), sourceLeft.data(), sizeof(float) * blockSize);
        std::memcpy(buffer.getWritePointer(1), sourceRight.data(), sizeof(float) * blockSize);
        std::memcpy(buffer.getWritePointer(2), keyLeft.data() + offset, sizeof(float) * blockSize);
        std::memcpy(buffer.getWritePointer(3), keyRight.data() + offset, sizeof(float) * blockSize);
        plugin.processBlock(buffer, midi);
        transport.samplePosition += blockSize;
        ++block;
    };
    for (int i = 0; i < keyBlocks; ++i) // settle: the parameters arrive, the detector sees some hits
        processOne();

    for (auto _ : state)
    {
        processOne();
        benchmark::DoNotOptimize(buffer.getWritePointer(0));
        benchmark::ClobberMemory();
    }
    setPerFrameCounter(state);
    plugin.releaseResources();
}

void hosted(benchmark::State& state, Mode mode)
{
    auto plugin = loadVst3();
    if (plugin == nullptr)
    {
        state.SkipWithError("could not load " PLINTH_VST3_PATH);
        return;
    }
    runPlugin(state, *plugin, mode);
}

void inProcess(benchmark::State& state, Mode mode, bool metering)
{
    quill::PlinthProcessor processor;
    if (metering) // what the editor switches on for the mode
    {
        processor.getMetering().setWaveformMode(mode.kick ? quill::WaveformMode::off
                                                          : quill::WaveformMode::kickPlusOutput);
        processor.getMetering().setLevelsEnabled(mode.kick);
    }
    runPlugin(state, processor, mode);
}

enum class Path
{
    hosted,       // the built VST3 through JUCE's VST3 hosting, editor closed
    inProcess,    // the processor linked in, metering switches as a closed editor leaves them
    inProcessOpen // the processor linked in, with what the open editor switches on
};

struct Case
{
    const char* name;
    Path path;
    Mode mode;
};

constexpr Mode sync{};
constexpr Mode syncPattern{false, false, true};
constexpr Mode kickFollow{true, false, false};
constexpr Mode kickCurve{true, true, false};

constexpr Case cases[]{
    {"Hosted/Sync", Path::hosted, sync},
    {"Hosted/SyncPattern12", Path::hosted, syncPattern},
    {"Hosted/KickFollow", Path::hosted, kickFollow},
    {"Hosted/KickCurve", Path::hosted, kickCurve},
    {"InProcess/Sync", Path::inProcess, sync},
    {"InProcess/SyncPattern12", Path::inProcess, syncPattern},
    {"InProcess/KickFollow", Path::inProcess, kickFollow},
    {"InProcess/KickCurve", Path::inProcess, kickCurve},
    {"InProcessLanesOn/Sync", Path::inProcessOpen, sync},
    {"InProcessLanesOn/SyncPattern12", Path::inProcessOpen, syncPattern},
    {"InProcessLanesOn/KickFollow", Path::inProcessOpen, kickFollow},
    {"InProcessLanesOn/KickCurve", Path::inProcessOpen, kickCurve},
};

void runCase(benchmark::State& state, const Case& c)
{
    if (c.path == Path::hosted)
        hosted(state, c.mode);
    else
        inProcess(state, c.mode, c.path == Path::inProcessOpen);
}

} // namespace

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce; // VST3 hosting needs a message manager
    for (const auto& c : cases)
        benchmark::RegisterBenchmark(c.name, [&c](benchmark::State& state) { runCase(state, c); });
    benchmark::RegisterBenchmark("Floor/PrecomputedGain", runFloor);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
