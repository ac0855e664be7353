#pragma once

#include "editor/display/HostRoutingLines.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace quill
{

// The right-click menu of a control that edits one parameter: the host's own menu for that parameter
// (automation, MIDI learn...) when the host offers one, otherwise a few greyed lines that say where to
// find automation in a host without such a menu.
class HostMenu
{
public:
    enum class Shown
    {
        nothing,
        hostMenu,
        fallback
    };

    explicit HostMenu(juce::AudioProcessorEditor& owner);

    // Opens the menu for the parameter at a point in the control's coordinates. Point dials leave out the
    // line about automation clips (their parameter changes with the selected point).
    Shown show(juce::AudioProcessorParameter* parameter, juce::Component& control, juce::Point<int> position,
               bool pointDial = false);

    // The fallback: information only, nothing to choose. Its lines say where automation is in the host in
    // use (FL Studio, Ardour with the VST3 or the LV2, the Standalone, any other host).
    static juce::PopupMenu fallbackMenu(bool pointDial, display::RoutingHost host,
                                        juce::AudioProcessor::WrapperType format);

    // The parameter the last menu was opened for, and what was shown.
    const juce::AudioProcessorParameter* getLastParameter() const noexcept { return lastParameter; }
    Shown getLastShown() const noexcept { return lastShown; }

private:
    juce::AudioProcessorEditor& editor;
    const display::RoutingHost host; // the one this plug-in runs in, which the fallback speaks of
    const juce::AudioProcessorParameter* lastParameter = nullptr;
    Shown lastShown = Shown::nothing;
};

} // namespace quill
