#pragma once

#include <cmath>

namespace quill
{

// Whole steps out of wheel notches. A fraction left over from one event counts towards the next event of
// the same gesture, so slow smooth scrolling still moves; it is dropped when a new gesture starts or the
// wheel turns the other way, so a reversal never first undoes the fraction of the opposite direction.
class WheelRemainder
{
public:
    // The whole notches this event completes (positive up). newGesture drops any fraction kept so far.
    double take(double notches, bool newGesture) noexcept
    {
        if (newGesture || (remainder != 0.0 && (remainder > 0.0) != (notches > 0.0)))
            remainder = 0.0;
        remainder += notches;
        const double whole = std::trunc(remainder);
        remainder -= whole;
        return whole;
    }

    double fraction() const noexcept { return remainder; }
    void reset() noexcept { remainder = 0.0; }

private:
    double remainder = 0.0;
};

// One wheel gesture of a control: the whole notches of its events, with the fractions carried over while the
// gesture lasts. A gesture starts anew with the first event, with an event for something else (another
// target, other modifiers, another kind of wheel), after a pause of more than 250 ms or when the clock goes
// back; a change of direction drops the fraction too (WheelRemainder).
class WheelGesture
{
public:
    static constexpr double pauseMs = 250.0;

    static bool startsNew(bool hasLast, bool sameContext, double lastMs, double nowMs) noexcept
    {
        return !hasLast || !sameContext || nowMs - lastMs > pauseMs || nowMs < lastMs;
    }

    // The whole notches this event completes (positive up); sameContext: it moves what the last event moved.
    double take(double notches, bool sameContext, double nowMs) noexcept
    {
        const bool fresh = startsNew(hasLast, sameContext, lastMs, nowMs);
        hasLast = true;
        lastMs = nowMs;
        return remainder.take(notches, fresh);
    }

    bool hasEvent() const noexcept { return hasLast; }
    double lastEventMs() const noexcept { return lastMs; }
    double fraction() const noexcept { return remainder.fraction(); }
    void reset() noexcept
    {
        hasLast = false;
        remainder.reset();
    }

private:
    WheelRemainder remainder;
    double lastMs = 0.0;
    bool hasLast = false;
};

} // namespace quill
