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

    // The larger absolute key sample; a non-finite sample counts as silence.
    float keyLevel(int i) const noexcept
    {
        const float keyL = keyLeft != nullptr ? keyLeft[i] : 0.0f;
        const float keyR = keyRight != nullptr ? keyRight[i] : 0.0f;
        const float absKeyL = std::isfinite(keyL) ? std::abs(keyL) : 0.0f;
        const float absKeyR = std::isfinite(keyR) ? std::abs(keyR) : 0.0f;
        return std::max(absKeyL, absKeyR);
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

    // Sample i of the block, sample j of its chunk. kick: Kick mode (hits count, the scope gets every
    // sample). fullMix: not bypassed with the mix at 1, where every step clamps the mix back to exactly 1 and
    // the gain stays as it is.
    template <bool kick, bool fullMix>
    void write(int i, int j, float gain, float keyEnvelope, bool hitNow, bool gateOpen) noexcept
    {
        float* const mainLeft = channels.mainLeft;
        float* const mainRight = channels.mainRight;
        const float inL = mainLeft != nullptr ? mainLeft[i] : 0.0f;
        const float inR = mainRight != nullptr ? mainRight[i] : inL;
        inputPeak = std::max(inputPeak, std::max(std::abs(inL), std::abs(inR)));
        engineGain = gain;

        if constexpr (!fullMix)
        {
            bypassMix = clampValue(bypassed ? bypassMix - bypassStep : bypassMix + bypassStep, 0.0f, 1.0f);
            if (bypassMix <= 0.0f)
                gain = 1.0f;
            else if (bypassMix < 1.0f)
                gain = (gain - 1.0f) * bypassMix + 1.0f;
        }

        keyEnvelopeMax = std::max(keyEnvelopeMax, keyEnvelope);
        if (kick && hitNow)
            ++hits;

        // At unity the samples are left untouched, bit for bit.
        float outL = inL;
        float outR = inR;
        if (gain != 1.0f)
        {
            if (mainLeft != nullptr)
            {
                outL = inL * gain;
                mainLeft[i] = outL;
            }
            outR = inR * gain;
            if (mainRight != nullptr)
                mainRight[i] = outR;
        }
        outputPeak = std::max(outputPeak, std::max(std::abs(outL), std::abs(outR)));

        // The taps take the chunk's samples in one go, after its last sample.
        if (kick || recording)
        {
            TapChunk& c = *chunk;
            c.inL[j] = inL;
            c.inR[j] = inR;
            c.outL[j] = outL;
            c.outR[j] = outR;
            c.keyL[j] = channels.keyLeft != nullptr ? channels.keyLeft[i] : 0.0f;
            c.keyR[j] = channels.keyRight != nullptr ? channels.keyRight[i] : 0.0f;
            c.gain[j] = gain;
            if constexpr (kick)
            {
                c.keyEnvelope[j] = keyEnvelope;
                c.hit[j] = hitNow;
                c.gateOpen[j] = gateOpen;
            }
        }

        minGain = std::min(minGain, gain);
        appliedGain = gain;
    }

    // Hands the chunk's samples to the taps, if they take them.
    template <bool kick> void endChunk(int length) noexcept
    {
        if (kick || recording)
        {
            chunk->length = length;
            taps->writeChunk(*chunk);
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
    double getHostSampleRate() const noexcept { return hostSampleRate; }
    float getBypassMix() const noexcept { return bypassMix; }
    bool isKickCurveActive() const noexcept { return kickCurveActive; }

private:
    // The sample loops of processBlock, one per engine, each compiled for a settled or a moving bypass mix.
    // Sync and Curve evaluate curves, whose lerp uses a fused multiply-add: their loops (the run... bodies)
    // are also compiled for processors with FMA instructions, and process... picks one at run time.
    template <bool fullMix, typename Taps>
    blockprocess::SampleOutput<Taps> processSync(blockprocess::SampleOutput<Taps> out,
                                                 const BlockSettings& settings, const BlockTiming& timing,
                                                 int numSamples) noexcept;
    template <bool fullMix, typename Taps>
    QUILL_TARGET_FMA blockprocess::SampleOutput<Taps>
    processSyncFused(blockprocess::SampleOutput<Taps> out, const BlockSettings& settings,
                     const BlockTiming& timing, int numSamples) noexcept;
    template <bool fullMix, typename Taps>
    QUILL_ALWAYS_INLINE blockprocess::SampleOutput<Taps>
    runSync(blockprocess::SampleOutput<Taps> out, const BlockSettings& settings, const BlockTiming& timing,
            int numSamples) noexcept;
    template <bool fullMix, typename Taps>
    blockprocess::SampleOutput<Taps> processFollow(blockprocess::SampleOutput<Taps> out,
                                                   int numSamples) noexcept;
    template <bool fullMix, typename Taps>
    blockprocess::SampleOutput<Taps> processCurve(blockprocess::SampleOutput<Taps> out,
                                                  const BlockSettings& settings, const RawParameters& params,
                                                  const BlockTiming& timing, int numSamples) noexcept;
    template <bool fullMix, typename Taps>
    QUILL_TARGET_FMA blockprocess::SampleOutput<Taps>
    processCurveFused(blockprocess::SampleOutput<Taps> out, const BlockSettings& settings,
                      const RawParameters& params, const BlockTiming& timing, int numSamples) noexcept;
    template <bool fullMix, typename Taps>
    QUILL_ALWAYS_INLINE blockprocess::SampleOutput<Taps>
    runCurve(blockprocess::SampleOutput<Taps> out, const BlockSettings& settings, const RawParameters& params,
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
    bool fusedMultiplyAdd = cpuHasFusedMultiplyAdd();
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

// Sync mode, in passes over each chunk of the block: the cut of every sample from the block's curve, then the
// target gains (an exponential only where the cut changed), then the detector, the gain smoothing and the
// audio. Splitting the step this way is exact, since neither the detector nor the cut ever depends on the
// gain; it keeps the library calls of the second pass from forcing the whole per-sample state out of
// registers and back, and lets every pass keep just its own state in registers.
template <bool fullMix, typename Taps>
blockprocess::SampleOutput<Taps> DuckingEngine::runSync(blockprocess::SampleOutput<Taps> out,
                                                        const BlockSettings& settings,
                                                        const BlockTiming& timing, int numSamples) noexcept
{
    using blockprocess::chunkSize;
    GainComputer gc = gainComputer;       // a local copy: the audio writes cannot alias it
    CurveEvaluator curve(settings.curve); // prepared once for all the samples of the block
    const blockprocess::BlockChannels channels = out.channels;
    const bool onGrid = GainComputer::gridUsable(timing.synced, timing.cycleLength);
    const bool slowerSmoothing = GainComputer::usesSlowerSmoothing(settings);
    const double beatsPerSample = timing.beatsPerSample;
    const double blockStartPosition = timing.blockStartPosition;
    const double cycleLength = timing.cycleLength;

    float gains[chunkSize]; // cuts, then target gains
    for (int chunkStart = 0; chunkStart < numSamples; chunkStart += chunkSize)
    {
        const int chunkLength = std::min(chunkSize, numSamples - chunkStart);

        if (onGrid)
        {
            for (int j = 0; j < chunkLength; ++j)
            {
                const double position =
                    static_cast<double>(chunkStart + j) * beatsPerSample + blockStartPosition;
                gains[j] =
                    std::isfinite(position) ? curve.cutAt(fractionalPart(position / cycleLength)) : 0.0f;
            }
        }
        else
        {
            std::fill(gains, gains + chunkLength, 0.0f);
        }

        for (int j = 0; j < chunkLength; ++j)
            gains[j] = gc.targetFor(gains[j]);

        // The detector runs in every mode; in Sync mode only the key meter reads it. The audio goes in the
        // same pass: the detector and the smoothing are chains from one sample to the next, and the audio's
        // work fills the time they wait. Writing an envelope of 0 leaves the block's maximum as it is
        // (envelopes are never negative), so it is kept apart and stored at the end.
        float keyEnvelopeMax = out.keyEnvelopeMax;
        for (int j = 0; j < chunkLength; ++j)
        {
            gc.advanceDetector(channels.keyLevel(chunkStart + j));
            keyEnvelopeMax = std::max(keyEnvelopeMax, gc.getEnvelope());
            out.template write<false, fullMix>(chunkStart + j, j, gc.smoothTowards(gains[j], slowerSmoothing),
                                               0.0f, false, false);
        }
        out.keyEnvelopeMax = keyEnvelopeMax;
        out.template endChunk<false>(chunkLength);
    }
    gainComputer = gc;
    return out;
}

// Kick Follow: the detector, the Follow cut and the gain for a chunk, then the audio.
template <bool fullMix, typename Taps>
blockprocess::SampleOutput<Taps> DuckingEngine::processFollow(blockprocess::SampleOutput<Taps> out,
                                                              int numSamples) noexcept
{
    using blockprocess::chunkSize;
    GainComputer gc = gainComputer; // a local copy: the audio writes cannot alias it
    const blockprocess::BlockChannels channels = out.channels;

    float gains[chunkSize];
    float envelopes[chunkSize];
    bool hitFlags[chunkSize];
    bool gateFlags[chunkSize];
    for (int chunkStart = 0; chunkStart < numSamples; chunkStart += chunkSize)
    {
        const int chunkLength = std::min(chunkSize, numSamples - chunkStart);
        for (int j = 0; j < chunkLength; ++j)
        {
            gc.advanceDetector(channels.keyLevel(chunkStart + j));
            gains[j] = gc.applyCut(gc.followCut(), false);
            envelopes[j] = gc.getEnvelope();
            hitFlags[j] = gc.wasHit();
            gateFlags[j] = gc.isGateOpen();
        }
        for (int j = 0; j < chunkLength; ++j)
            out.template write<true, fullMix>(chunkStart + j, j, gains[j], envelopes[j], hitFlags[j],
                                              gateFlags[j]);
        out.template endChunk<true>(chunkLength);
    }
    gainComputer = gc;
    return out;
}

// Kick Curve, in passes like Sync: both detectors with the Follow cut and the curve's cut, then the target
// gains (the Follow one is still computed: its gain is carried over when the block switches back), then both
// gain smoothings together with the audio.
template <bool fullMix, typename Taps>
blockprocess::SampleOutput<Taps>
DuckingEngine::runCurve(blockprocess::SampleOutput<Taps> out, const BlockSettings& settings,
                        const RawParameters& params, const BlockTiming& timing, int numSamples) noexcept
{
    using blockprocess::chunkSize;
    GainComputer gc = gainComputer; // a local copy: the audio writes cannot alias it
    const blockprocess::BlockChannels channels = out.channels;
    KickCurveEngine kick = kickCurveEngine; // a local copy: the audio writes cannot alias its gain
    kick.updateThreshold(params.threshold); // the same for every sample of the block
    const float rawDepth = params.depth;
    const double curveSeconds = timing.curveSeconds;

    float keyLevels[chunkSize];
    float followTargets[chunkSize];
    float gains[chunkSize]; // the curve's cuts, then target gains, then gains
    float depths[chunkSize];
    float envelopes[chunkSize];
    bool hitFlags[chunkSize];
    for (int chunkStart = 0; chunkStart < numSamples; chunkStart += chunkSize)
    {
        const int chunkLength = std::min(chunkSize, numSamples - chunkStart);
        for (int j = 0; j < chunkLength; ++j)
        {
            const float keyLevel = channels.keyLevel(chunkStart + j);
            keyLevels[j] = keyLevel;
            gc.advanceDetector(keyLevel);
            followTargets[j] = gc.followCut();
        }
        kick.advance(keyLevels, chunkLength, settings.curve, rawDepth, curveSeconds, gains, depths, envelopes,
                     hitFlags);
        for (int j = 0; j < chunkLength; ++j)
            followTargets[j] = gc.targetFor(followTargets[j]);
        for (int j = 0; j < chunkLength; ++j)
            gains[j] = kick.targetFor(gains[j], depths[j]);
        // The smoothings are chains from one sample to the next; the audio's work fills the time they wait.
        for (int j = 0; j < chunkLength; ++j)
        {
            gc.smoothTowards(followTargets[j], false);
            out.template write<true, fullMix>(chunkStart + j, j, kick.smoothTowards(gains[j]), envelopes[j],
                                              hitFlags[j], false);
        }
        out.template endChunk<true>(chunkLength);
    }
    gainComputer = gc;
    kickCurveEngine = kick;
    return out;
}

template <bool fullMix, typename Taps>
blockprocess::SampleOutput<Taps>
DuckingEngine::processSync(blockprocess::SampleOutput<Taps> out, const BlockSettings& settings,
                           const BlockTiming& timing, int numSamples) noexcept
{
#if QUILL_FMA_DISPATCH
    if (fusedMultiplyAdd)
        return processSyncFused<fullMix>(out, settings, timing, numSamples);
#endif
    return runSync<fullMix>(out, settings, timing, numSamples);
}

template <bool fullMix, typename Taps>
QUILL_TARGET_FMA blockprocess::SampleOutput<Taps>
DuckingEngine::processSyncFused(blockprocess::SampleOutput<Taps> out, const BlockSettings& settings,
                                const BlockTiming& timing, int numSamples) noexcept
{
    return runSync<fullMix>(out, settings, timing, numSamples);
}

template <bool fullMix, typename Taps>
blockprocess::SampleOutput<Taps>
DuckingEngine::processCurve(blockprocess::SampleOutput<Taps> out, const BlockSettings& settings,
                            const RawParameters& params, const BlockTiming& timing, int numSamples) noexcept
{
#if QUILL_FMA_DISPATCH
    if (fusedMultiplyAdd)
        return processCurveFused<fullMix>(out, settings, params, timing, numSamples);
#endif
    return runCurve<fullMix>(out, settings, params, timing, numSamples);
}

template <bool fullMix, typename Taps>
QUILL_TARGET_FMA blockprocess::SampleOutput<Taps>
DuckingEngine::processCurveFused(blockprocess::SampleOutput<Taps> out, const BlockSettings& settings,
                                 const RawParameters& params, const BlockTiming& timing,
                                 int numSamples) noexcept
{
    return runCurve<fullMix>(out, settings, params, timing, numSamples);
}

} // namespace quill
