#include "metering/MeteringHub.h"

namespace quill
{

void MeteringHub::prepare(double sampleRate) noexcept
{
    meterReadings.setHoldSamples(MeterReadings::holdSamplesFor(sampleRate));
    scope.setFrameThreshold(ScopeHistory::frameThresholdFor(sampleRate));
    reset();
}

void MeteringHub::reset() noexcept
{
    meterReadings.reset();
    lanes.resetWaveformCapture();
    scope.resetScopeHistory();
}

void MeteringHub::releaseResources() noexcept
{
    meterReadings.setHostBypassed(false);
    lanes.resetWaveformCapture();
}

} // namespace quill
