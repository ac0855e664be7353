#pragma once

#include "metering/FreezeSnapshot.h"
#include "metering/NextHitCapture.h"
#include "metering/ScopeWindow.h"

#include <cstdint>
#include <memory>

namespace quill
{

class ScopeHistory;

// The editor's side of the Kick scope: the window it shows (live or frozen) and the frame it ends at, the
// next-hit capture and the freeze snapshot, driven by the refresh tick and the scope's buttons. Message
// thread only; time comes in as an argument.
class KickScopeModel
{
public:
    // The span the scope switches to when a capture would not fit the one shown.
    static constexpr int fullSpanMs = 2000;

    struct Update
    {
        bool windowChanged = false;  // new frames, a freeze or a resume: repaint the scope
        bool captureChanged = false; // the capture's state or button changed
        bool waitIndicator = false;  // only the waiting indicator moved
        bool froze = false;          // a capture completed and froze the scope
        bool spanChanged = false;    // the span was switched to fullSpanMs
    };

    KickScopeModel();

    // Refresh tick in Kick mode. current holds the live control values (kept if the capture freezes);
    // spanMs is the scope's current span and may be switched to fullSpanMs by a freeze.
    Update pollScope(const ScopeHistory& history, const FreezeSettings& current, int& spanMs,
                     double nowMs) noexcept;

    // The "Next hit" button. Returns false when it is not available (the scope is frozen).
    bool toggleNextHitCapture(const ScopeHistory& history, double nowMs) noexcept;

    // Freezes (true) or resumes (false). With useCapturedHit, the window ends the capture's framesAfterHit
    // frames after its hit, and a hit that is no longer retained ends the capture as missed instead.
    Update freezeScope(bool frozen, bool useCapturedHit, const ScopeHistory& history,
                       const FreezeSettings& current, int& spanMs) noexcept;

    bool selectHit(int index) noexcept { return snapshot.selectHit(index); }

    // Sync/Kick change: live, idle, window cleared.
    void modeChanged() noexcept;

    const ScopeWindow& window() const noexcept { return *shown; }
    std::uint64_t windowEndSeq() const noexcept { return endSeq; }
    const NextHitCapture& capture() const noexcept { return nextHit; }
    const FreezeSnapshot& freezeSnapshot() const noexcept { return snapshot; }

private:
    std::unique_ptr<ScopeWindow> shown;
    std::unique_ptr<ScopeWindow> scratch;
    std::uint64_t endSeq = 0;
    NextHitCapture nextHit;
    FreezeSnapshot snapshot;
};

} // namespace quill
