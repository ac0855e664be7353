#pragma once

#include <juce_core/juce_core.h>

namespace quill::sync
{

// The caption over the offset flag: "Later  +12.5%  /  +62.5 ms", "Earlier  -25.0%  /  -2.000 s" or
// "On grid"; the time part only when the cycle length is known (cycleSeconds > 0).
juce::String offsetCaptionText(double offsetPercent, double cycleSeconds);

} // namespace quill::sync
