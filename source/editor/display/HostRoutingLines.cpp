#include "editor/display/HostRoutingLines.h"

#include "editor/display/KickStatus.h"

namespace quill::display
{

RoutingHost routingHostFor(juce::PluginHostType::HostType type, const juce::String& hostPath)
{
    using Juce = juce::PluginHostType;
    switch (type)
    {
    case Juce::FruityLoops:
        return RoutingHost::flStudio;
    case Juce::Ardour:
        return RoutingHost::ardour;
    case Juce::Reaper:
        return RoutingHost::reaper;
    case Juce::BitwigStudio:
        return RoutingHost::bitwig;
    case Juce::Renoise:
        return RoutingHost::renoise;
    case Juce::Tracktion3:
    case Juce::TracktionGeneric:
    case Juce::TracktionWaveform:
        return RoutingHost::waveform;
    default:
        break;
    }
    // The file name only: a home folder called "carla" or "reaper" must not name the host. Carla's plug-in
    // bridges are carla-bridge-*; REAPER's and Renoise's Linux executables are reaper and renoise. Either
    // separator ends a folder: a Windows host under Wine, or a path written the other platform's way.
    const auto fileName =
        hostPath.fromLastOccurrenceOf("/", false, false).fromLastOccurrenceOf("\\", false, false);
    if (fileName.containsIgnoreCase("carla"))
        return RoutingHost::carla;
    if (fileName.startsWithIgnoreCase("reaper"))
        return RoutingHost::reaper;
    if (fileName.startsWithIgnoreCase("renoise"))
        return RoutingHost::renoise;
    return RoutingHost::other;
}

RoutingHost routingHostFor(const juce::PluginHostType& host)
{
    if (juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_Standalone)
        return RoutingHost::standalone;
    return routingHostFor(host.type, juce::PluginHostType::getHostPath());
}

RoutingLines routingLinesFor(RoutingHost host)
{
    // Each host's steps as its own manual names them; hosts whose manual gives no step for a plug-in's
    // sidechain input get the general lines.
    switch (host)
    {
    case RoutingHost::flStudio:
        return {routingLine1, routingLine2};
    case RoutingHost::ardour:
        // Ardour 7.3 wires nothing by itself and sums a stereo source into the first sidechain port.
        return {
            "Ardour  /  PLINTH: right-click > Pin Connections...  /  press Sidechain, pick the Kick track",
            "Stereo kick: summed on input 3 (+6 dB)  /  inputs 3-4: add a sidechain port, wire it to 4"};
    case RoutingHost::reaper:
        return {"REAPER  /  PLINTH track: Route > Track channels: 4  /  Drag the Kick's Route button onto it",
                "Kick send: audio to channels 3/4  /  PLINTH In/Out pins: Kick Key (inputs 3-4) = ch 3-4"};
    case RoutingHost::carla:
        return {"Carla  /  Engine process mode: Patchbay (Rack mode takes stereo plug-ins only)",
                "Patchbay: connect the kick's audio outputs to PLINTH inputs 3-4 (Kick Key)"};
    case RoutingHost::standalone:
        return {
            "Standalone  /  Audio settings...: four device inputs, unmuted  /  the kick into inputs 3-4",
            "Device inputs 3-4 are the Kick Key (mono kick: input 3)  /  Inputs 1-2 carry the ducked track"};
    case RoutingHost::bitwig:
    case RoutingHost::renoise:
    case RoutingHost::waveform:
    case RoutingHost::other:
        break;
    }
    return {"Send the kick track to this plug-in's \"Kick Key\" input  /  Kick Key = plug-in inputs 3-4",
            "In the host's routing or pin view: kick > inputs 3-4  /  Inputs 1-2 carry the ducked track"};
}

} // namespace quill::display
