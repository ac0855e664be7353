#pragma once

#include "metering/ScopeWindow.h"

namespace quill::scope
{

// What a ruler measures over window entries lo..hi (lo <= hi, both 0..240). A frame covers the time up to
// its right edge, so the range's frames are lo+1..hi; hits count the valid frames lo..hi (the anchor frame's
// own hit included).
struct ScopeRangeStats
{
    int rangeFrames = 0;  // hi - lo
    int validFrames = 0;  // valid frames in lo+1..hi
    int hits = 0;         // valid hit frames in lo..hi
    int gateFrames = 0;   // valid frames with the gate open in lo+1..hi
    float peakCut = 0.0f; // the largest reductionDb among the valid frames in lo+1..hi, 0 when none
};

// Indices outside 0..239 are skipped; lo > hi is measured as hi..lo.
ScopeRangeStats measureScopeRange(const ScopeWindow& window, int lo, int hi) noexcept;

} // namespace quill::scope
