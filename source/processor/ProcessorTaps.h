#pragma once

#include "metering/MeterReadings.h"

namespace quill
{

// Where the block process hands its samples and results to the metering side. Waveform lanes and the
// kick scope attach here; meters are published after the last sample.
class ProcessorTaps
{
public:
    explicit ProcessorTaps(MeterReadings& m) noexcept : meters(m) {}

    void beginWaveformBlock(double, double, bool, bool) noexcept {}
    bool waveformRecording() const noexcept { return false; }
    void accumulateWaveformSample(float, float, bool, float, float, float, float, bool, bool) noexcept {}
    void endWaveformBlock() noexcept {}
    bool scopeLevelsEnabled() const noexcept { return false; }
    void writeScopeSample(float, float, bool, bool, float, bool, float, float, float, float, float,
                          float) noexcept
    {
    }
    void resetScopeHistory() noexcept {}
    void clearReductionHold() noexcept { meters.clearReductionHold(); }
    void publishMeters(const BlockResults& results) noexcept { meters.publish(results, numSamples); }

    int numSamples = 0;

private:
    MeterReadings& meters;
};

} // namespace quill
