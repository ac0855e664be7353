#pragma once

#include <juce_core/juce_core.h>

namespace quill
{

// The user guide installed with the plug-in (the package puts it in /usr/share/doc/plinth, an install from
// source under its prefix); a file that does not exist when none is installed. Only these fixed places are
// looked at: nothing from outside chooses what is opened.
juce::File findInstalledUserGuide();

// The guide of the build this plug-in came from, for a plug-in run from a source build: the build folder's
// guide (with its pictures), else the source tree's text. Fixed at build time; a file that does not exist
// elsewhere.
juce::File findBuildUserGuide();

// The installed guide, else the build's: the one the About panel opens.
juce::File findUserGuide();

// Opens the guide with the desktop's handler for it; false when there is none to open.
bool openUserGuide();

} // namespace quill
