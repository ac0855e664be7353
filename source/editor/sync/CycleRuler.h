#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace quill::sync
{

// One tick of the Sync display's cycle ruler: where it sits in the cycle and what, if anything, it says.
struct RulerTick
{
    double phase = 0.0;
    bool emphasised = false; // cycle ends and the main beats of a compound meter
    juce::String label;      // empty: no label
};

// The ticks inside one cycle (the two ends are always drawn and not listed). divisionIndex: 0 = 1/8,
// 1 = 1/4, 2 = 1/2, 3 = 1 Bar in the host's numerator / denominator.
std::vector<RulerTick> cycleRulerTicks(int divisionIndex, int numerator, int denominator);

} // namespace quill::sync
