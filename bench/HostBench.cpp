// What a host pays: the built VST3 loaded through JUCE's VST3 hosting, 48 kHz, blocks of 512, a transport
// playing at 120 BPM, a kick-like key whose tails decay through the denormal range into silence, the
// editor closed. One figure per mode, next to the floor (a bare gain loop) in the same run. The same
// modes through the processor linked in-process, with the editor's waveform lanes ("Kick + Output") and
// the scope's sample levels switched on and off, show what the metering taps add: the hosted plug-in's
// switches are only reachable through its editor. Two keyed peers run in the same conditions through
// JUCE's LV2 hosting, their sidechains fed with the same key: Ardour's ACE compressor and the LSP sidechain
// gate. Reported per stereo frame; at the end, the hosted plug-in's time per mode as a ratio to the ACE
// compressor's.

#include "engine/BlockTaps.h"
#include "engine/DuckingEngine.h"
#include "metering/WaveformMode.h"
#include "processor/ParameterIds.h"
#include "processor/PlinthProcessor.h"

#include "BenchSupport.h"
#include "BuiltVst3.h"
#include "SimulatedTransport.h"

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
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
    bool plinth = true; // a peer takes no PLINTH parameters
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

// A keyed peer through JUCE's LV2 hosting (JUCE_PLUGINHOST_LV2 is on for this benchmark only), every bus
// enabled so that its sidechain input exists.
std::unique_ptr<juce::AudioPluginInstance> loadLv2(const char* uri)
{
    juce::LV2PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, uri);
    if (types.isEmpty())
        return nullptr;
    juce::String error;
    auto plugin = format.createInstanceFromDescription(*types[0], sampleRate, blockSize, error);
    if (plugin != nullptr)
        plugin->enableAllBuses();
    return plugin;
}

// Sets a parameter by its name to a plain value in its own range.
bool setParameter(juce::AudioProcessor& plugin, const char* name, float normalised)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName(100) == name)
        {
            parameter->setValueNotifyingHost(normalised);
            return true;
        }
    return false;
}

