#pragma once

#include <cstdint>

namespace quill
{

struct ScopeWindow;

// The Kick scope's "Next hit" capture: once armed, it watches the new frames of every live window for the
// first hit and asks for a freeze when enough frames have followed it to show the hit's whole duck.
class NextHitCapture
{
public:
    static constexpr int minFramesAfterHit = 48;  // 400 ms
    static constexpr int maxFramesAfterHit = 216; // 1.8 s, so the hit stays inside a 2 s window
    static constexpr int waitSteps = 18;
    static constexpr double waitCycleMs = 1500.0;

    enum class State
    {
        Idle,
        Waiting,
        Capturing,
        Missed,
    };

    struct CaptureLength
    {
        int framesAfterHit = minFramesAfterHit;
        bool partial = false;
    };

    // How long to keep recording after a hit whose target lasts hitValue seconds (0 or invalid in Follow):
    // the target plus 100 ms, at least 400 ms, at most 1.8 s, beyond which the capture is partial.
    static CaptureLength captureLengthFor(float hitValue) noexcept;

    // The "Next hit" button: arms, or cancels when already armed. Clears a previous miss either way.
    void toggle(std::uint64_t latestFrameSeq, double nowMs) noexcept;

    // After a new live window ending at windowEnd was read. Returns true when the capture is ready to freeze
    // with hitSeq(). Falling more than a window behind marks the capture missed.
    bool examine(const ScopeWindow& window, std::uint64_t windowEnd) noexcept;

    // Advances the waiting indicator; returns true when its step changed.
    bool advanceWaitIndicator(double nowMs) noexcept;

    // The freeze could not use the hit: it or the newest frame was no longer retained.
    void markMissed() noexcept;
    // The scope froze (by capture or by hand): back to idle.
    void finish() noexcept;
    // Sync/Kick change: idle, no miss.
    void clear() noexcept;

    State state() const noexcept;
    bool isArmed() const noexcept { return armed; }
    bool isMissed() const noexcept { return missed; }
    bool isHitFound() const noexcept { return hitFound; }
    std::uint64_t getHitSeq() const noexcept { return hitSeq; }
    std::uint64_t getLastExaminedSeq() const noexcept { return lastExaminedSeq; }
    int getFramesAfterHit() const noexcept { return framesAfterHit; }
    bool isPartial() const noexcept { return partial; }
    int getWaitStep() const noexcept { return waitStep; }

private:
    bool armed = false;
    bool missed = false;
    std::uint64_t lastExaminedSeq = 0;
    std::uint64_t hitSeq = 0;
    bool hitFound = false;
    double armedAt = 0.0;
    int waitStep = 0;
    int framesAfterHit = minFramesAfterHit;
    bool partial = false;
};

} // namespace quill
