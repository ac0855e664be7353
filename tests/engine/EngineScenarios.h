#pragma once

// The scenarios that pin what the block process produces: ready shapes, Custom curves with node and invert,
// a twelve-point pattern, Kick Follow, Kick Curve, mode switches, bypass and bus layouts, at several rates
// and with block sizes from 1 sample to over 1000. Each scenario is a script of blocks (parameters, host
// position, bypass flag and the input audio), so the engine and the reference model read exactly the same
// thing; running a script gives a Trace: the applied gain of every sample, the event stream and the results
// of every block.

#include "EngineTestSupport.h"

#include "engine/BlockTiming.h"
#include "engine/DuckingEngine.h"
#include "engine/EngineTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace quill::test
{

// One block of a script. The audio is the input; the engine works on a copy.
struct ScriptBlock
{
    RawParameters params;
    HostPosition host;
    bool bypassed = false;
    bool resetBefore = false; // the host calls reset() before this block
    std::vector<std::vector<float>> main;
    std::vector<std::vector<float>> key;
    int numSamples() const noexcept { return main.empty() ? 0 : static_cast<int>(main[0].size()); }
};

struct Script
{
    std::string name;
    double sampleRate = 48000.0;
    std::vector<ScriptBlock> blocks;
};

enum class EventKind : std::uint8_t
{
    hit = 'H',        // the Follow detector's hit (Kick Follow)
    gateOpen = 'O',   // the Follow gate opens
    gateClose = 'X',  // the Follow gate closes
    curveStart = 'C', // Kick Curve starts (or restarts) its curve
    cycleWrap = 'W',  // Sync: the cycle phase wraps to the start of a cycle
};

struct Event
{
    long sample = 0; // index in the whole script
    EventKind kind = EventKind::hit;
    bool operator==(const Event& other) const noexcept
    {
        return sample == other.sample && kind == other.kind;
    }
};

struct Trace
{
    std::vector<float> gain; // applied to the program, after the bypass blend, one per sample
    std::vector<Event> events;
    std::vector<BlockResults> blocks;
};

// A small integer generator, so the material does not depend on any library function.
struct Lcg
{
    std::uint32_t state = 0x12345678u;
    float next() noexcept // in [-1, 1)
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<std::int32_t>(state)) * (1.0f / 2147483648.0f);
    }
};

// Program noise on the left, exactly 1 on the right (so its output is the applied gain); a kick-like train
// on the key: a decaying square burst on every beat, quieter ghost notes in between, and the odd non-finite
// sample a broken source might send.
struct Material
{
    Material(double sampleRate, double bpm) : beatSamples(static_cast<int>(sampleRate * 60.0 / bpm)) {}

    void fill(ScriptBlock& block) noexcept
    {
        const size_t n = block.main.empty() ? 0 : block.main[0].size();
        for (size_t i = 0; i < n; ++i, ++sample)
        {
            const float program = 0.6f * noise.next();
            block.main[0][i] = program;
            if (block.main.size() > 1)
                block.main[1][i] = 1.0f;

            const int inBeat = static_cast<int>(sample % beatSamples);
            if (inBeat == 0)
                envelope = 0.95f;
            else if (inBeat == beatSamples / 2 && (sample / beatSamples) % 3 == 1)
                envelope = 0.2f; // a ghost note below most thresholds
            else if (inBeat == beatSamples / 8 && (sample / beatSamples) % 4 == 2)
                envelope = 1.0f; // a louder re-hit while the gate is still open
            else
                envelope *= 0.9993f;
            const float square = (inBeat / 400) % 2 == 0 ? 1.0f : -1.0f;
            float key = envelope * square + 0.002f * noise.next();
            if (sample % 9973 == 5000)
                key = std::numeric_limits<float>::quiet_NaN();
            else if (sample % 15013 == 7000)
                key = std::numeric_limits<float>::infinity();
            for (size_t c = 0; c < block.key.size(); ++c)
                block.key[c][i] = c == 0 ? key : 0.7f * key + 0.001f * noise.next();
        }
    }

