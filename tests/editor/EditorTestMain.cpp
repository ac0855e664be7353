#include "HeadlessDisplay.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

// One JUCE GUI environment for the whole run: components need the message manager and the fonts.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Popup menus open real windows: a bare virtual display needs the window-manager atoms JUCE uses.
    conformance::prepareHeadlessDisplay();
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
