// The hosted plug-in needs JUCE's message manager, as inside a host.
#include "HeadlessDisplay.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    conformance::prepareHeadlessDisplay();
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