    int beatSamples;
    long sample = 0;
    float envelope = 0.0f;
    Lcg noise;
};

// Writes a script: a host transport that advances by the samples processed and can stop, jump, change
// tempo or time signature, and the material.
class ScriptWriter
{
public:
    ScriptWriter(std::string name, double sampleRate, double tempo, int mainChannels, int keyChannels)
        : material(sampleRate, tempo), mainChannelCount(mainChannels), keyChannelCount(keyChannels)
    {
        script.name = std::move(name);
        script.sampleRate = sampleRate;
        bpm = tempo;
    }

    // Blocks whose sizes cycle through the list until at least totalSamples have passed.
    void run(const RawParameters& params, int totalSamples, const std::vector<int>& blockSizes = {512},
             bool bypassed = false)
    {
        size_t next = 0;
        for (int done = 0; done < totalSamples; ++next)
        {
            const int n = blockSizes[next % blockSizes.size()];
            ScriptBlock block;
            block.params = params;
            block.host = position();
            block.bypassed = bypassed;
            block.resetBefore = resetPending;
            resetPending = false;
            block.main.assign(static_cast<size_t>(mainChannelCount),
                              std::vector<float>(static_cast<size_t>(n)));
            block.key.assign(static_cast<size_t>(keyChannelCount),
                             std::vector<float>(static_cast<size_t>(n)));
            material.fill(block);
            script.blocks.push_back(std::move(block));
            if (playing)
                ppq += n * bpm / (60.0 * script.sampleRate);
            done += n;
        }
    }

    void reset() noexcept { resetPending = true; }

    Script script;
    Material material;
    int mainChannelCount;
    int keyChannelCount;
    double bpm = 120.0;
    double ppq = 0.0;
    bool playing = true;
    bool tempoKnown = true;
    int numerator = 4;
    int denominator = 4;

private:
    HostPosition position() const noexcept
    {
        HostPosition host = playingHost(bpm, ppq, numerator, denominator);
        host.playing = playing;
        host.hasBpm = tempoKnown;
        const double barLength = 4.0 * numerator / denominator;
        host.hasLastBarStart = true;
        host.lastBarStart = std::floor(ppq / barLength) * barLength;
        return host;
    }

    bool resetPending = false;
};

inline const std::vector<int>& oddSizes()
{
    static const std::vector<int> sizes = {512, 1, 7, 333, 64, 1023, 2, 480, 129};
    return sizes;
}

inline RawParameters twelvePointPattern()
{
    RawParameters params;
    params.patternEnabled = 1.0f;
    params.patternCount = 12.0f;
    // Uneven times, two points on the same time, a point past the last that normalisation pulls back, all
    // three segment kinds in a mixed order, and cuts that go up and down.
    const float phases[12] = {0.0f,   3.0f,  9.5f,  9.5f,  21.37f, 30.0f,
                              44.44f, 50.0f, 63.0f, 77.7f, 99.99f, 100.0f};
    const float cuts[12] = {0.0f,  100.0f, 35.5f,  80.0f, 0.0f,  100.0f,
                            12.3f, 66.6f,  100.0f, 0.0f,  45.0f, 0.0f};
    const float segments[12] = {0, 2, 1, 0, 2, 1, 2, 0, 1, 2, 1, 0};
    for (size_t k = 0; k < 12; ++k)
    {
        params.points[3 * k] = phases[k];
        params.points[3 * k + 1] = cuts[k];
        params.points[3 * k + 2] = segments[k];
    }
    return params;
}

constexpr int second = 48000;

inline Script readyShapesScript()
{
    ScriptWriter w("ReadyShapes", 48000.0, 120.0, 2, 1);
    RawParameters params;
    for (int division = 0; division < 4; ++division)
        for (int shape = 0; shape < 3; ++shape)
        {
            params.division = static_cast<float>(division);
            params.shape = static_cast<float>(shape);
            params.depth = 6.0f + 7.5f * static_cast<float>(shape + division);
            params.syncOffset = division == 2 ? 25.0f : 0.0f;
            w.run(params, second / 4, division == 1 ? oddSizes() : std::vector<int>{512});
        }
    return w.script;
}

