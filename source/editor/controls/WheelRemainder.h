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

} // namespace quill
