#include "editor/platform/DisplayRefreshCap.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quill::display
{

void capDisplayRefreshRate(double maxHz)
{
#if JUCE_LINUX
    // The list is the framework's own (public) record of the screens; it is rebuilt from the window system
    // on a configuration change, which is why the cap is applied again rather than once.
    auto& displays = const_cast<juce::Displays&>(juce::Desktop::getInstance().getDisplays());
    for (auto& display : displays.displays)
    {
        const auto rate = display.verticalFrequencyHz.value_or(0.0);
        if (!(rate > 0.0) || rate > maxHz)
            display.verticalFrequencyHz = maxHz;
    }
#else
    juce::ignoreUnused(maxHz);
#endif
}

} // namespace quill::display