inline Script customNodeInvertScript()
{
    ScriptWriter w("CustomNodeInvert", 44100.0, 97.0, 2, 1);
    RawParameters params;
    params.customShape = 1.0f;
    params.syncNodeEnabled = 1.0f;
    params.syncNodePosition = 30.0f;
    params.syncNodeDepth = 80.0f;
    w.run(params, second, oddSizes());

    params.syncHold = 0.0f;
    params.syncReturn = 100.0f;
    params.syncNodePosition = 50.0f;
    params.syncNodeDepth = 50.0f;
    w.run(params, second / 2);

    params.syncInvert = 1.0f;
    params.syncHold = 20.0f;
    params.syncReturn = 55.0f;
    params.syncNodePosition = 70.0f;
    params.syncNodeDepth = 10.0f;
    params.depth = 36.0f;
    w.run(params, second, oddSizes());

    params.syncNodeEnabled = 0.0f;
    params.syncHold = 0.2f;
    w.run(params, second / 2);

    params.syncInvert = 0.0f;
    params.syncHold = 50.0f;
    params.syncReturn = 10.0f;
    params.division = 0.0f;
    w.run(params, second / 12, {1}); // one sample per block
    return w.script;
}

inline Script twelvePointPatternScript()
{
    ScriptWriter w("TwelvePointPattern", 48000.0, 120.0, 2, 1);
    RawParameters params = twelvePointPattern();
    w.run(params, second, oddSizes());

    params.division = 0.0f; // shorter cycles: the pattern wraps often
    params.syncOffset = 37.0f;
    w.run(params, second / 2, oddSizes());

    params.division = 3.0f;
    params.syncOffset = -12.5f;
    w.run(params, second / 2);

    params.patternCount = 5.0f; // fewer points mid-run
    params.division = 1.0f;
    w.run(params, second / 2, oddSizes());

    params = RawParameters{};
    params.patternEnabled = 1.0f; // the default four dips
    params.customShape = 1.0f;
    params.syncInvert = 1.0f; // ignored under a pattern, smoothing included
    w.run(params, second / 2);

    // The transport jumps back, then to a far position, then stops and starts again.
    params = twelvePointPattern();
    w.ppq = 0.3;
    w.run(params, second / 4, oddSizes());
    w.ppq = 12345.678;
    w.run(params, second / 4);
    w.playing = false;
    w.run(params, second / 4);
    w.playing = true;
    w.ppq = 7.999;
    w.run(params, second / 8, {1, 3});
    return w.script;
}

inline Script kickFollowScript()
{
    ScriptWriter w("KickFollow", 48000.0, 128.0, 2, 2);
    RawParameters params = kickParameters(false);
    w.run(params, second, oddSizes());

    params.threshold = -12.0f;
    params.recovery = 40.0f;
    params.depth = 40.0f;
    w.run(params, second, oddSizes());

    params.threshold = -48.0f;
    params.recovery = 800.0f;
    params.patternEnabled = 1.0f; // no effect in Follow
    w.run(params, second / 12, {1});
    return w.script;
}

inline Script kickCurveScript()
{
    ScriptWriter w("KickCurve", 48000.0, 100.0, 2, 1);
    RawParameters params = kickParameters(true);
    w.run(params, second, oddSizes());

    params.customShape = 1.0f;
    params.syncNodeEnabled = 1.0f;
    params.syncNodePosition = 25.0f;
    params.syncNodeDepth = 70.0f;
    params.division = 0.0f;
    w.run(params, second, oddSizes());

    params.syncInvert = 1.0f;
    w.run(params, second / 6, {1, 2, 5});

    RawParameters pattern = twelvePointPattern();
    pattern.mode = 1.0f;
    pattern.kickBehavior = 1.0f;
    pattern.division = 2.0f;
    pattern.depth = 30.0f;
    w.run(pattern, second, oddSizes());

    w.playing = false; // no grid: the curve keeps its length from the host tempo
    pattern.threshold = -20.0f;
    w.run(pattern, second / 2);
    w.tempoKnown = false; // no tempo: a note value at 120 BPM
    w.run(pattern, second / 2);
    return w.script;
}

