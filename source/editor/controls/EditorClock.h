#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace quill
{

// Wall-clock milliseconds as the controls see them. The timed states (invalid entry, flash, wheel
// restart) read the time through this so that they can be driven by a fake clock.
using EditorClock = std::function<double()>;

inline EditorClock systemEditorClock()
{
    return [] { return juce::Time::getMillisecondCounterHiRes(); };
}

} // namespace quill
