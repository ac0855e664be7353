#include "EditorTestSupport.h"
#include "editor/ThemeHelpers.h"
#include "editor/controls/AnimatedButton.h"
#include "editor/controls/TimingLabel.h"

#include <gtest/gtest.h>

namespace quill
{
namespace
{
using testsupport::FakeClock;
using testsupport::makeMouseEvent;

TEST(ThemeHelpers, ApproachValue)
{
    EXPECT_EQ(approachValue(0.5f, 0.5f, 16.0f, 40.0f), 0.5f);
    EXPECT_NEAR(approachValue(0.0f, 1.0f, 40.0f, 40.0f), 1.0f - std::exp(-1.0f), 1e-6f);
    EXPECT_EQ(approachValue(0.99f, 1.0f, 16.0f, 40.0f), 1.0f) << "snaps within 0.012";
    EXPECT_EQ(approachValue(1.0f, 0.0f, 1000.0f, 40.0f), 0.0f);
    EXPECT_EQ(approachValue(1.0f, 0.0f, 0.0f, 40.0f), 1.0f) << "no time, no movement";
}

TEST(HistoryButton, PulseHoldsThenFadesSmoothly)
{
    HistoryButton button(HistoryButton::Kind::undo);
    button.setSize(100, 25);
    button.startPulse(1000.0);
    // (time, amount): full for 170 ms, then smoothstep over 430 ms.
    const std::pair<double, float> samples[] = {
        {1000.0, 1.0f},
        {1170.0, 1.0f},
        {1385.0, 0.5f},
        {1600.0, 0.0f},
    };
    for (const auto& [t, amount] : samples)
    {
        button.stepAnimation(t, 16.0);
        EXPECT_NEAR(button.getPulseAmount(), amount, 1e-5f) << t;
    }
    // Smooth start: 10 ms into the fade it has dropped far less than linearly.
    button.startPulse(0.0);
    button.stepAnimation(180.0, 16.0);
    EXPECT_GT(button.getPulseAmount(), 0.998f); // linear would be 0.977
}

TEST(AnimatedButton, HiddenButtonsLoseTheirGlow)
{
    AnimatedButton button("Freeze");
    button.hoverAmount = 0.8f;
    button.pressAmount = 0.4f;
    button.setVisible(false);
    button.stepAnimation(0.0, 16.0);
    EXPECT_EQ(button.hoverAmount, 0.0f);
    EXPECT_EQ(button.pressAmount, 0.0f);

    // Visible but not hovered: hover falls back to exactly 0 in finite time.
    button.setVisible(true);
    button.hoverAmount = 1.0f;
    for (int i = 0; i < 60; ++i)
        button.stepAnimation(i * 16.0, 16.0);
    EXPECT_EQ(button.hoverAmount, 0.0f);
}

TEST(SyncInvertButton, SpaceToggles)
{
    SyncInvertButton button;
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    EXPECT_EQ(button.getButtonText(), "Invert");
    EXPECT_EQ(button.getExplicitFocusOrder(), 11);
    EXPECT_TRUE(button.keyPressed(juce::KeyPress(juce::KeyPress::spaceKey)));
    juce::MessageManager::getInstance()->runDispatchLoopUntil(30); // JUCE delivers the click as a message
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button.getToggleState());
    button.setEnabled(false);
    EXPECT_FALSE(button.keyPressed(juce::KeyPress(juce::KeyPress::spaceKey)));
    juce::MessageManager::getInstance()->runDispatchLoopUntil(30);
    EXPECT_EQ(clicks, 1);
}

TEST(TimingLabel, InvalidStateMenuAndKeys)
{
    FakeClock clock;
    juce::Component parent;
    parent.setSize(200, 50);
    TimingLabel label;
    parent.addAndMakeVisible(label);
    label.setBounds(0, 0, 114, 24);
    label.configure(false);
    label.clock = clock.function();
    EXPECT_EQ(label.getTitle(), "Hold ends timing");
    EXPECT_EQ(label.getExplicitFocusOrder(), 9);

    clock.now = 500.0;
    label.setText("25.0%", juce::dontSendNotification);
    label.showInvalid("Enter %, ms, or s");
    EXPECT_EQ(label.getText(), "Enter %, ms, or s");
    label.expireInvalidState(1899.0);
    EXPECT_TRUE(label.isInvalid());
    label.expireInvalidState(1900.0);
    EXPECT_FALSE(label.isInvalid());

    juce::Point<int> menuAt{-1, -1};
    label.onHostMenu = [&](juce::Point<int> p) { menuAt = p; };
    const auto right = juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier);
    label.mouseDown(makeMouseEvent(label, {8.0f, 6.0f}, right, juce::Time(1000)));
    EXPECT_EQ(menuAt, juce::Point<int>(8, 6));

    EXPECT_TRUE(label.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_TRUE(label.isBeingEdited());
    menuAt = {-1, -1};
    label.mouseDown(makeMouseEvent(label, {8.0f, 6.0f}, right, juce::Time(2000)));
    EXPECT_EQ(menuAt, juce::Point<int>(-1, -1)) << "no menu while the text editor is open";
    label.hideEditor(true);
    EXPECT_FALSE(label.keyPressed(juce::KeyPress('a')));
}

} // namespace
} // namespace quill
