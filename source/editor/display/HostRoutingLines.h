#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace quill::display
{

// The hosts the Kick mode routing lines have their own wording for; every other host gets the general lines.
enum class RoutingHost
{
    flStudio,
    ardour,
    reaper,
    bitwig,
    renoise,
    waveform,
    carla,
    standalone, // PLINTH's own Standalone: the key comes from the audio device
    other
};

// The host from JUCE's guess and the host executable's path. JUCE knows no Carla, and on Linux it does not
// recognise REAPER or Renoise: those three are found by the executable's file name.
RoutingHost routingHostFor(juce::PluginHostType::HostType type, const juce::String& hostPath);
// The host this plug-in runs in (the Standalone when it was built as one).
RoutingHost routingHostFor(const juce::PluginHostType& host);

// The two lines under the Kick status that tell the producer how to feed a kick track into "Kick Key"
// (the plug-in's inputs 3-4). Each fits the 841 px wide line at the 11 px theme font.
struct RoutingLines
{
    juce::String first, second;
};

RoutingLines routingLinesFor(RoutingHost host);

} // namespace quill::display
