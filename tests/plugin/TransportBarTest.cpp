// The Standalone's transport bar: the tempo box's steps and the quit key. (Following JACK is tested with a
// real server in JackFollowTest.cpp.)
#include "standalone/TransportBar.h"

#include <gtest/gtest.h>

namespace
{

using quill::StandaloneTransport;
using quill::TransportBar;

// Sets Shift up or down in JUCE's process-wide modifier state for one scope; the destructor puts
// the earlier state back, so no row's Shift leaks into later clicks.
struct ShiftHeld
{
    explicit ShiftHeld(bool held) : before(juce::ModifierKeys::currentModifiers)
    {
        // The false case strips Shift explicitly instead of leaving the state alone, so an
        // unshifted row stays unshifted whatever was held before; other modifiers are kept.
        juce::ModifierKeys::currentModifiers = held ? before.withFlags(juce::ModifierKeys::shiftModifier)
                                                    : before.withoutFlags(juce::ModifierKeys::shiftModifier);
    }
    ~ShiftHeld() { juce::ModifierKeys::currentModifiers = before; }
    juce::ModifierKeys before;
};

TEST(TransportBar, PlusAndMinusStepOneBpmAndATenthWithShift)
{
    StandaloneTransport transport;
    TransportBar bar(transport, nullptr);
    bar.setSize(900, TransportBar::height);
    auto& box = bar.getTempoBox();
    auto* plus = box.getButton(true);
    auto* minus = box.getButton(false);
    ASSERT_TRUE(plus != nullptr && minus != nullptr);

    // Rows share one transport, so each bpm is a running total and their order matters: from 120,
    // two plain clicks give 122, then Shift adds a tenth for 122.1.
    const struct
    {
        juce::Button* button;
        bool shift;
        double bpm;
    } clicks[] = {
        {plus, false, 121.0}, {plus, false, 122.0},  {plus, true, 122.1},
        {minus, true, 122.0}, {minus, false, 121.0}, {minus, true, 120.9},
    };
    for (const auto& c : clicks)
    {
        const ShiftHeld shift(c.shift);
        c.button->triggerClick();
        // triggerClick() only posts a message; the click happens in this loop, so the ShiftHeld
        // above must still be alive here.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        EXPECT_NEAR(transport.getBpm(), c.bpm, 1.0e-9)
            << (c.button == plus ? "+" : "-") << (c.shift ? " with Shift" : "");
    }
    // 80 clicks took 120 to 128 before; eight do now.
    transport.setBpm(120.0);
    // Brings the box to the 120 set directly on the transport; the last row had left 120.9.
    bar.refresh();
    for (int i = 0; i < 8; ++i)
    {
        plus->triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
    }
    EXPECT_NEAR(transport.getBpm(), 128.0, 1.0e-9);

    // The steps survive the box rebuilding its buttons (a change of look), and the range still holds.
    box.sendLookAndFeelChange();
    transport.setBpm(StandaloneTransport::maximumBpm - 0.5);
    bar.refresh();
    // Fetched afresh, since the rebuild may have deleted the button that plus points to. A whole
    // step from half a BPM below the maximum would overshoot, so it must stop at the limit.
    box.getButton(true)->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    EXPECT_DOUBLE_EQ(transport.getBpm(), StandaloneTransport::maximumBpm);
    // Typed tempi keep their tenth.
    box.setValue(97.3, juce::sendNotificationSync);
    // The synchronous notification reaches the transport before setValue() returns, so no dispatch
    // loop is needed.
    EXPECT_NEAR(transport.getBpm(), 97.3, 1.0e-9);
}

TEST(TransportBar, CtrlQIsTheQuitKey)
{
    using K = juce::ModifierKeys;
    const struct
    {
        int code;
        int mods;
        bool quits;
    } keys[] = {
        {'q', K::ctrlModifier, true},
        {'Q', K::ctrlModifier, true},
        {'q', 0, false},
        {'q', K::ctrlModifier | K::shiftModifier, false},
        {'q', K::altModifier, false},
        {'w', K::ctrlModifier, false},
    };
    // The text character is 0, so the decision rests on key code and modifiers alone; an extra
    // Shift is enough to refuse.
    for (const auto& k : keys)
        EXPECT_EQ(TransportBar::isQuitKey(juce::KeyPress(k.code, K(k.mods), 0)), k.quits)
            << (char)k.code << " " << k.mods;
}

} // namespace
