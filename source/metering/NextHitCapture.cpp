#include "metering/NextHitCapture.h"

#include "metering/ScopeWindow.h"

#include <algorithm>
#include <cmath>

namespace quill
{

NextHitCapture::CaptureLength NextHitCapture::captureLengthFor(float hitValue) noexcept
{
    CaptureLength length;
    if (!(std::isfinite(hitValue) && hitValue > 0.0f))
        return length;
    const double d = static_cast<double>(hitValue) + 0.1;
    // The micro-second allowance keeps a target that is a whole number of frames from rounding up by one.
    const double frames = std::ceil((d - 1.0e-6) * 120.0);
    length.framesAfterHit = static_cast<int>(
        std::clamp(frames, static_cast<double>(minFramesAfterHit), static_cast<double>(maxFramesAfterHit)));
    length.partial = d > 1.800001;
    return length;
}

void NextHitCapture::toggle(std::uint64_t latestFrameSeq, double nowMs) noexcept
{
    missed = false;
    if (armed)
    {
        armed = false;
        return;
    }
    lastExaminedSeq = latestFrameSeq;
    armedAt = nowMs;
    hitFound = false;
    waitStep = 0;
    framesAfterHit = minFramesAfterHit;
    partial = false;
    armed = true;
}

bool NextHitCapture::examine(const ScopeWindow& window, std::uint64_t windowEnd) noexcept
{
    if (!armed || lastExaminedSeq >= windowEnd)
        return false;

    const std::uint64_t fresh = windowEnd - lastExaminedSeq;
    if (!hitFound)
    {
        if (fresh > static_cast<std::uint64_t>(ScopeWindow::numFrames))
        {
            armed = false;
            missed = true;
            lastExaminedSeq = windowEnd;
            return false;
        }
        for (int k = ScopeWindow::numFrames - static_cast<int>(fresh); k < ScopeWindow::numFrames; ++k)
        {
            const ScopeFrameView& frame = window[k];
            if (frame.valid && frame.hit)
            {
                hitSeq = windowEnd - static_cast<std::uint64_t>(ScopeWindow::numFrames - 1 - k);
                hitFound = true;
                const CaptureLength length = captureLengthFor(frame.hitValue);
                framesAfterHit = length.framesAfterHit;
                partial = length.partial;
                break;
            }
        }
    }
    lastExaminedSeq = windowEnd;
    return hitFound && windowEnd - hitSeq >= static_cast<std::uint64_t>(framesAfterHit);
}

bool NextHitCapture::advanceWaitIndicator(double nowMs) noexcept
{
    if (!armed || hitFound)
        return false;
    const double sinceArmed = nowMs - armedAt;
    const double elapsed = std::isfinite(sinceArmed) ? std::max(sinceArmed, 0.0) : 0.0;
    const int step = std::clamp(static_cast<int>(std::fmod(elapsed, waitCycleMs) / waitCycleMs * waitSteps),
                                0, waitSteps - 1);
    if (step == waitStep)
        return false;
    waitStep = step;
    return true;
}

void NextHitCapture::markMissed() noexcept
{
    armed = false;
    missed = true;
}

void NextHitCapture::finish() noexcept
{
    armed = false;
    missed = false;
}

void NextHitCapture::clear() noexcept
{
    *this = NextHitCapture{};
}

NextHitCapture::State NextHitCapture::state() const noexcept
{
    if (armed)
        return hitFound ? State::Capturing : State::Waiting;
    return missed ? State::Missed : State::Idle;
}

} // namespace quill
