#pragma once

#include "metering/LiveReductionHold.h"
#include "metering/PeakLane.h"

#include <cstdint>

namespace quill
{

class MeterReadings;

// The editor's meters, ticked by its refresh timer: three peak lanes (key, input, output) and the live
// reduction hold, fed from the published MeterReadings. Only the block counter tells whether audio is
// arriving: without new blocks the meters fall, and after 200 ms the reduction shows 0.
class MeterBallistics
{
public:
    static constexpr double flowingMs = 200.0;

    // What one tick read from the processor.
    struct Readings
    {
        std::int32_t blockCount = 0;
        float keyLevel = 0.0f;
        float inputPeak = 0.0f;
        float outputPeak = 0.0f;
        float reductionDb = 0.0f;
        float reductionPeakDb = 0.0f;
    };

    struct Repaint
    {
        bool keyMeter = false;
        bool inputMeter = false;
        bool outputMeter = false;
        bool reductionReadout = false;
    };

    static Readings read(const MeterReadings& meters) noexcept;

    Repaint tick(const Readings& readings, double nowMs) noexcept;

    const PeakLane& keyLane() const noexcept { return key; }
    const PeakLane& inputLane() const noexcept { return input; }
    const PeakLane& outputLane() const noexcept { return output; }
    const LiveReductionHold& reduction() const noexcept { return reductionHold; }
    bool isAudioFlowing(double nowMs) const noexcept
    {
        return haveBlock && nowMs - lastBlockTime <= flowingMs;
    }

private:
    PeakLane key, input, output;
    LiveReductionHold reductionHold;
    std::int32_t lastBlockCount = 0;
    bool haveBlock = false;
    double lastBlockTime = 0.0;
    double lastTickTime = 0.0;
    bool haveTicked = false;
};

} // namespace quill
