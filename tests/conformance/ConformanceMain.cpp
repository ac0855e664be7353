// The hosted plug-in needs JUCE's message manager, as inside a host.
#include "editor/platform/WindowManagerAtoms.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juce;
    // This process is the host: its own windows need the window-manager atoms on a bare virtual display,
    // created on the framework's own connection so that they last as long as the process.
    quill::ensureWindowManagerAtoms();
    return RUN_ALL_TESTS();
}
