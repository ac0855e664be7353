#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>

namespace quill::display
{

// The fixed places of the editor's face, in design pixels of the 1120 x 776 canvas.
inline const juce::Rectangle<int> modePair{868, 22, 224, 38};
inline const juce::Rectangle<int> displayPanel{28, 112, 1064, 234};
inline const juce::Rectangle<int> displayArea{22, 79, 1076, 285};
// The plot's columns: the Sync curve, the Kick scope and the rows that line up under them.
inline constexpr int plotLeft = 92;
inline constexpr int plotWidth = 976;
inline const juce::Rectangle<int> plot{plotLeft, 166, plotWidth, 106};
inline const juce::Rectangle<int> readoutArea{945, 117, 124, 50};
// The readout's own component: its figures and bar, the bar two rows above the plot's frame (row 165).
inline const juce::Rectangle<int> readoutBounds{945, 117, 124, 48};
inline const juce::Rectangle<int> lowerPanel{28, 358, 1064, 120};
inline const juce::Rectangle<int> followDiagram{92, 398, 976, 56};
inline const juce::Rectangle<int> controlPanel{16, 492, 1088, 270};
// The control rows above the meter strip: the knobs and what is printed under them.
inline const juce::Rectangle<int> controlRows{16, 492, 1088, 178};
inline const juce::Rectangle<int> meterStrip{28, 674, 1064, 76};
inline const juce::Rectangle<int> statusRow{52, 731, 1016, 15};
inline const juce::Rectangle<int> infoRow{78, 326, 990, 20};
inline constexpr float maxShownCutDb = 36.0f;

// A cut in dB as a height in a plot: 0 dB at the top, 36 dB (and anything deeper) at the bottom. The Sync
// display and the Kick scope share it (the scope's plot is shorter while its waveform lane shows).
inline float cutToY(const juce::Rectangle<float>& plotArea, float cutDb) noexcept
{
    const float c = std::isfinite(cutDb) ? std::clamp(cutDb / maxShownCutDb, 0.0f, 1.0f) : 0.0f;
    return plotArea.getY() + c * plotArea.getHeight();
}

// The same in the Sync display's plot.
inline float cutToY(float cutDb) noexcept
{
    return cutToY(plot.toFloat(), cutDb);
}

// A phase of the ducking cycle (0..1) across the plot.
inline float phaseToX(double phase) noexcept
{
    return (float)plot.getX() + (float)phase * (float)plot.getWidth();
}

// A row of the face that spans the plot's columns, at its own height.
inline juce::Rectangle<float> plotRow(float y, float height) noexcept
{
    return {(float)plotLeft, y, (float)plotWidth, height};
}

// Where x lies across the plot's columns, 0 at the left edge to 1 at the right (clamped).
inline double plotFraction(float x) noexcept
{
    return std::clamp((double)(x - (float)plotLeft) / (double)plotWidth, 0.0, 1.0);
}

} // namespace quill::display
