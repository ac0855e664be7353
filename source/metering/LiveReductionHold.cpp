/*
 * Turns reduction readings into a current value and a held peak that waits, then falls, and tells
 * the caller whether anything visible changed. Successive calls share the held peak and its
 * deadline, so nowMs must come from one steadily advancing clock.
 */
#include "metering/LiveReductionHold.h"

#include <algorithm>
#include <cmath>

namespace quill
{

bool LiveReductionHold::update(float reductionDb, float reductionPeakDb, bool newBlock, bool audioFlowing,
                               double nowMs, double dtSeconds) noexcept
{
    const double dt = std::isfinite(dtSeconds) ? std::max(0.0, dtSeconds) : 0.0;
    const auto usable = [](float v) { return std::isfinite(v) ? std::max(0.0f, v) : 0.0f; };

    const float o = audioFlowing ? usable(reductionDb) : 0.0f;
    const float t = newBlock ? std::max(usable(reductionPeakDb), o) : 0.0f;

    const float oldShown = shownReduction;
    const float oldHeld = heldReduction;
    const bool wasActive = heldActive;

    // An equal peak renews the hold; zero never does.
    if (t > 0.0f && t >= heldReduction)
    {
        heldReduction = t;
        heldUntil = nowMs + holdMs;
    }
    else if (nowMs > heldUntil)
    {
        // Only time past the deadline counts: 10 ms late with a 33 ms tick releases 0.36 dB, not
        // 1.19.
        const double release = 36.0 * std::min((nowMs - heldUntil) / 1000.0, dt);
        heldReduction = std::max(static_cast<float>(heldReduction - release), o);
    }

    heldActive = heldReduction >= visibleDb && nowMs <= heldUntil;
    shownReduction = o;

    const auto visibleChange = [](float before, float after)
    { return before != after && (before >= visibleDb || after >= visibleDb); };
    return visibleChange(oldShown, shownReduction) || visibleChange(oldHeld, heldReduction) ||
           wasActive != heldActive || (heldActive && oldHeld != heldReduction);
}

} // namespace quill
