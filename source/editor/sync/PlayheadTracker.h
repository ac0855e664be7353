#pragma once

#include "engine/CyclePositionSnapshot.h"

namespace quill::sync
{

// Moves the Sync playhead between the host's blocks: the phase of the last published block is carried on
// by the time since it was published, and errors are eased out over about 70 ms instead of jumping.
class PlayheadTracker
{
public:
    struct Result
    {
        bool changed = false;      // the phase or the trail moved
        bool epochChanged = false; // the host position jumped while a playhead was shown
    };

    // One update at nowMs (message-thread clock) with the snapshot last read from the processor and the
    // plot width in pixels.
    Result update(const CyclePositionSnapshot& snapshot, double nowMs, double plotWidth) noexcept;

    double getPhase() const noexcept { return shownPhase; } // -1: no playhead
    double getTrailWidth() const noexcept { return trailWidth; }
    void reset() noexcept;

    static constexpr double maxTrail = 36.0;

private:
    double shownPhase = -1.0;
    double trailWidth = 0.0;
    double lastPollMs = 0.0;
    int lastEpoch = -1;
};

} // namespace quill::sync
