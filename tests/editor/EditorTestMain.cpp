#include "editor/platform/WindowManagerAtoms.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

// One JUCE GUI environment for the whole run: components need the message manager and the fonts.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juce;
    // Popup menus open real windows: on a bare virtual display they need the window-manager atoms, created on
    // the framework's own connection (a helper connection of its own could meet a display that had just
    // been reset by another test process leaving it, and the atoms would be gone).
    quill::ensureWindowManagerAtoms();
    return RUN_ALL_TESTS();
}