void runPlugin(benchmark::State& state, juce::AudioProcessor& plugin, const Mode& mode)
{
    quill::render::SimulatedTransport transport; // playing, 4/4
    transport.sampleRate = sampleRate;
    transport.bpm = bpm;
    plugin.setPlayHead(&transport);
    plugin.setRateAndBufferSizeDetails(sampleRate, blockSize);
    plugin.prepareToPlay(sampleRate, blockSize);
    if (mode.plinth)
        applyMode(plugin, mode);

    const std::vector<float> sourceLeft = makeProgram(0);
    const std::vector<float> sourceRight = makeProgram(1);
    const std::vector<float> keyLeft = makeKickKey(0);
    const std::vector<float> keyRight = makeKickKey(1);
    // The program on the first two channels, the key on every input channel after them.
    const int channels = std::max({4, plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()});
    juce::AudioBuffer<float> buffer(channels, blockSize);
    juce::MidiBuffer midi;

    long block = 0;
    const auto processOne = [&]
    {
        const size_t offset = static_cast<size_t>((block % keyBlocks) * blockSize);
        std::memcpy(buffer.getWritePointer(0), sourceLeft.data(), sizeof(float) * blockSize);
        std::memcpy(buffer.getWritePointer(1), sourceRight.data(), sizeof(float) * blockSize);
        for (int c = 2; c < channels; ++c)
            std::memcpy(buffer.getWritePointer(c), (c % 2 == 0 ? keyLeft : keyRight).data() + offset,
                        sizeof(float) * blockSize);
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
    auto plugin = test_support::loadBuiltVst3(PLINTH_VST3_PATH, sampleRate, blockSize);
    if (plugin == nullptr)
    {
        state.SkipWithError("could not load " PLINTH_VST3_PATH);
        return;
    }
    runPlugin(state, *plugin, mode);
}

// A peer with its sidechain switched on (sidechainParameter set to its highest value).
void peer(benchmark::State& state, const char* uri, const char* sidechainParameter)
{
    auto plugin = loadLv2(uri);
    if (plugin == nullptr)
    {
        state.SkipWithError((std::string("could not load ") + uri).c_str());
        return;
    }
    if (!setParameter(*plugin, sidechainParameter, 1.0f))
    {
        state.SkipWithError((std::string("no parameter ") + sidechainParameter).c_str());
        return;
    }
    runPlugin(state, *plugin, Mode{false, false, false, false});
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

// The engine alone, without the processor, the framework or the metering: the same key, program, transport
// and mode.
void engineAlone(benchmark::State& state, Mode mode)
{
    quill::DuckingEngine engine;
    engine.prepare(sampleRate);
    quill::NullBlockTaps taps;
    quill::RawParameters params;
    params.mode = mode.kick ? 1.0f : 0.0f;
    params.kickBehavior = mode.curve ? 1.0f : 0.0f;
    params.patternEnabled = mode.pattern ? 1.0f : 0.0f;
    params.patternCount = 12.0f;

    EngineBlockFeed<quill::AudioBlockView, quill::HostPosition> feed(makeKickKey(0), makeKickKey(1));
    long block = 0;
    for (auto _ : state)
    {
        const quill::AudioBlockView view = feed.next(block++);
        benchmark::DoNotOptimize(engine.processBlock(view, params, feed.host, false, 0.0, taps));
        benchmark::ClobberMemory();
    }
    setPerFrameCounter(state);
}

enum class Path
{
    engine,        // the engine alone
    hosted,        // the built VST3 through JUCE's VST3 hosting, editor closed
    inProcess,     // the processor linked in, metering switches as a closed editor leaves them
    inProcessOpen, // the processor linked in, with what the open editor switches on
    peerAce,       // Ardour's ACE compressor, sidechain on, through JUCE's LV2 hosting
    peerLspGate    // the LSP sidechain gate, external sidechain, through JUCE's LV2 hosting
};

struct Case
{
    const char* name;
    Path path;
    Mode mode;
};

constexpr const char* aceUri = "urn:ardour:a-comp#stereo";
constexpr const char* lspGateUri = "http://lsp-plug.in/plugins/lv2/sc_gate_stereo";

constexpr Mode sync{};
constexpr Mode syncPattern{false, false, true};
constexpr Mode kickFollow{true, false, false};
constexpr Mode kickCurve{true, true, false};

constexpr Case cases[]{
    {"Engine/Sync", Path::engine, sync},
    {"Engine/SyncPattern12", Path::engine, syncPattern},
    {"Engine/KickFollow", Path::engine, kickFollow},
    {"Engine/KickCurve", Path::engine, kickCurve},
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
    {"Peer/ACECompressor", Path::peerAce, sync},
    {"Peer/LSPSidechainGate", Path::peerLspGate, sync},
};

void runCase(benchmark::State& state, const Case& c)
{
    switch (c.path)
    {
    case Path::engine:
        engineAlone(state, c.mode);
        break;
    case Path::hosted:
        hosted(state, c.mode);
        break;
    case Path::peerAce:
        peer(state, aceUri, "Sidechain");
        break;
    case Path::peerLspGate:
        peer(state, lspGateUri, "Sidechain input");
        break;
    default:
        inProcess(state, c.mode, c.path == Path::inProcessOpen);
        break;
    }
}

// The console output as usual, keeping each benchmark's time per frame (the median when repeated) for the
// ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            const auto counter = run.counters.find("per_frame");
            if (counter == run.counters.end() || run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median)
                perFrame[run.run_name.function_name] = counter->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const
    {
        const auto ace = perFrame.find("Peer/ACECompressor");
        if (ace == perFrame.end() || ace->second <= 0.0)
        {
            std::printf("\nNo figure for the ACE compressor: no ratios.\n");
            return;
        }
        std::printf("\nPLINTH (hosted VST3) per stereo frame as a ratio to the ACE compressor (%.2f ns); "
                    "goal <= 0.5\n",
                    ace->second * 1e9);
        for (const char* mode : {"Sync", "SyncPattern12", "KickFollow", "KickCurve"})
        {
            const auto plinth = perFrame.find(std::string("Hosted/") + mode);
            if (plinth != perFrame.end())
                std::printf("  %-14s %6.2f ns  ratio %.2f\n", mode, plinth->second * 1e9,
                            plinth->second / ace->second);
        }
    }

private:
    std::map<std::string, double> perFrame; // seconds per frame
};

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
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
