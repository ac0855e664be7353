#pragma once

#include "engine/CycleClock.h"
#include "engine/EngineTypes.h"
#include "metering/MeterReadings.h"
#include "metering/ScopeHistory.h"
#include "metering/WaveformLanes.h"

#include <cstdint>

namespace quill
{

class MeteringTaps;

// Everything the audio thread records for the editor: the meter readings, the Sync waveform lanes and the
// Kick scope history. The processor owns one hub for its whole life; the scope ring is allocated here, in
// the constructor, and never again.
//
// Threads: prepare, reset and releaseResources run while no block is processed; makeTaps and the taps run
// on the audio thread; the readers and the two editor switches run on the message thread at any time.
class MeteringHub
{
public:
    MeteringHub() = default;
    MeteringHub(const MeteringHub&) = delete;
    MeteringHub& operator=(const MeteringHub&) = delete;

    // Meter hold and scope frame length for the host rate, then reset().
    void prepare(double sampleRate) noexcept;

    // Meters to silence and hitCount to 0 (blockCount keeps counting), waveform capture and scope history
    // invalidated.
    void reset() noexcept;

    // The host stopped processing: no longer bypassed as far as the editor knows, and the lanes are emptied.
    void releaseResources() noexcept;

    // The taps for one block of numSamples samples. The cycle clock tells the waveform lanes when the host
    // jumped, so that they restart instead of mixing two timelines.
    MeteringTaps makeTaps(int numSamples, const CycleClock& clock) noexcept;

    // Editor readers and switches.
    const MeterReadings& meters() const noexcept { return meterReadings; }
    const WaveformLanes& waveformLanes() const noexcept { return lanes; }
    const ScopeHistory& scopeHistory() const noexcept { return scope; }

    void setWaveformMode(WaveformMode mode) noexcept { lanes.setWaveformMode(mode); }
    std::uint64_t waveformSeq() const noexcept { return lanes.waveformSeq(); }
    std::uint64_t readWaveforms(WaveformSnapshot& snapshot) const noexcept
    {
        return lanes.readWaveforms(snapshot);
    }

    void setLevelsEnabled(bool enabled) noexcept { scope.setLevelsEnabled(enabled); }
    std::uint64_t latestFrameSeq() const noexcept { return scope.latestFrameSeq(); }
    std::uint64_t readScopeFrames(ScopeWindow& window, std::uint64_t endSeq, bool endGiven) const noexcept
    {
        return scope.readScopeFrames(window, endSeq, endGiven);
    }

private:
    friend class MeteringTaps;

    MeterReadings meterReadings;
    WaveformLanes lanes;
    ScopeHistory scope;
};

// The block process's view of the hub (the Taps of DuckingEngine::processBlock). Made per block on the
// audio thread; every call is noexcept and allocation-free.
class MeteringTaps
{
public:
    MeteringTaps(MeteringHub& owner, int blockSamples, const CycleClock* cycleClock) noexcept
        : hub(owner), numSamples(blockSamples), clock(cycleClock)
    {
    }

    void beginWaveformBlock(double cyclePhaseAtStart, double phasePerSample, bool hasMain,
                            bool hasKey) noexcept
    {
        beginWaveformBlock(cyclePhaseAtStart, phasePerSample, hasMain, hasKey,
                           clock != nullptr ? clock->getPositionEpoch() : 0);
    }
    void beginWaveformBlock(double cyclePhaseAtStart, double phasePerSample, bool hasMain, bool hasKey,
                            int positionEpoch) noexcept
    {
        hub.lanes.beginWaveformBlock(cyclePhaseAtStart, phasePerSample, hasMain, hasKey, positionEpoch);
    }
    bool waveformRecording() const noexcept { return hub.lanes.isRecording(); }
    void endWaveformBlock() noexcept { hub.lanes.endWaveformBlock(); }

    bool scopeLevelsEnabled() const noexcept { return hub.scope.areLevelsEnabled(); }
    void writeChunk(const TapChunk& chunk) noexcept
    {
        if (chunk.scope)
            hub.scope.writeScopeChunk(chunk);
        if (chunk.waveform)
            hub.lanes.accumulateWaveformChunk(chunk);
    }
    void resetScopeHistory() noexcept { hub.scope.resetScopeHistory(); }

    void clearReductionHold() noexcept { hub.meterReadings.clearReductionHold(); }
    void publishMeters(const BlockResults& results) noexcept
    {
        hub.meterReadings.publish(results, numSamples);
    }

private:
    MeteringHub& hub;
    int numSamples;
    const CycleClock* clock;
};

inline MeteringTaps MeteringHub::makeTaps(int numSamples, const CycleClock& clock) noexcept
{
    return MeteringTaps(*this, numSamples, &clock);
}

} // namespace quill
