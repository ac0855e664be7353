#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quill::platform
{

// Called by the frame clock's watchdog when no vertical blank has come for a while. The framework's Windows
// window holds every repaint until the display's next vertical blank; where none comes (Wine, some remote
// and virtual sessions) the face would paint once and then freeze, so the window is handed this tick's
// repaints. Elsewhere repaints do not wait for a vertical blank and this does nothing.
void paintWithoutVerticalBlank(juce::Component& face);

} // namespace quill::platform
