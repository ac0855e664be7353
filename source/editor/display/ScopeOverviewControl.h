#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quill
{

// The strip over a frozen Kick capture: where the view lies within the whole capture, and its hits.
class ScopeOverviewControl : public juce::Component
{
public:
    ScopeOverviewControl();
};

} // namespace quill
