#pragma once

#include "editor/scope/ScopeRangeStats.h"
#include "metering/FreezeSnapshot.h"
#include "metering/ScopeWindow.h"

#include <juce_core/juce_core.h>

namespace quill::scope
{

// The ruler's endpoints as window indices, lo <= hi.
struct RulerRange
{
    int lo = 0;
    int hi = 0;
};

// The frozen scope as plain text for the clipboard: the header with the settings at freeze, the ruler's
// measurement when ruler is given, and one tab-separated row per valid frame of all 240. Empty when the
// snapshot is not frozen or holds no valid frame.
juce::String buildScopeReport(const ScopeWindow& window, const FreezeSnapshot& snapshot,
                              const RulerRange* ruler);

// The ruler summary line without its newline, for example
// "100.0 ms  /  1 hit  /  Gate open ~33.3 ms  /  Peak cut -6.2 dB".
juce::String rangeSummaryText(const ScopeRangeStats& stats);

} // namespace quill::scope
