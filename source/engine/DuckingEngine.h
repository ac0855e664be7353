#pragma once

#include "engine/BlockSettings.h"
#include "engine/BlockTaps.h"
#include "engine/BlockTiming.h"
#include "engine/CycleClock.h"
#include "engine/DuckCurve.h"
#include "engine/EngineTypes.h"
#include "engine/GainComputer.h"
#include "engine/KickCurveEngine.h"
#include "engine/ParameterReading.h"
#include "engine/ScopedFlushDenormals.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quill
{

namespace blockprocess
{

// Sync and Kick go through the block in chunks of this many samples, in passes over each chunk (see
// DuckingEngine::runSync).
constexpr int chunkSize = TapChunk::capacity;

// The block's channels as the sample loops read and write them.
struct BlockChannels
{
    float* mainLeft = nullptr;
    float* mainRight = nullptr;
    const float* keyLeft = nullptr;
    const float* keyRight = nullptr;

    // The key levels of samples start .. start + length - 1: the larger absolute key sample, a non-finite
    // sample counting as silence.
    void keyLevels(int start, int length, float* levels) const noexcept
    {
        vector::keyLevels(keyLeft != nullptr ? keyLeft + start : nullptr,
                          keyRight != nullptr ? keyRight + start : nullptr, length, levels);
    }
};

// What every sample does once its gain is known: the bypass blend, the meters, the audio and the taps. A
// plain value that the sample loops copy in and out, so that its running values stay in registers: the
// compiler cannot tell the audio writes apart from anything it reaches through a reference.
template <typename Taps> struct SampleOutput
{
    BlockChannels channels;
    Taps* taps = nullptr;
    TapChunk* chunk = nullptr; // the samples of the current chunk, when the taps take them
    float bypassMix = 1.0f;
    float bypassStep = 1.0f;
    float hitValue = 0.0f;
    bool bypassed = false;
    bool recording = false;
    bool levelsEnabled = false;

    float inputPeak = 0.0f;
    float outputPeak = 0.0f;
    float keyEnvelopeMax = 0.0f;
    float minGain = 1.0f;
    float appliedGain = 1.0f;
    float engineGain = 1.0f;
    int hits = 0;

    // Finishes the samples start .. start + length - 1 of the block, one chunk, given the engine's gains
    // (which become the applied ones): the bypass blend, the audio, the meters and the taps. kick: Kick mode
    // (hits count, the scope gets every sample, with the envelopes, hit flags and gate states given; no
    // gate states: the gate reads closed). fullMix: not bypassed with the mix at 1, where every step clamps
    // the mix back to exactly 1 and the gains stay as they are.
    template <bool kick, bool fullMix>
    void finishChunk(int start, int length, float* gains, const float* envelopes, const bool* hitFlags,
                     const bool* gateFlags) noexcept
    {
        engineGain = gains[length - 1];
        if constexpr (!fullMix)
        {
            float mix = bypassMix;
            for (int j = 0; j < length; ++j)
            {
                mix = clampValue(bypassed ? mix - bypassStep : mix + bypassStep, 0.0f, 1.0f);
                if (mix <= 0.0f)
                    gains[j] = 1.0f;
                else if (mix < 1.0f)
                    gains[j] = (gains[j] - 1.0f) * mix + 1.0f;
            }
            bypassMix = mix;
        }

        const bool toTaps = kick || recording;
        TapChunk& c = *chunk;
        float* const left = channels.mainLeft != nullptr ? channels.mainLeft + start : nullptr;
        float* const right = channels.mainRight != nullptr ? channels.mainRight + start : nullptr;
        vector::GainApplication meters{inputPeak, outputPeak, minGain};
        vector::applyGains(left, right, gains, length, meters, toTaps ? c.inL : nullptr, c.inR, c.outL,
                           c.outR);
        inputPeak = meters.inputPeak;
        outputPeak = meters.outputPeak;
        minGain = meters.minGain;
        appliedGain = gains[length - 1];

        if constexpr (kick)
        {
            keyEnvelopeMax = vector::maxValue(envelopes, length, keyEnvelopeMax);
            for (int j = 0; j < length; ++j)
                hits += hitFlags[j] ? 1 : 0;
        }

        // The taps take the chunk's samples in one go.
        if (toTaps)
        {
            const auto copyOrZero = [length](const float* from, float* to)
            {
                if (from != nullptr)
                    std::copy(from, from + length, to);
                else
                    std::fill(to, to + length, 0.0f);
            };
            copyOrZero(channels.keyLeft != nullptr ? channels.keyLeft + start : nullptr, c.keyL);
            copyOrZero(channels.keyRight != nullptr ? channels.keyRight + start : nullptr, c.keyR);
            std::copy(gains, gains + length, c.gain);
            if constexpr (kick)
            {
                std::copy(envelopes, envelopes + length, c.keyEnvelope);
                std::copy(hitFlags, hitFlags + length, c.hit);
                if (gateFlags != nullptr)
                    std::copy(gateFlags, gateFlags + length, c.gateOpen);
                else
                    std::fill(c.gateOpen, c.gateOpen + length, false);
            }
            c.length = length;
            taps->writeChunk(c);
        }
    }
};

} // namespace blockprocess

// The whole ducking engine as the processor owns it: both per-sample engines, the host clock, the bypass
// blend and the little state the block process keeps between blocks. processBlock runs on the audio
// thread; the getters are safe from any thread except where noted.
class DuckingEngine
{
public:
    DuckingEngine() noexcept = default;

    // Stores the host rate, validates the engine rates, recomputes the coefficients, then reset().
    void prepare(double hostSampleRate) noexcept;

    // Restarts detection, recovery and the bypass fade; forgets the previous block's clock position.
    // Parameters, coefficients and the position epoch are kept.
    void reset() noexcept;

    // Ducks the main channels in place and hands every sample to the taps (see BlockTaps.h). nowMs is the
    // caller's millisecond clock, stamped on the published cycle position.
    template <typename Taps>
    BlockResults processBlock(const AudioBlockView& audio, const RawParameters& params,
                              const HostPosition& host, bool bypassed, double nowMs, Taps& taps) noexcept;

    CyclePositionSnapshot getCyclePosition() const noexcept { return clock.getCyclePosition(); }
    float getHostBpm() const noexcept { return clock.getHostBpm(); }
    double getBeatsPerBar() const noexcept { return clock.getBeatsPerBar(); }
    std::pair<int, int> getTimeSignature() const noexcept { return clock.getTimeSignature(); }

    // Audio-thread state, for tests and for the processor's own audio-thread code.
    const GainComputer& getGainComputer() const noexcept { return gainComputer; }
    const KickCurveEngine& getKickCurveEngine() const noexcept { return kickCurveEngine; }
    const CycleClock& getClock() const noexcept { return clock; }
    float getBypassMix() const noexcept { return bypassMix; }
    bool isKickCurveActive() const noexcept { return kickCurveActive; }

private:
    // The sample loops of processBlock, one per engine, each compiled for a settled or a moving bypass mix.
    template <bool fullMix, typename Taps>
    blockprocess::SampleOutput<Taps> processSync(blockprocess::SampleOutput<Taps> out,
                                                 const BlockSettings& settings, const BlockTiming& timing,
                                                 int numSamples) noexcept;
    template <bool fullMix, typename Taps>
    blockprocess::SampleOutput<Taps> processFollow(blockprocess::SampleOutput<Taps> out,
                                                   int numSamples) noexcept;
    template <bool fullMix, typename Taps>
    blockprocess::SampleOutput<Taps> processCurve(blockprocess::SampleOutput<Taps> out,
                                                  const BlockSettings& settings, const RawParameters& params,
                                                  const BlockTiming& timing, int numSamples) noexcept;

    static BlockSettings makeBlockSettings(const RawParameters& params, const BlockTiming& timing) noexcept;
    void switchEngine(bool curveActive) noexcept;

    double hostSampleRate = 44100.0; // unchanged from the host: drives the clock and the bypass ramp
    GainComputer gainComputer;
    KickCurveEngine kickCurveEngine;
    CycleClock clock;
    float bypassMix = 1.0f; // 1 = the computed gain in full, 0 = unity
    bool bypassMixInitialised = false;
    bool kickCurveActive = false;
    bool lastBlockKick = false;
};

template <typename Taps>
BlockResults DuckingEngine::processBlock(const AudioBlockView& audio, const RawParameters& params,
                                         const HostPosition& host, bool bypassed, double nowMs,
                                         Taps& taps) noexcept
{
    BlockResults results;
    const int numSamples = audio.numSamples;
    if (numSamples <= 0)
        return results;

    const ScopedFlushDenormals noDenormals;

    const BlockTiming timing = deriveBlockTiming(host, hostSampleRate, params.division, params.syncOffset);
    clock.publishTransport(timing);

    const BlockSettings settings = makeBlockSettings(params, timing);
    const bool kickMode = settings.mode == modeKick;
    const bool curveActive = kickMode && isSwitchOn(params.kickBehavior);
    if (curveActive != kickCurveActive)
        switchEngine(curveActive);

    const double cyclePhaseAtStart =
        clock.publishPosition(timing, !kickMode, numSamples, hostSampleRate, nowMs);

    float* const mainLeft = (audio.main != nullptr && audio.numMainChannels > 0) ? audio.main[0] : nullptr;
    float* const mainRight = (mainLeft != nullptr && audio.numMainChannels > 1) ? audio.main[1] : nullptr;
    const float* const keyLeft = (audio.key != nullptr && audio.numKeyChannels > 0) ? audio.key[0] : nullptr;
    const float* const keyRight = (keyLeft != nullptr && audio.numKeyChannels > 1) ? audio.key[1] : nullptr;
    const bool hasMain = mainLeft != nullptr;
    const bool hasKey = keyLeft != nullptr;

    const double phasePerSample = timing.cycleLength > 0.0 ? timing.beatsPerSample / timing.cycleLength : 0.0;
    taps.beginWaveformBlock(cyclePhaseAtStart, phasePerSample, hasMain, hasKey);
    const bool recording = taps.waveformRecording();

    // The first block after a reset starts at its target instead of fading in.
    if (!bypassMixInitialised)
    {
        bypassMix = bypassed ? 0.0f : 1.0f;
        bypassMixInitialised = true;
    }

    if (lastBlockKick && !kickMode)
        taps.resetScopeHistory();
    if (bypassed || kickMode != lastBlockKick)
        taps.clearReductionHold();
    lastBlockKick = kickMode;

    gainComputer.updateCaches(settings.depth, settings.threshold, settings.recovery);

    blockprocess::SampleOutput<Taps> out;
    out.channels = {mainLeft, mainRight, keyLeft, keyRight};
    out.taps = &taps;
    out.bypassMix = bypassMix;
    out.bypassStep = static_cast<float>(1.0 / std::max(1.0, hostSampleRate * 0.002)); // 2 ms ramp
    out.hitValue = curveActive ? static_cast<float>(timing.curveSeconds) : 0.0f;
    out.bypassed = bypassed;
    out.recording = recording;
    out.levelsEnabled = taps.scopeLevelsEnabled();
    TapChunk chunk; // filled only for the taps that take it
    chunk.scope = kickMode;
    chunk.waveform = recording;
    chunk.levelsEnabled = out.levelsEnabled;
    chunk.hasInR = mainRight != nullptr;
    chunk.hasKeyL = keyLeft != nullptr;
    chunk.hasKeyR = keyRight != nullptr;
    chunk.hitValue = out.hitValue;
    out.chunk = &chunk;

    if (!bypassed && bypassMix >= 1.0f)
    {
        if (!kickMode)
            out = processSync<true>(out, settings, timing, numSamples);
        else if (!curveActive)
            out = processFollow<true>(out, numSamples);
        else
            out = processCurve<true>(out, settings, params, timing, numSamples);
    }
    else
    {
        if (!kickMode)
            out = processSync<false>(out, settings, timing, numSamples);
        else if (!curveActive)
            out = processFollow<false>(out, numSamples);
        else
            out = processCurve<false>(out, settings, params, timing, numSamples);
    }
    bypassMix = out.bypassMix;

    taps.endWaveformBlock();

    // At least 0.05 dB of reduction counts as ducking.
    constexpr float duckingGainLimit = 0.99426007f; // 10^(-0.0025)

    results.keyEnvelopeMax = out.keyEnvelopeMax;
    results.inputPeak = out.inputPeak;
    results.outputPeak = out.outputPeak;
    results.lastGain = out.appliedGain;
    results.minGain = out.minGain;
    results.hits = out.hits;
    results.kickMode = kickMode;
    results.keyBusActive = hasKey;
    results.followGateOpen = kickMode && !curveActive && gainComputer.isGateOpen();
    results.curvePlaying = curveActive && !bypassed && kickCurveEngine.isActive();
    results.duckingNow = kickMode && !bypassed && out.engineGain <= duckingGainLimit;
    results.hostBypassed = bypassed;
    results.bypassMix = bypassMix;
    taps.publishMeters(results);
    return results;
}

// Sync mode, in passes over each chunk of the block: the cut of every sample from the block's curve and the
// target gains, many samples at a time (the phase of every sample is known ahead), then the detector and the
// gain smoothing, which are chains from one sample to the next, then the audio, the meters and the taps.
// Splitting the step this way is exact: neither the detector nor the cut ever depends on the gain.
template <bool fullMix, typename Taps>
blockprocess::SampleOutput<Taps>
DuckingEngine::processSync(blockprocess::SampleOutput<Taps> out, const BlockSettings& settings,
                           const BlockTiming& timing, int numSamples) noexcept
{
    using blockprocess::chunkSize;
    GainComputer gc = gainComputer; // a local copy: the audio writes cannot alias it
    CurveEvaluator evaluator(settings.curve);
    const VectorCurve curve = evaluator.vectorCurve(); // prepared once for all the samples of the block
    const bool onGrid = GainComputer::gridUsable(timing.synced, timing.cycleLength);
    const bool slowerSmoothing = GainComputer::usesSlowerSmoothing(settings);

    alignas(64) float keyLevels[chunkSize];
    alignas(64) float gains[chunkSize]; // cuts, then target gains, then gains
    for (int chunkStart = 0; chunkStart < numSamples; chunkStart += chunkSize)
    {
        const int chunkLength = std::min(chunkSize, numSamples - chunkStart);
        if (onGrid)
            vector::syncCuts(curve, timing.blockStartPosition, timing.beatsPerSample, timing.cycleLength,
                             chunkStart, chunkLength, gains);
        else
            std::fill(gains, gains + chunkLength, 0.0f);
        gc.targetsFor(gains, chunkLength, gains);
        out.channels.keyLevels(chunkStart, chunkLength, keyLevels);

        // The detector runs in every mode; in Sync mode only the key meter reads it. It shares the pass with
        // the smoothing: both are chains from one sample to the next, and each fills the other's wait. With
        // no key (most Sync sessions) the detector rests, and a silent chunk leaves it as it is.
        if (gc.detectorAtRest() &&
            vector::maxValue(keyLevels, chunkLength, 0.0f) < keyDetection::silenceFloor)
        {
            gc.passSilence();
            for (int j = 0; j < chunkLength; ++j)
                gains[j] = gc.smoothTowards(gains[j], slowerSmoothing);
        }
        else
        {
            float keyEnvelopeMax = out.keyEnvelopeMax;
            for (int j = 0; j < chunkLength; ++j)
            {
                gc.advanceDetector(keyLevels[j]);
                keyEnvelopeMax = std::max(keyEnvelopeMax, gc.getEnvelope());
                gains[j] = gc.smoothTowards(gains[j], slowerSmoothing);
            }
            out.keyEnvelopeMax = keyEnvelopeMax;
        }
        out.template finishChunk<false, fullMix>(chunkStart, chunkLength, gains, nullptr, nullptr, nullptr);
    }
    gainComputer = gc;
    return out;
}

// Kick Follow: the detector and the Follow cut of a chunk, its target gains many at a time, the smoothing,
// then the audio, the meters and the taps. The smoothing of a chunk shares the pass with the detector of
// the next one: both are chains from one sample to the next, and each fills the other's wait.
template <bool fullMix, typename Taps>
blockprocess::SampleOutput<Taps> DuckingEngine::processFollow(blockprocess::SampleOutput<Taps> out,
                                                              int numSamples) noexcept
{
    using blockprocess::chunkSize;
    if (numSamples <= 0)
        return out;
    GainComputer gc = gainComputer; // a local copy: the audio writes cannot alias it

    alignas(64) float keyLevels[chunkSize];
    alignas(64) float gains[2][chunkSize]; // cuts, then target gains, then gains; this chunk's and the last
    alignas(64) float envelopes[2][chunkSize];
    bool hitFlags[2][chunkSize];
    bool gateFlags[2][chunkSize];
    int previousStart = 0;
    int previousLength = 0; // the chunk whose smoothing is still to come
    int slot = 0;
    for (int chunkStart = 0; chunkStart < numSamples; chunkStart += chunkSize)
    {
        const int chunkLength = std::min(chunkSize, numSamples - chunkStart);
        const int previous = 1 - slot;
        out.channels.keyLevels(chunkStart, chunkLength, keyLevels);
        for (int j = 0; j < std::max(chunkLength, previousLength); ++j)
        {
            if (j < chunkLength)
            {
                gc.advanceDetector(keyLevels[j]);
                gains[slot][j] = gc.followCut();
                envelopes[slot][j] = gc.getEnvelope();
                hitFlags[slot][j] = gc.wasHit();
                gateFlags[slot][j] = gc.isGateOpen();
            }
            if (j < previousLength)
                gains[previous][j] = gc.smoothTowards(gains[previous][j], false);
        }
        if (previousLength > 0)
            out.template finishChunk<true, fullMix>(previousStart, previousLength, gains[previous],
                                                    envelopes[previous], hitFlags[previous],
                                                    gateFlags[previous]);
        gc.targetsFor(gains[slot], chunkLength, gains[slot]);
        previousStart = chunkStart;
        previousLength = chunkLength;
        slot = previous;
    }
    const int last = 1 - slot;
    for (int j = 0; j < previousLength; ++j)
        gains[last][j] = gc.smoothTowards(gains[last][j], false);
    out.template finishChunk<true, fullMix>(previousStart, previousLength, gains[last], envelopes[last],
                                            hitFlags[last], gateFlags[last]);
    gainComputer = gc;
    return out;
}

// Kick Curve: the curve engine's detector for a chunk, with the phase of the playing curve at every sample;
// the cuts and target gains many at a time (a hit splits the chunk: before the block's first hit the curve
// of an earlier hit may still be playing); the smoothing, in the pass of the next chunk's detector as in
// Follow; then the audio, the meters and the taps.
//
// The GainComputer is left alone: while Curve is active nothing reads it, and leaving Curve restarts its
// detector with the curve engine's gain (switchEngine).
template <bool fullMix, typename Taps>
blockprocess::SampleOutput<Taps>
DuckingEngine::processCurve(blockprocess::SampleOutput<Taps> out, const BlockSettings& settings,
                            const RawParameters& params, const BlockTiming& timing, int numSamples) noexcept
{
    using blockprocess::chunkSize;
    if (numSamples <= 0)
        return out;
    KickCurveEngine kick = kickCurveEngine; // a local copy: the audio writes cannot alias its gain
    kick.updateThreshold(params.threshold); // the same for every sample of the block
    CurveEvaluator playingEvaluator = kick.getCurveEvaluator(); // a hit in this block replaces the engine's
    const VectorCurve playing = playingEvaluator.vectorCurve();
    CurveEvaluator blockEvaluator(settings.curve);
    const VectorCurve blockCurve = blockEvaluator.vectorCurve();
    bool hitInBlock = false;

    alignas(64) float keyLevels[chunkSize];
    alignas(64) double phases[chunkSize];
    alignas(64) float depths[chunkSize];
    alignas(64) float gains[2][chunkSize]; // cuts, then target gains, then gains; this chunk's and the last
    alignas(64) float envelopes[2][chunkSize];
    bool hitFlags[2][chunkSize];
    int previousStart = 0;
    int previousLength = 0; // the chunk whose smoothing is still to come
    int slot = 0;
    for (int chunkStart = 0; chunkStart < numSamples; chunkStart += chunkSize)
    {
        const int chunkLength = std::min(chunkSize, numSamples - chunkStart);
        const int previous = 1 - slot;
        out.channels.keyLevels(chunkStart, chunkLength, keyLevels);
        kick.advanceDetector(keyLevels, chunkLength, settings.curve, params.depth, timing.curveSeconds,
                             phases, depths, envelopes[slot], hitFlags[slot], gains[previous],
                             previousLength);
        if (previousLength > 0)
            out.template finishChunk<true, fullMix>(previousStart, previousLength, gains[previous],
                                                    envelopes[previous], hitFlags[previous], nullptr);

        float* const cuts = gains[slot];
        int split = 0;
        if (!hitInBlock)
        {
            while (split < chunkLength && !hitFlags[slot][split])
                ++split;
            vector::curveCuts(playing, phases, split, cuts);
            hitInBlock = split < chunkLength;
        }
        vector::curveCuts(blockCurve, phases + split, chunkLength - split, cuts + split);
        vector::kickTargets(cuts, depths, chunkLength, cuts);
        previousStart = chunkStart;
        previousLength = chunkLength;
        slot = previous;
    }
    const int last = 1 - slot;
    for (int j = 0; j < previousLength; ++j)
        gains[last][j] = kick.smoothTowards(gains[last][j]);
    out.template finishChunk<true, fullMix>(previousStart, previousLength, gains[last], envelopes[last],
                                            hitFlags[last], nullptr);
    kickCurveEngine = kick;
    return out;
}

} // namespace quill
