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
juce::String rewriteLv2Description(const juce::File& library, juce::AudioProcessor& processor);

// The description of one parameter as a Turtle subject, "plug:<id>" through the closing " .\n".
juce::String describeLv2Parameter(const juce::RangedAudioParameter& parameter);

} // namespace quill
