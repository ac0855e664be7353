#pragma once

#include "metering/MeterReadings.h"

#include <cstdint>
#include <utility>

namespace quill::display
{

// What one refresh tick reads of the processor's published meters and host figures: read once per tick
// and handed to every view, so that the views agree on one moment and nobody polls twice.
struct EditorPoll
{
    float keyLevel = 0.0f, inputPeak = 0.0f, outputPeak = 0.0f;
    float reductionDb = 0.0f, reductionPeakDb = 0.0f;
    bool keyBusActive = false, curvePlaying = false, followGateOpen = false, duckingNow = false;
    bool hostBypassed = false;
    std::int32_t hitCount = 0, blockCount = 0;
    float hostBpm = 0.0f;
    std::pair<int, int> signature{4, 4};

    static EditorPoll read(const MeterReadings& meters, float bpm, std::pair<int, int> timeSignature) noexcept
    {
        EditorPoll p;
        // The counters first: a block published after them shows up in the next tick, never half.
        p.blockCount = meters.getBlockCount();
        p.hitCount = meters.getHitCount();
        p.keyLevel = meters.getKeyLevel();
        p.inputPeak = meters.getInputPeak();
        p.outputPeak = meters.getOutputPeak();
        p.reductionDb = meters.getReductionDb();
        p.reductionPeakDb = meters.getReductionPeakDb();
        p.keyBusActive = meters.isKeyBusActive();
        p.curvePlaying = meters.isCurvePlaying();
        p.followGateOpen = meters.isFollowGateOpen();
        p.duckingNow = meters.isDuckingNow();
        p.hostBypassed = meters.isHostBypassed();
        p.hostBpm = bpm;
        p.signature = timeSignature;
        return p;
    }
};

} // namespace quill::display
