#include "metering/PeakLane.h"

#include <algorithm>
#include <cmath>

namespace quill
{

float PeakLane::toDisplayDb(float linearPeak) noexcept
{
    if (!(linearPeak > 0.0f) || !std::isfinite(linearPeak))
        return floorDb;
    return std::max(floorDb, 20.0f * std::log10(linearPeak));
}

PeakLane::Update PeakLane::update(float linearPeak, double nowMs, double dtSeconds, bool overCapable) noexcept
{
    // A clock that stepped backwards must not make the meter rise.
    const double dt = std::isfinite(dtSeconds) ? std::max(0.0, dtSeconds) : 0.0;
    const float g = toDisplayDb(linearPeak);
    const float oldLevel = level;
    const float oldHeld = held;
    const bool wasOver = isOver();

    level = std::max(static_cast<float>(level - 64.0 * dt), g);

    if (g > floorDb && held <= g)
    {
        held = g;
        holdUntil = nowMs + holdMs;
    }
    else if (nowMs > holdUntil)
    {
        const double release = 36.0 * std::min((nowMs - holdUntil) / 1000.0, dt);
        held = std::max(static_cast<float>(held - release), level);
    }

    Update result;
    result.levelChanged = level != oldLevel;
    result.overChanged = overCapable && wasOver != isOver();
    result.needsRepaint = result.overChanged || std::min(level, 0.0f) != std::min(oldLevel, 0.0f) ||
                          std::min(held, 0.0f) != std::min(oldHeld, 0.0f);
    return result;
}

} // namespace quill