inline Script modeSwitchesScript()
{
    ScriptWriter w("ModeSwitchesBypass", 44100.0, 93.0, 2, 2);
    RawParameters sync = twelvePointPattern();
    RawParameters follow = kickParameters(false);
    RawParameters curve = kickParameters(true);
    curve.customShape = 1.0f;
    curve.syncNodeEnabled = 1.0f;

    w.run(sync, second / 2, oddSizes());
    w.run(sync, second / 4, oddSizes(), true); // bypass fades in while ducking
    w.run(sync, second / 4, oddSizes(), false);
    w.run(follow, second / 2, oddSizes());
    w.run(curve, second / 2, oddSizes()); // Follow to Curve carries the gain over
    w.run(curve, second / 8, {3, 5, 11}, true);
    w.run(follow, second / 2, oddSizes());
    w.run(RawParameters{}, second / 2, oddSizes());

    w.reset();
    w.run(curve, second / 4, oddSizes(), true); // the first block after a reset starts bypassed
    w.run(curve, second / 4, oddSizes(), false);

    w.numerator = 6;
    w.denominator = 8;
    sync.division = 3.0f;
    w.run(sync, second / 2, oddSizes());
    return w.script;
}

inline Script monoNoKeyScript()
{
    ScriptWriter w("MonoNoKey96k", 96000.0, 140.0, 1, 0);
    w.run(RawParameters{}, second / 2, oddSizes());
    w.run(kickParameters(true), second / 4, oddSizes());
    RawParameters inverted;
    inverted.customShape = 1.0f;
    inverted.syncInvert = 1.0f;
    w.run(inverted, second / 2, oddSizes());
    return w.script;
}

inline Script highRateScript()
{
    ScriptWriter w("Rate192k", 192000.0, 174.0, 2, 1);
    RawParameters params;
    params.shape = 0.0f;
    params.division = 0.0f;
    w.run(params, second, {4096, 17});
    w.run(kickParameters(false), second / 2, {2048});
    w.run(kickParameters(true), second / 2, {999});
    return w.script;
}

inline Script lowRateScript()
{
    ScriptWriter w("Rate22k", 22050.0, 61.0, 2, 1);
    RawParameters params;
    params.shape = 2.0f;
    params.division = 2.0f;
    params.syncOffset = -40.0f;
    w.run(params, second / 2, oddSizes());
    w.run(kickParameters(true), second / 2, oddSizes());
    return w.script;
}

struct Scenario
{
    const char* name;
    Script (*make)();
};

inline const std::vector<Scenario>& allScenarios()
{
    static const std::vector<Scenario> scenarios = {
        {"ReadyShapes", readyShapesScript},
        {"CustomNodeInvert", customNodeInvertScript},
        {"TwelvePointPattern", twelvePointPatternScript},
        {"KickFollow", kickFollowScript},
        {"KickCurve", kickCurveScript},
        {"ModeSwitchesBypass", modeSwitchesScript},
        {"MonoNoKey96k", monoNoKeyScript},
        {"Rate192k", highRateScript},
        {"Rate22k", lowRateScript},
    };
    return scenarios;
}

