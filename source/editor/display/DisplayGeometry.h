#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>

namespace quill::display
{

// The fixed places of the editor's face, in design pixels of the 1120 x 776 canvas.
inline const juce::Rectangle<int> displayPanel{28, 112, 1064, 234};
inline const juce::Rectangle<int> displayArea{22, 79, 1076, 285};
inline const juce::Rectangle<int> plot{92, 166, 976, 106};
inline const juce::Rectangle<int> readoutArea{945, 117, 124, 50};
inline const juce::Rectangle<int> lowerPanel{28, 358, 1064, 120};
inline const juce::Rectangle<int> followDiagram{92, 398, 976, 56};
inline const juce::Rectangle<int> controlPanel{16, 492, 1088, 270};
inline const juce::Rectangle<int> meterStrip{28, 674, 1064, 76};
inline const juce::Rectangle<int> statusRow{52, 731, 1016, 15};
inline const juce::Rectangle<int> infoRow{78, 326, 990, 20};
inline constexpr float maxShownCutDb = 36.0f;

// A cut in dB as a height in the plot: 0 dB at the top, 36 dB (and anything deeper) at the bottom.
inline float cutToY(float cutDb) noexcept
{
    const float c = std::isfinite(cutDb) ? std::clamp(cutDb / maxShownCutDb, 0.0f, 1.0f) : 0.0f;
    return (float)plot.getY() + c * (float)plot.getHeight();
}

// A phase of the ducking cycle (0..1) across the plot.
inline float phaseToX(double phase) noexcept
{
    return (float)plot.getX() + (float)phase * (float)plot.getWidth();
}

} // namespace quill::display
