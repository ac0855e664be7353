// Bit-exact regression guard for the block process. Each scenario runs DuckingEngine::processBlock over a few
// seconds of deterministic program and key material and folds every output sample, every applied gain and
// every block result into an FNV-1a hash. The constants were recorded from the engine before any speed work,
// so a change that alters a single output bit (a reordered sum, a different rounding, a skipped clamp that
// was not a no-op) fails here.
//
// The right program channel of the stereo scenarios is held at exactly 1, so its output is the applied gain
// itself, bit for bit. The engine's std::exp and std::pow come from the C library; the constants belong to
// glibc's libm on x86-64 Linux, and another libm may need its own.

#include "EngineTestSupport.h"

#include "engine/DuckCurve.h"
#include "engine/MultipointPattern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace quill
{
namespace
{

using test::TestBlock;

struct Fnv1a
{
    std::uint64_t value = 14695981039346656037ull;

    void addByte(std::uint8_t byte) noexcept
    {
        value ^= byte;
        value *= 1099511628211ull;
    }
    void addWord(std::uint32_t word) noexcept
    {
        for (int shift = 0; shift < 32; shift += 8)
            addByte(static_cast<std::uint8_t>(word >> shift));
    }
    void add(float x) noexcept
    {
        std::uint32_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        addWord(bits);
    }
    void add(bool b) noexcept { addByte(b ? 1 : 0); }
    void add(int i) noexcept { addWord(static_cast<std::uint32_t>(i)); }
};

// Hashes everything the block process hands to metering, in call order.
struct HashingTaps
{
    void beginWaveformBlock(double phase, double phasePerSample, bool hasMain, bool hasKey) noexcept
    {
        hash.add(static_cast<float>(phase));
        hash.add(static_cast<float>(phasePerSample));
        hash.add(hasMain);
        hash.add(hasKey);
    }
    bool waveformRecording() const noexcept { return true; }
    void endWaveformBlock() noexcept { hash.addByte(0xE0); }
    bool scopeLevelsEnabled() const noexcept { return true; }
    // Sample by sample, as the samples were handed over one at a time: the scope's values, then the lanes'.
    void writeChunk(const TapChunk& c) noexcept
    {
        for (int j = 0; j < c.length; ++j)
        {
            if (c.scope)
            {
                hash.add(c.keyEnvelope[j]);
                hash.add(c.gain[j]);
                hash.add(c.hit[j]);
                hash.add(c.gateOpen[j]);
                hash.add(c.hitValue);
                hash.add(c.levelsEnabled);
                hash.add(c.inL[j]);
                hash.add(c.inR[j]);
                hash.add(c.keyL[j]);
                hash.add(c.keyR[j]);
                hash.add(c.outL[j]);
                hash.add(c.outR[j]);
            }
            if (c.waveform)
            {
                hash.add(c.inL[j]);
                hash.add(c.inR[j]);
                hash.add(c.hasInR);
                hash.add(c.outL[j]);
                hash.add(c.outR[j]);
                hash.add(c.keyL[j]);
                hash.add(c.keyR[j]);
                hash.add(c.hasKeyL);
                hash.add(c.hasKeyR);
            }
        }
    }
    void resetScopeHistory() noexcept { hash.addByte(0xA1); }
    void clearReductionHold() noexcept { hash.addByte(0xA2); }
    void publishMeters(const BlockResults& r) noexcept
    {
        hash.add(r.keyEnvelopeMax);
        hash.add(r.inputPeak);
        hash.add(r.outputPeak);
        hash.add(r.lastGain);
        hash.add(r.minGain);
        hash.add(r.hits);
        hash.add(r.kickMode);
        hash.add(r.keyBusActive);
        hash.add(r.followGateOpen);
        hash.add(r.curvePlaying);
        hash.add(r.duckingNow);
        hash.add(r.hostBypassed);
        hash.add(r.bypassMix);
    }

    Fnv1a hash;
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

// Program noise on the left, exactly 1 on the right; a kick-like train on the key: a decaying square burst on
// every beat, with quieter ghost notes in between and the odd non-finite sample a broken source might send.
struct Material
{
    explicit Material(double sampleRate, double bpm) : beatSamples(static_cast<int>(sampleRate * 60.0 / bpm))
    {
    }

    void fill(TestBlock& block) noexcept
    {
        const size_t n = block.main.empty() ? 0 : block.main[0].size();
        for (size_t i = 0; i < n; ++i, ++sample)
        {
            const float program = 0.6f * noise.next();
            if (!block.main.empty())
                block.main[0][i] = program;
            if (block.main.size() > 1)
                block.main[1][i] = 1.0f;

            const int inBeat = static_cast<int>(sample % beatSamples);
            if (inBeat == 0)
                envelope = 0.95f;
            else if (inBeat == beatSamples / 2 && (sample / beatSamples) % 3 == 1)
                envelope = 0.2f; // a ghost note below most thresholds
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

// A host transport that advances by the samples processed, and can stop, jump or change tempo.
struct Transport
{
    HostPosition position(int numerator = 4, int denominator = 4) const noexcept
    {
        HostPosition host = test::playingHost(bpm, ppq, numerator, denominator);
        host.playing = playing;
        const double barLength = 4.0 * numerator / denominator;
        host.hasLastBarStart = true;
        host.lastBarStart = std::floor(ppq / barLength) * barLength;
        return host;
    }
    void advance(int numSamples, double sampleRate) noexcept
    {
        if (playing)
            ppq += numSamples * bpm / (60.0 * sampleRate);
    }

    double bpm = 120.0;
    double ppq = 0.0;
    bool playing = true;
};

class GoldenRun
{
public:
    explicit GoldenRun(double sampleRate = 48000.0, double bpm = 120.0, int mainChannelCount = 2,
                       int keyChannelCount = 1)
        : rate(sampleRate), material(sampleRate, bpm), mainChannels(mainChannelCount),
          keyChannels(keyChannelCount)
    {
        engine.prepare(rate);
        transport.bpm = bpm;
    }

    // Runs blocks whose sizes cycle through the given list until at least totalSamples have passed.
    void run(const RawParameters& params, int totalSamples, std::vector<int> blockSizes = {512},
             bool bypassed = false)
    {
        size_t next = 0;
        for (int done = 0; done < totalSamples; ++next)
        {
            const int n = blockSizes[next % blockSizes.size()];
            TestBlock block(n, mainChannels, keyChannels);
            material.fill(block);
            engine.processBlock(block.view(), params, transport.position(numerator, denominator), bypassed,
                                now += 10.0, taps);
            for (const auto& channel : block.main)
                for (float x : channel)
                    taps.hash.add(x);
            taps.hash.add(engine.getGainComputer().getGain());
            taps.hash.add(engine.getKickCurveEngine().getGain());
            transport.advance(n, rate);
            done += n;
        }
    }

    std::uint64_t hash() const noexcept { return taps.hash.value; }

    double rate;
    DuckingEngine engine;
    HashingTaps taps;
    Material material;
    Transport transport;
    int mainChannels;
    int keyChannels;
    int numerator = 4;
    int denominator = 4;
    double now = 0.0;
};

const std::vector<int> oddSizes = {512, 1, 7, 333, 64, 1023, 2, 480, 129};

RawParameters twelvePointPattern()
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

constexpr int seconds = 48000;

TEST(EngineGoldenOutput, SyncReadyShapes)
{
    GoldenRun run;
    RawParameters params;
    for (int division = 0; division < 4; ++division)
        for (int shape = 0; shape < 3; ++shape)
        {
            params.division = static_cast<float>(division);
            params.shape = static_cast<float>(shape);
            params.depth = 6.0f + 7.5f * static_cast<float>(shape + division);
            params.syncOffset = division == 2 ? 25.0f : 0.0f;
            run.run(params, seconds / 3);
        }
    EXPECT_EQ(run.hash(), 0x1a0b97dddf7a3e06ull);
}

TEST(EngineGoldenOutput, SyncCustomWithNodeAndInverted)
{
    GoldenRun run;
    RawParameters params;
    params.customShape = 1.0f;
    params.syncNodeEnabled = 1.0f;
    params.syncNodePosition = 30.0f;
    params.syncNodeDepth = 80.0f;
    run.run(params, seconds, oddSizes);

    params.syncHold = 0.0f;
    params.syncReturn = 100.0f;
    params.syncNodePosition = 50.0f;
    params.syncNodeDepth = 50.0f;
    run.run(params, seconds / 2);

    params.syncInvert = 1.0f;
    params.syncHold = 20.0f;
    params.syncReturn = 55.0f;
    params.syncNodePosition = 70.0f;
    params.syncNodeDepth = 10.0f;
    run.run(params, seconds, oddSizes);

    params.syncNodeEnabled = 0.0f;
    params.syncHold = 0.2f;
    run.run(params, seconds / 2);

    params.syncInvert = 0.0f;
    params.syncHold = 50.0f;
    params.syncReturn = 10.0f;
    params.division = 0.0f;
    run.run(params, seconds / 2);
    EXPECT_EQ(run.hash(), 0xaa02d32a38807e32ull);
}

TEST(EngineGoldenOutput, SyncTwelvePointPattern)
{
    GoldenRun run;
    RawParameters params = twelvePointPattern();
    run.run(params, seconds, oddSizes);

    params.division = 0.0f; // shorter cycles: the pattern wraps often
    params.syncOffset = 37.0f;
    run.run(params, seconds / 2, oddSizes);

    params.division = 3.0f;
    params.syncOffset = -12.5f;
    run.run(params, seconds / 2);

    params.patternCount = 5.0f; // fewer points mid-run
    params.division = 1.0f;
    run.run(params, seconds / 2, oddSizes);

    params = RawParameters{};
    params.patternEnabled = 1.0f; // the default four dips
    params.customShape = 1.0f;
    params.syncInvert = 1.0f; // ignored under a pattern, smoothing included
    run.run(params, seconds / 2);

    // The transport jumps back, then to a far position, then stops and starts again.
    params = twelvePointPattern();
    run.transport.ppq = 0.3;
    run.run(params, seconds / 4, oddSizes);
    run.transport.ppq = 12345.678;
    run.run(params, seconds / 4);
    run.transport.playing = false;
    run.run(params, seconds / 4);
    run.transport.playing = true;
    run.transport.ppq = 7.999;
    run.run(params, seconds / 4, oddSizes);
    EXPECT_EQ(run.hash(), 0xa947411443bd97baull);
}

TEST(EngineGoldenOutput, KickFollow)
{
    GoldenRun run(48000.0, 128.0, 2, 2);
    RawParameters params = test::kickParameters(false);
    run.run(params, seconds, oddSizes);

    params.threshold = -12.0f;
    params.recovery = 40.0f;
    params.depth = 40.0f;
    run.run(params, seconds, oddSizes);

    params.threshold = -48.0f;
    params.recovery = 800.0f;
    params.patternEnabled = 1.0f; // no effect in Follow
    run.run(params, seconds);
    EXPECT_EQ(run.hash(), 0x4ec70a76198e2a7aull);
}

TEST(EngineGoldenOutput, KickCurve)
{
    GoldenRun run(48000.0, 100.0);
    RawParameters params = test::kickParameters(true);
    run.run(params, seconds, oddSizes);

    params.customShape = 1.0f;
    params.syncNodeEnabled = 1.0f;
    params.syncNodePosition = 25.0f;
    params.syncNodeDepth = 70.0f;
    params.division = 0.0f;
    run.run(params, seconds, oddSizes);

    params.syncInvert = 1.0f;
    run.run(params, seconds / 2);

    RawParameters pattern = twelvePointPattern();
    pattern.mode = 1.0f;
    pattern.kickBehavior = 1.0f;
    pattern.division = 2.0f;
    pattern.depth = 30.0f;
    run.run(pattern, seconds, oddSizes);

    run.transport.playing = false; // no tempo grid: the curve keeps its length from the host tempo
    pattern.threshold = -20.0f;
    run.run(pattern, seconds / 2);
    EXPECT_EQ(run.hash(), 0xdc98d00ba74804b9ull);
}

TEST(EngineGoldenOutput, ModeSwitchesBypassAndLayouts)
{
    GoldenRun run(44100.0, 93.0, 2, 2);
    RawParameters sync = twelvePointPattern();
    RawParameters follow = test::kickParameters(false);
    RawParameters curve = test::kickParameters(true);
    curve.customShape = 1.0f;
    curve.syncNodeEnabled = 1.0f;

    run.run(sync, seconds / 2, oddSizes);
    run.run(sync, seconds / 4, oddSizes, true); // bypass fades in while ducking
    run.run(sync, seconds / 4, oddSizes, false);
    run.run(follow, seconds / 2, oddSizes);
    run.run(curve, seconds / 2, oddSizes); // Follow to Curve carries the gain over
    run.run(curve, seconds / 8, {3, 5, 11}, true);
    run.run(follow, seconds / 2, oddSizes);
    run.run(RawParameters{}, seconds / 2, oddSizes);

    run.engine.reset();
    run.run(curve, seconds / 4, oddSizes, true); // the first block after a reset starts bypassed
    run.run(curve, seconds / 4, oddSizes, false);

    run.numerator = 6;
    run.denominator = 8;
    sync.division = 3.0f;
    run.run(sync, seconds / 2, oddSizes);
    EXPECT_EQ(run.hash(), 0x40d065ce32cfb263ull);

    GoldenRun mono(96000.0, 140.0, 1, 0); // mono program, no key
    mono.run(RawParameters{}, seconds / 2, oddSizes);
    mono.run(test::kickParameters(true), seconds / 4, oddSizes);
    RawParameters inverted;
    inverted.customShape = 1.0f;
    inverted.syncInvert = 1.0f;
    mono.run(inverted, seconds / 2, oddSizes);
    EXPECT_EQ(mono.hash(), 0xcd12967335084798ull);
}

// The editor draws with the same evaluators, so their results are pinned directly as well, over dense phase
// sweeps that hit every point time exactly, outside the cycle and on non-finite phases, and on patterns that
// were never normalised.
TEST(EngineGoldenOutput, CurveAndPatternEvaluators)
{
    std::vector<DuckCurve> curves;
    for (int shape = 0; shape < 4; ++shape)
        curves.push_back(makePresetCurve(shape));
    curves.push_back(makeCustomCurve(7.0f, 72.0f, true, 30.0f, 80.0f, false));
    curves.push_back(makeCustomCurve(7.0f, 72.0f, true, 30.0f, 80.0f, true));
    curves.push_back(makeCustomCurve(0.0f, 100.0f, true, 95.0f, 0.0f, true));
    curves.push_back(makeCustomCurve(50.0f, 10.0f, false, 50.0f, 50.0f, true));

    DuckCurve patterned;
    patterned.pattern = readPattern(twelvePointPattern());
    curves.push_back(patterned);
    patterned.pattern = normalisePattern(patterned.pattern);
    patterned.pattern.enabled = true;
    curves.push_back(patterned);

    DuckCurve raw; // straight from an editor, unnormalised
    raw.pattern.enabled = true;
    raw.pattern.count = 15;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float rawPhases[12] = {0.1f, 0.05f, nan, 0.5f, 0.5f, 1.5f, -0.2f, 0.7f, 0.9f, 0.95f, 0.97f, 0.99f};
    const float rawCuts[12] = {2.0f, -1.0f, nan, 0.5f, 1.0f, 0.25f, 0.0f, 0.75f, nan, 1.0f, 0.1f, 0.6f};
    const int rawSegments[12] = {0, 1, 2, 7, -1, 2, 1, 0, 2, 1, 2, 1};
    for (size_t k = 0; k < 12; ++k)
        raw.pattern.points[k] = {rawPhases[k], rawCuts[k], rawSegments[k]};
    curves.push_back(raw);
    raw.pattern.count = 1;
    curves.push_back(raw);

    Fnv1a hash;
    for (const DuckCurve& curve : curves)
    {
        for (int i = -50; i <= 20050; ++i)
            hash.add(cutAt(curve, static_cast<double>(i) / 20000.0));
        for (const PatternPoint& point : curve.pattern.points)
        {
            const double p = static_cast<double>(point.phase);
            hash.add(patternCutAt(curve.pattern, p));
            hash.add(patternCutAt(curve.pattern, std::nextafter(p, 2.0)));
            hash.add(patternCutAt(curve.pattern, std::nextafter(p, -1.0)));
            hash.add(cutAt(curve, p));
        }
        const double specials[] = {0.0,
                                   -0.0,
                                   1.0,
                                   std::nextafter(1.0, 0.0),
                                   std::numeric_limits<double>::denorm_min(),
                                   curve.hold,
                                   curve.returnPhase,
                                   curve.nodePhase,
                                   std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity()};
        for (double p : specials)
        {
            hash.add(cutAt(curve, p));
            hash.add(patternCutAt(curve.pattern, p));
        }
    }
    EXPECT_EQ(hash.value, 0x2c0aa24bca41f5afull);
}

} // namespace
} // namespace quill
