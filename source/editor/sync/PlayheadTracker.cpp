#include "editor/sync/PlayheadTracker.h"

#include <algorithm>
#include <cmath>

namespace quill::sync
{
namespace
{
double fractionalPart(double x) noexcept
{
    return x - std::floor(x);
}
} // namespace

void PlayheadTracker::reset() noexcept
{
    shownPhase = -1.0;
    trailWidth = 0.0;
    lastEpoch = -1;
}

PlayheadTracker::Result PlayheadTracker::update(const CyclePositionSnapshot& s, double nowMs,
                                                double plotWidth) noexcept
{
    Result result;
    const double block = s.blockSeconds;
    const double tolerance = std::clamp(1.5 * block, 0.05, 0.2);
    const double age = std::max(0.0, (nowMs - s.timeMs) / 1000.0);
    const double cycle = s.cycleSeconds;
    const bool fresh = s.cyclePhase >= 0.0f && std::isfinite(block) && block > 0.0 && cycle > 0.0 &&
                       std::isfinite(cycle) &&
                       age <= std::max(block + std::min(block / 2.0, 0.025), tolerance);

    const double previous = shownPhase;
    const double previousTrail = trailWidth;
    double phase = -1.0;
    if (fresh)
    {
        result.epochChanged = previous >= 0.0 && s.epoch != lastEpoch;
        phase = fractionalPart(s.cyclePhase + age / cycle);

        // Ease the prediction in: the playhead advances at the cycle's rate and takes up any error within
        // about 70 ms, so it neither stalls between blocks nor jumps when a block arrives.
        const double since = (nowMs - lastPollMs) / 1000.0;
        if (previous >= 0.0 && s.epoch == lastEpoch && since > 0.0 && since < tolerance)
        {
            double lead = phase - fractionalPart(since / cycle + previous);
            lead -= std::round(lead);
            const double step = lead * std::min(since / 0.07, 1.0) + since / cycle;
            phase = fractionalPart(step + previous);
            trailWidth = std::clamp(trailWidth + step * plotWidth, 0.0, maxTrail);
        }
        else
        {
            trailWidth = 0.0;
        }
        lastEpoch = s.epoch;
    }
    else
    {
        trailWidth = 0.0;
    }
    lastPollMs = nowMs;
    shownPhase = phase;
    result.changed = phase != previous || trailWidth != previousTrail;
    return result;
}

} // namespace quill::sync
