/*
 * Indexes the hits of a scope window when it freezes and later reports which live controls differ
 * from the settings kept then. apply rebuilds the hit list from scratch, so a position passed to
 * selectHit is valid only until the next apply or clear. compareWith judges levels and times
 * through isSameSetting and switches by plain equality.
 */
#include "metering/FreezeSnapshot.h"

#include "metering/ScopeWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quill
{

bool FreezeSnapshot::isSameSetting(float captured, float live) noexcept
{
    const float difference = std::abs(captured - live);
    const float scale = std::max(std::abs(captured), std::abs(live));
    // Near 12 the relative limit is about 1.4e-6: neighbouring floats match, values two steps
    // apart do not. A NaN fails both tests and counts as changed.
    return difference <= std::numeric_limits<float>::epsilon() * scale ||
           difference < std::numeric_limits<float>::min();
}

void FreezeSnapshot::apply(bool isFrozen, bool partial, const ScopeWindow& window, std::uint64_t windowEnd,
                           const FreezeSettings& current, bool haveCapturedHit,
                           std::uint64_t capturedHitSeq) noexcept
{
    frozen = isFrozen;
    partialCapture = isFrozen && haveCapturedHit && partial;
    viewEnd = ScopeWindow::numFrames;
    if (isFrozen)
        settings = current;

    selectedHit = noHit;
    hitCount = 0;
    validFrameCount = 0;
    if (!isFrozen)
        return;

    for (int index = 0; index < ScopeWindow::numFrames; ++index)
    {
        const ScopeFrameView& frame = window[index];
        if (!frame.valid)
            continue;
        ++validFrameCount;
        if (!frame.hit)
            continue;
        // The last frame has sequence windowEnd: if that is 1000, a hit at 990 lies ten frames
        // before the last. hitCount is not yet incremented here, so the selection is a position in
        // retainedHits, not a frame index.
        if (haveCapturedHit &&
            windowEnd - capturedHitSeq == static_cast<std::uint64_t>(ScopeWindow::numFrames - 1 - index))
            selectedHit = hitCount;
        retainedHits[static_cast<std::size_t>(hitCount++)] = index;
    }
}

void FreezeSnapshot::clear() noexcept
{
    *this = FreezeSnapshot{};
}

bool FreezeSnapshot::selectHit(int index) noexcept
{
    if (index != noHit && (index < 0 || index >= hitCount))
        return false;
    selectedHit = index;
    return true;
}

void FreezeSnapshot::setViewEnd(int end) noexcept
{
    viewEnd = std::clamp(end, 1, static_cast<int>(ScopeWindow::numFrames));
}

FreezeSettingChanges FreezeSnapshot::compareWith(const FreezeSettings& live) const noexcept
{
    FreezeSettingChanges changes;
    changes.depth = !isSameSetting(settings.depthDb, live.depthDb);
    changes.threshold = !isSameSetting(settings.thresholdDbfs, live.thresholdDbfs);
    changes.recovery = !isSameSetting(settings.recoveryMs, live.recoveryMs);
    changes.keyBus = settings.keyBusActive != live.keyBusActive;
    changes.bypass = settings.hostBypassed != live.hostBypassed;
    return changes;
}

} // namespace quill
