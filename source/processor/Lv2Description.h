#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace quill
{

// Corrects what the framework's LV2 generator (JUCE 7.0.5) writes into the bundle next to `library`:
// - each parameter gets the range type that says what it is (atom:Bool for a switch, atom:Int for a choice or
//   a count, atom:Float otherwise), so hosts show switches as toggles and steps as steps; a choice lists its
//   texts as scale points at its real values (the generator wrote them at normalised values, which are not
//   values of the property: "1/2" of Division at 0.667 instead of 2);
// - the audio inputs of the second input bus ("Kick Key") are marked lv2:isSideChain, and their group as the
//   main input's side chain, so hosts offer and wire them as a sidechain;
// - the manifest carries the version (hosts read it there before they load the plug-in's description), and
//   the maintainer loses the empty homepage and mailbox that resolved to the description file itself.
// Returns an error message, or an empty string when every file was rewritten. Any text the generator did not
// write as expected is an error: a half-corrected description is worse than the original.
// - the plug-in is an lv2:DynamicsPlugin, as the VST3 is "Fx|Dynamics";
// - the generator's one nameless preset (the VST3's single program, which does nothing) is replaced by the
// ten
//   factory presets under their names; choosing one sets what the editor's "Factory preset" box sets (the
//   state holds only lv2FactoryPresetKey with the preset's index, which the LV2 layer's restore applies).
juce::String rewriteLv2Description(const juce::File& library, juce::AudioProcessor& processor);

inline constexpr const char* lv2PluginClasses = "lv2:Plugin , lv2:DynamicsPlugin";
// The state property of a factory preset: its index, an atom:Int 0..9.
inline constexpr const char* lv2FactoryPresetKey = JucePlugin_LV2URI ":FactoryPreset";
// The ten presets in Turtle, and the URI of one.
juce::String describeLv2FactoryPresets();
juce::String lv2FactoryPresetUri(int index);

// The description of one parameter as a Turtle subject, "plug:<id>" through the closing " .\n".
juce::String describeLv2Parameter(const juce::RangedAudioParameter& parameter);

} // namespace quill
