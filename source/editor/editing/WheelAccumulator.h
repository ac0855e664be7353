#pragma once

#include "editor/controls/WheelNotches.h"
#include "editor/controls/WheelRemainder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace quill
{

// Turns wheel deltas into whole steps for one target at a time. Fractions carry over between events of one
// wheel gesture; the gesture restarts on a new target, a change of grid or modifiers, a pause of more than
// 250 ms, or a change of direction.
class WheelAccumulator
{
public:
    static constexpr double gestureMs = 250.0;
    static constexpr int maxSteps = 1000;

    struct Context
    {
        const void* target = nullptr;
        int snap = 0;
        bool shift = false;
        bool ctrl = false;
        bool operator==(const Context& o) const noexcept
        {
            return target == o.target && snap == o.snap && shift == o.shift && ctrl == o.ctrl;
        }
    };

    // Whole steps for one wheel event (positive up). position is where the pointer was, in the owner's
    // coordinates.
    int take(const Context& context, const juce::MouseWheelDetails& wheel, double nowMs,
             juce::Point<float> position)
    {
        double delta = wheel.isReversed ? -wheel.deltaY : wheel.deltaY;
        if (delta == 0.0 || !std::isfinite(delta) || !std::isfinite(nowMs))
            return 0;
        const double notches = wheelNotches(delta, wheel);
        const bool newGesture =
            !(context == last) || !hasEvent || nowMs - lastMs > gestureMs || nowMs < lastMs;
        last = context;
        lastMs = nowMs;
        lastPosition = position;
        hasEvent = true;
        const double whole = remainder.take(notches, newGesture);
        return (int)juce::jlimit(-(double)maxSteps, (double)maxSteps, whole);
    }

    // Whether a wheel gesture on target is still going on: its last event came less than 250 ms ago and the
    // pointer has moved less than 1 px since.
    bool continues(const void* target, double nowMs, juce::Point<float> position) const noexcept
    {
        return hasEvent && target != nullptr && last.target == target && nowMs - lastMs < gestureMs &&
               nowMs >= lastMs && position.getDistanceFrom(lastPosition) < 1.0f;
    }
    const void* lastTarget() const noexcept { return hasEvent ? last.target : nullptr; }

    void reset() noexcept
    {
        hasEvent = false;
        remainder.reset();
    }

private:
    Context last;
    double lastMs = 0.0;
    WheelRemainder remainder;
    juce::Point<float> lastPosition;
    bool hasEvent = false;
};

} // namespace quill
