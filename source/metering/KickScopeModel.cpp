/*
 * Moves the Kick scope between live and frozen. Each poll reads the history into the shown window
 * when a new frame exists and lets an armed capture examine it; once the capture is ready, the
 * poll itself calls freezeScope. Freezing and resuming read into the scratch window first and swap
 * it in only on success. While the snapshot is frozen, polls return at once, so the window stays
 * put until a resume or modeChanged.
 */
#include "metering/KickScopeModel.h"

#include "metering/ScopeHistory.h"

#include <utility>

namespace quill
{

KickScopeModel::KickScopeModel()
    : shown(std::make_unique<ScopeWindow>()), scratch(std::make_unique<ScopeWindow>())
{
}

KickScopeModel::Update KickScopeModel::pollScope(const ScopeHistory& history, const FreezeSettings& current,
                                                 int& spanMs, double nowMs) noexcept
{
    Update update;
    if (snapshot.isFrozen())
        return update;

    if (history.latestFrameSeq() != endSeq)
    {
        endSeq = history.readScopeFrames(*shown, 0, false);
        update.windowChanged = true;

        if (nextHit.isArmed())
        {
            const NextHitCapture::State before = nextHit.state();
            if (nextHit.examine(*shown, endSeq))
            {
                // A freeze can still fail here because it reads the history again. froze then
                // stays false, while windowChanged remains set for the live frames read above.
                const Update frozen = freezeScope(true, true, history, current, spanMs);
                update.captureChanged = true;
                update.froze = frozen.froze;
                update.spanChanged = frozen.spanChanged;
                return update;
            }
            update.captureChanged = nextHit.state() != before;
        }
    }

    // The indicator advances even when the window changed; the order of the operands matters, and
    // only the separate report is dropped.
    if (nextHit.advanceWaitIndicator(nowMs) && !update.windowChanged)
        update.waitIndicator = true;
    return update;
}

bool KickScopeModel::toggleNextHitCapture(const ScopeHistory& history, double nowMs) noexcept
{
    if (snapshot.isFrozen())
        return false;
    nextHit.toggle(history.latestFrameSeq(), nowMs);
    return true;
}

KickScopeModel::Update KickScopeModel::freezeScope(bool frozen, bool useCapturedHit,
                                                   const ScopeHistory& history, const FreezeSettings& current,
                                                   int& spanMs) noexcept
{
    Update update;
    const bool captured = useCapturedHit && nextHit.isArmed() && nextHit.isHitFound();
    const int after = captured ? nextHit.getFramesAfterHit() : NextHitCapture::minFramesAfterHit;
    const std::uint64_t hitSeq = nextHit.getHitSeq();

    scratch->clear();
    std::uint64_t end = 0;
    if (!captured)
    {
        end = history.readScopeFrames(*scratch, 0, false);
    }
    else
    {
        // With a hit at 500 and 30 frames after it, the window must end at 530, which puts the hit
        // 30 places before the last frame.
        end = history.readScopeFrames(*scratch, hitSeq + static_cast<std::uint64_t>(after), true);
        const ScopeFrameView& hitFrame = (*scratch)[ScopeWindow::numFrames - 1 - after];
        const ScopeFrameView& lastFrame = (*scratch)[ScopeWindow::numFrames - 1];
        if (!hitFrame.valid || !hitFrame.hit || !lastFrame.valid)
        {
            // The hit or the frames after it are gone: the capture is missed and the scope stays live.
            nextHit.markMissed();
            update.captureChanged = true;
            return update;
        }
    }

    // Both values must be read before finish, which ends the capture they describe.
    const bool partial = captured && nextHit.isPartial();
    const bool wasArmedOrMissed = nextHit.isArmed() || nextHit.isMissed();
    nextHit.finish();
    // Only the pointers trade places, so a reference obtained earlier from window() now refers to
    // the scratch window.
    std::swap(shown, scratch);
    endSeq = end;
    snapshot.apply(frozen, partial, *shown, endSeq, current, captured, hitSeq);

    update.windowChanged = true;
    update.captureChanged = wasArmedOrMissed;
    update.froze = frozen;
    // At a span of 500 ms the limit is 60 frames: a hit with 60 or more frames after it switches
    // the scope to the full span, one with 59 does not.
    if (captured && static_cast<double>(after) >= static_cast<double>(spanMs) * 120.0 / 1000.0)
    {
        update.spanChanged = spanMs != fullSpanMs;
        spanMs = fullSpanMs;
    }
    return update;
}

void KickScopeModel::modeChanged() noexcept
{
    shown->clear();
    endSeq = 0;
    nextHit.clear();
    snapshot.clear();
}

} // namespace quill
