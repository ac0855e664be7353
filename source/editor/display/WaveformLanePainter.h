#pragma once

#include "editor/face/DisplayGeometry.h"
#include "metering/WaveformSnapshot.h"

#include <juce_graphics/juce_graphics.h>

namespace quill::display
{

// The lane under the Sync plot.
inline const juce::Rectangle<int> waveformLane{plotLeft, 282, plotWidth, 40};

// The amplitude the lane's scale reaches for its largest peak m: quarter steps from 0.125, 1 for silence.
float waveformLaneScale(float largestPeak) noexcept;

// The scale the lane shows the chosen signals of `snapshot` at.
float waveformLaneScale(const WaveformSnapshot& snapshot, int choice) noexcept;

// The lane's columns that show points first..last of the snapshot, with room for the lines' width.
juce::Rectangle<int> waveformLaneColumns(int firstPoint, int lastPoint) noexcept;

// The real audio of the chosen signals (1 Program In, 2 Kick Key, 3 Kick + Output, 4 Output, 5 Input +
// Output, 6 Output + Key) over one cycle: a band of the peaks and a line through the means, on one shared
// scale. Only the points under the clip are drawn, so a repaint of the few columns that changed costs only
// those.
void paintWaveformLane(juce::Graphics& g, const WaveformSnapshot& snapshot, int choice);

} // namespace quill::display
