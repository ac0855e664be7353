#include "EditorTestSupport.h"
#include "editor/controls/AnimatedButton.h"
#include "editor/controls/TimingLabel.h"
#include "editor/controls/WheelRemainder.h"
#include "editor/look/ThemeHelpers.h"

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
// The one rule by which every wheel-driven control (knobs, menus, the curve's handles and node, the scope's
// zoom and pan) tells a new gesture from the next event of the one going on; each row is one event after the
// one before it.
TEST(WheelGesture, EachEventContinuesOrRestartsTheGesture)
{
    const struct
    {
        const char* what;
        double notches;
        bool sameContext;
        double nowMs;
        double whole;    // the whole notches the event completes
        double fraction; // the fraction carried to the next event
    } events[]{
        {"a first half notch keeps its half", 0.5, true, 1000.0, 0.0, 0.5},
        {"the next within 250 ms adds to it", 0.75, true, 1100.0, 1.0, 0.25},
        {"exactly 250 ms later still continues", 0.25, true, 1350.0, 0.0, 0.5},
        {"more than 250 ms later starts anew", 0.25, true, 1600.5, 0.0, 0.25},
        {"something else moved starts anew", 0.5, false, 1610.0, 0.0, 0.5},
        {"the other direction drops the fraction", -0.25, true, 1620.0, 0.0, -0.25},
        {"a clock that went back starts anew", -0.5, true, 1500.0, 0.0, -0.5},
        {"whole notches pass straight through", -2.75, true, 1510.0, -3.0, -0.25},
    };
    WheelGesture gesture;
    EXPECT_FALSE(gesture.hasEvent());
    for (const auto& e : events)
    {
        SCOPED_TRACE(e.what);
        EXPECT_EQ(gesture.take(e.notches, e.sameContext, e.nowMs), e.whole);
        EXPECT_DOUBLE_EQ(gesture.fraction(), e.fraction);
        EXPECT_EQ(gesture.lastEventMs(), e.nowMs);
    }
    gesture.reset();
    EXPECT_FALSE(gesture.hasEvent());
    EXPECT_EQ(gesture.take(0.5, true, 1520.0), 0.0);
    EXPECT_EQ(gesture.fraction(), 0.5) << "after a reset nothing is carried over";
}

} // namespace quill