// Records what the block process hands to metering, per sample, into a Trace.
struct TraceTaps
{
    void beginWaveformBlock(double, double, bool, bool) noexcept {}
    bool waveformRecording() const noexcept { return true; } // every sample's gain reaches writeChunk
    void endWaveformBlock() noexcept {}
    bool scopeLevelsEnabled() const noexcept { return true; }
    void writeChunk(const TapChunk& c)
    {
        for (int j = 0; j < c.length; ++j, ++sample)
        {
            trace->gain.push_back(c.gain[j]);
            if (c.scope)
            {
                if (c.hit[j])
                    trace->events.push_back({sample, curveMode ? EventKind::curveStart : EventKind::hit});
                if (c.gateOpen[j] != gateWasOpen)
                    trace->events.push_back(
                        {sample, c.gateOpen[j] ? EventKind::gateOpen : EventKind::gateClose});
                gateWasOpen = c.gateOpen[j];
            }
            const float expectedL = c.gain[j] != 1.0f ? c.inL[j] * c.gain[j] : c.inL[j];
            const float expectedR = c.gain[j] != 1.0f ? c.inR[j] * c.gain[j] : c.inR[j];
            if (!sameFloat(c.outL[j], expectedL) || !sameFloat(c.outR[j], expectedR))
                ++outputMismatches;
        }
    }
    void resetScopeHistory() noexcept {}
    void clearReductionHold() noexcept {}
    void publishMeters(const BlockResults& results) { trace->blocks.push_back(results); }

    static bool sameFloat(float a, float b) noexcept { return a == b || (std::isnan(a) && std::isnan(b)); }

    Trace* trace = nullptr;
    long sample = 0;
    bool curveMode = false;
    bool gateWasOpen = false;
    int outputMismatches = 0; // samples whose output is not the input times the applied gain
};

// Sync cycle wraps: the samples whose cycle phase is below the previous sample's, over consecutive synced
// Sync blocks.
struct WrapTracker
{
    void add(const BlockTiming& timing, bool syncMode, long firstSample, int numSamples,
             std::vector<Event>& events)
    {
        if (!syncMode || !timing.synced || !(timing.cycleLength > 0.0) || !std::isfinite(timing.cycleLength))
        {
            valid = false;
            return;
        }
        for (int i = 0; i < numSamples; ++i)
        {
            const double position =
                static_cast<double>(i) * timing.beatsPerSample + timing.blockStartPosition;
            const double ratio = position / timing.cycleLength;
            const double phase = ratio - std::floor(ratio);
            if (valid && phase < previousPhase)
                events.push_back({firstSample + i, EventKind::cycleWrap});
            previousPhase = phase;
            valid = true;
        }
    }

    bool valid = false;
    double previousPhase = 0.0;
};

inline void sortEvents(std::vector<Event>& events)
{
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b)
                     { return a.sample != b.sample ? a.sample < b.sample : a.kind < b.kind; });
}

// Runs a script through the block process.
inline Trace runEngine(const Script& script, int* outputMismatches = nullptr)
{
    Trace trace;
    DuckingEngine engine;
    engine.prepare(script.sampleRate);
    TraceTaps taps;
    taps.trace = &trace;
    WrapTracker wraps;
    long first = 0;
    for (const ScriptBlock& block : script.blocks)
    {
        if (block.resetBefore)
            engine.reset();
        std::vector<std::vector<float>> main = block.main;
        std::vector<float*> mainPointers;
        for (auto& channel : main)
            mainPointers.push_back(channel.data());
        std::vector<const float*> keyPointers;
        for (const auto& channel : block.key)
            keyPointers.push_back(channel.data());
        AudioBlockView view;
        view.main = mainPointers.data();
        view.numMainChannels = static_cast<int>(mainPointers.size());
        view.key = keyPointers.empty() ? nullptr : keyPointers.data();
        view.numKeyChannels = static_cast<int>(keyPointers.size());
        view.numSamples = block.numSamples();

        const bool kick = block.params.mode >= 0.5f;
        taps.curveMode = kick && block.params.kickBehavior >= 0.5f;
        if (!kick)
            taps.gateWasOpen = false; // the gate is only reported in Kick mode
        engine.processBlock(view, block.params, block.host, block.bypassed, 0.0, taps);
        wraps.add(
            deriveBlockTiming(block.host, script.sampleRate, block.params.division, block.params.syncOffset),
            !kick, first, view.numSamples, trace.events);
        first += view.numSamples;
    }
    sortEvents(trace.events);
    if (outputMismatches != nullptr)
        *outputMismatches = taps.outputMismatches;
    return trace;
}

} // namespace quill::test
