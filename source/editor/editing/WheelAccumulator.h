#pragma once

#include "editor/controls/WheelRemainder.h"
#include "editor/platform/WheelNotches.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace quill
{

// Turns wheel deltas into whole steps for one target at a time. Fractions carry over between events of one
// wheel gesture (WheelGesture); a new target or a change of grid or modifiers starts a new one.
class WheelAccumulator
{
public:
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
        const double whole = gesture.take(notches, context == last, nowMs);
        last = context;
        lastPosition = position;
        return (int)juce::jlimit(-(double)maxSteps, (double)maxSteps, whole);
    }

    // Whether a wheel gesture on target is still going on: its last event came less than 250 ms ago and the
    // pointer has moved less than 1 px since.
    bool continues(const void* target, double nowMs, juce::Point<float> position) const noexcept
    {
        const double lastMs = gesture.lastEventMs();
        return gesture.hasEvent() && target != nullptr && last.target == target &&
               nowMs - lastMs < WheelGesture::pauseMs && nowMs >= lastMs &&
               position.getDistanceFrom(lastPosition) < 1.0f;
    }
    const void* lastTarget() const noexcept { return gesture.hasEvent() ? last.target : nullptr; }

    void reset() noexcept { gesture.reset(); }

private:
    Context last;
    WheelGesture gesture;
    juce::Point<float> lastPosition;
};

} // namespace quill
