#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace conformance
{

// A hosted plug-in's saved state with the plug-in's own XML changed by `edit`, ready for
// setStateInformation. JUCE's VST3 hosting keeps the plug-in's data base64-encoded in "IComponent",
// followed by the wrapper's private block, inside an XML element of its own; the controller's copy is
// dropped so that the component's state is the one restored. Empty when the state cannot be read.
juce::MemoryBlock editedHostedState(juce::AudioPluginInstance& plugin,
                                    const std::function<void(juce::XmlElement&)>& edit);

} // namespace conformance
