#pragma once

#include "engine/BlockSettings.h"
#include "engine/BlockTiming.h"
#include "engine/CycleClock.h"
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

    const float bypassStep = static_cast<float>(1.0 / std::max(1.0, hostSampleRate * 0.002)); // 2 ms ramp
    const bool levelsEnabled = taps.scopeLevelsEnabled();
    const float hitValue = curveActive ? static_cast<float>(timing.curveSeconds) : 0.0f;

    float inputPeak = 0.0f;
    float outputPeak = 0.0f;
    float keyEnvelopeMax = 0.0f;
    float minGain = 1.0f;
    float appliedGain = 1.0f;
    float engineGain = 1.0f;
    int hits = 0;

    for (int i = 0; i < numSamples; ++i)
    {
        const float inL = hasMain ? mainLeft[i] : 0.0f;
        const float inR = mainRight != nullptr ? mainRight[i] : inL;
        const float keyL = hasKey ? keyLeft[i] : 0.0f;
        const float keyR = keyRight != nullptr ? keyRight[i] : 0.0f;
        inputPeak = std::max(inputPeak, std::max(std::abs(inL), std::abs(inR)));

        const float absKeyL = std::isfinite(keyL) ? std::abs(keyL) : 0.0f;
        const float absKeyR = std::isfinite(keyR) ? std::abs(keyR) : 0.0f;
        const float keyLevel = std::max(absKeyL, absKeyR);

        const double position = static_cast<double>(i) * timing.beatsPerSample + timing.blockStartPosition;
        float gain = gainComputer.step(settings, timing.synced, position, keyLevel);
        if (curveActive)
            gain = kickCurveEngine.step(keyLevel, params.threshold, settings.curve, params.depth,
                                        timing.curveSeconds);
        engineGain = gain;

        bypassMix = clampValue(bypassed ? bypassMix - bypassStep : bypassMix + bypassStep, 0.0f, 1.0f);
        if (bypassMix <= 0.0f)
            gain = 1.0f;
        else if (bypassMix < 1.0f)
            gain = (gain - 1.0f) * bypassMix + 1.0f;

        const float keyEnvelope = curveActive ? kickCurveEngine.getEnvelope() : gainComputer.getEnvelope();
        keyEnvelopeMax = std::max(keyEnvelopeMax, keyEnvelope);

        const bool hitNow = curveActive ? kickCurveEngine.wasHit() : gainComputer.wasHit();
        if (kickMode && hitNow)
            ++hits;

        // At unity the samples are left untouched, bit for bit.
        float outL = inL;
        float outR = inR;
        if (gain != 1.0f)
        {
            if (hasMain)
            {
                outL = inL * gain;
                mainLeft[i] = outL;
            }
            outR = inR * gain;
            if (mainRight != nullptr)
                mainRight[i] = outR;
        }
        outputPeak = std::max(outputPeak, std::max(std::abs(outL), std::abs(outR)));

        if (kickMode)
        {
            const bool gateOpen = !curveActive && gainComputer.isGateOpen();
            taps.writeScopeSample(keyEnvelope, gain, hitNow, gateOpen, hitValue, levelsEnabled, inL, inR,
                                  keyL, keyR, outL, outR);
        }
        if (recording)
            taps.accumulateWaveformSample(inL, inR, mainRight != nullptr, outL, outR, keyL, keyR, hasKey,
                                          keyRight != nullptr);

        minGain = std::min(minGain, gain);
        appliedGain = gain;
    }

    taps.endWaveformBlock();

    // At least 0.05 dB of reduction counts as ducking.
    constexpr float duckingGainLimit = 0.99426007f; // 10^(-0.0025)

    results.keyEnvelopeMax = keyEnvelopeMax;
    results.inputPeak = inputPeak;
    results.outputPeak = outputPeak;
    results.lastGain = appliedGain;
    results.minGain = minGain;
    results.hits = hits;
    results.kickMode = kickMode;
    results.keyBusActive = hasKey;
    results.followGateOpen = kickMode && !curveActive && gainComputer.isGateOpen();
    results.curvePlaying = curveActive && !bypassed && kickCurveEngine.isActive();
    results.duckingNow = kickMode && !bypassed && engineGain <= duckingGainLimit;
    results.hostBypassed = bypassed;
    results.bypassMix = bypassMix;
    taps.publishMeters(results);
    return results;
}

} // namespace quill
