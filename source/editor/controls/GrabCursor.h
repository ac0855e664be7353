#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quill
{

// The cursor over things that can be grabbed and dragged. JUCE 7.0.5 builds its dragging-hand cursor on
// Linux by decoding an embedded GIF, and that decoder indexes before the start of its table (undefined
// behaviour, reported by UBSan on every editor that shows the cursor); the pointing hand is a system cursor
// everywhere and says the same thing.
inline juce::MouseCursor grabCursor()
{
    return juce::MouseCursor::PointingHandCursor;
}

} // namespace quill
