#include "metering/WaveformPoller.h"

#include "metering/WaveformLanes.h"
#include "metering/WaveformMode.h"

#include <algorithm>

namespace quill
{

WaveformPoller::WaveformPoller()
    : stored(std::make_unique<WaveformSnapshot>()), scratch(std::make_unique<WaveformSnapshot>())
{
}

bool WaveformPoller::clear() noexcept
{
    // The next poll reads afresh instead of waiting for the audio thread to write again.
    lastWaveformSeq = 0;
    if (!stored->hasValidPoint())
        return false;
    stored->clear();
    return true;
}

WaveformPoller::Repaint WaveformPoller::poll(const WaveformLanes& lanes, int choice, double cyclePhase,
                                             bool keyBusActive, double nowMs) noexcept
{
    Repaint repaint;
    const LaneStatus before = laneStatus;
    const auto clearStored = [this, &repaint]
    {
        if (clear())
            repaint.lane = repaint.curveArea = true;
    };

    bool keepPolling = true;
    if (cyclePhase < 0.0)
    {
        laneStatus = LaneStatus::NotPlaying;
        if (laneStatus != before)
            clearStored();
        keepPolling = false;
    }
    else if (waveformCapturesKey(choice) && !keyBusActive)
    {
        laneStatus = LaneStatus::KeyInactive;
        // With the key as the only lane there is nothing left to show; the other choices keep their program
        // lanes.
        if (choice == static_cast<int>(WaveformMode::kickKey))
        {
            if (laneStatus != before)
                clearStored();
            keepPolling = false;
        }
    }
    else
    {
        laneStatus = LaneStatus::Ready;
    }

    if (keepPolling && (!havePolled || nowMs - lastWaveformPoll >= pollIntervalMs))
    {
        havePolled = true;
        lastWaveformPoll = nowMs;
        const std::uint64_t seq = lanes.waveformSeq();
        if (seq != lastWaveformSeq)
        {
            // A torn read comes back as 0 and leaves the stored lanes as they were; the next poll tries
            // again.
            const std::uint64_t read = lanes.readWaveforms(*scratch);
            if (read != 0)
            {
                lastWaveformSeq = read;
                // Every lane the painter may draw is compared, not only the primary and the key: with
                // "Input + Output" a change of depth alters the output while the input repeats itself.
                if (scratch->lanes != stored->lanes)
                {
                    int first = WaveformSnapshot::numPoints, last = -1;
                    for (std::size_t lane = 0; lane < scratch->lanes.size(); ++lane)
                        for (int i = 0; i < WaveformSnapshot::numPoints; ++i)
                            if (scratch->lanes[lane][(std::size_t)i] != stored->lanes[lane][(std::size_t)i])
                            {
                                first = std::min(first, i);
                                last = std::max(last, i);
                            }
                    std::swap(stored, scratch);
                    repaint.lane = true;
                    if (!repaint.curveArea)
                    {
                        repaint.firstPoint = first;
                        repaint.lastPoint = last;
                    }
                }
            }
        }
    }

    repaint.legend = laneStatus != before;
    return repaint;
}

} // namespace quill
