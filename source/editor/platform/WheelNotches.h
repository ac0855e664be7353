#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quill
{

// Wheel deltas in notches. One notch of a standard mouse wheel is 0.234375 of JUCE's wheel delta on
// Windows and macOS, but JUCE's X11 layer reports one click as 50/256: counted against 0.234375, a single
// click on Linux would move nothing and five clicks four steps. A click of a stepped wheel counts as one
// notch on every platform; smooth (trackpad) deltas keep their proportional meaning.
inline constexpr double standardWheelNotch = 0.234375;
#if JUCE_LINUX || JUCE_BSD
inline constexpr double platformWheelClick = 50.0 / 256.0;
#else
inline constexpr double platformWheelClick = standardWheelNotch;
#endif

inline double wheelNotches(double delta, const juce::MouseWheelDetails& wheel) noexcept
{
    return delta / (wheel.isSmooth ? standardWheelNotch : platformWheelClick);
}

} // namespace quill
