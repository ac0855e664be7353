#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quill::display
{

// What the captions of the header, the lower panel and the control panel depend on.
struct PanelLabelState
{
    bool kick = false;
    bool curve = false;   // Kick Curve behaviour
    bool custom = false;  // Custom shape
    bool pattern = false; // the multi-point pattern is on and applies (Sync or Kick Curve)
    bool frozen = false;  // the Kick scope is frozen
    bool inverted = false;
    int selectedPoint = 0;
    int pointCount = 10;
    double cycleSeconds = 0.0; // 0: no host tempo

    bool operator==(const PanelLabelState& o) const noexcept
    {
        return kick == o.kick && curve == o.curve && custom == o.custom && pattern == o.pattern &&
               frozen == o.frozen && inverted == o.inverted && selectedPoint == o.selectedPoint &&
               pointCount == o.pointCount && cycleSeconds == o.cycleSeconds;
    }
    bool operator!=(const PanelLabelState& o) const noexcept { return !(*this == o); }
};

// The product title right of the header's divider, in the lettering of the wordmark.
void paintProductTitle(juce::Graphics& g);
// The header's section heading, the Custom timing captions and the mode line.
void paintHeaderCaptions(juce::Graphics& g, const PanelLabelState& s);
// The lower panel's heading and captions (Sync shape and timing, Follow return).
void paintLowerPanelCaptions(juce::Graphics& g, const PanelLabelState& s);
// The control panel's column dividers and section labels.
void paintControlPanelLabels(juce::Graphics& g, const PanelLabelState& s);
// The Follow return diagram: the return over the Recovery time as a share of its range; u is the Recovery
// control's highlight (0..1).
void paintFollowDiagram(juce::Graphics& g, float recoveryMs, float maxRecoveryMs, float u);
// "350 ms", "1.50 s" or "No host tempo".
juce::String shortCycleText(double seconds);

} // namespace quill::display
