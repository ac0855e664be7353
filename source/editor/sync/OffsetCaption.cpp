#include "editor/sync/OffsetCaption.h"

#include <cmath>

namespace quill::sync
{

juce::String offsetCaptionText(double offsetPercent, double cycleSeconds)
{
    if (!std::isfinite(offsetPercent))
        offsetPercent = 0.0;
    juce::String text;
    if (std::abs(offsetPercent) < 0.05)
        text = "On grid";
    else
        text = juce::String(offsetPercent > 0.0 ? "Later  +" : "Earlier  ") + juce::String(offsetPercent, 1) +
               "%";
    if (cycleSeconds > 0.0 && std::isfinite(cycleSeconds))
    {
        const double ms = std::round(cycleSeconds * offsetPercent / 100.0 * 10000.0) / 10.0;
        text << "  /  " << (ms > 0.0 ? "+" : "")
             << (std::abs(ms) >= 1000.0 ? juce::String(ms / 1000.0, 3) + " s" : juce::String(ms, 1) + " ms");
    }
    return text;
}

} // namespace quill::sync
