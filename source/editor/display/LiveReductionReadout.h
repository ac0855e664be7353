#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quill
{

// The live gain-reduction readout over the display; Content paints the figures, this component gives
// them to screen readers.
class LiveReductionReadout : public juce::Component
{
public:
    LiveReductionReadout();
};

} // namespace quill
