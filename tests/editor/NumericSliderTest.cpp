/*
 * Drives one slider with typed text, wheel, key and mouse events and checks the value, the invalid
 * state and the flash that follow. Time comes from a fake clock and from the events' own
 * timestamps, so timeouts and pauses are exact and nothing waits. Values are preset without
 * notification, which keeps the preparation apart from the input under test. Wheel input builds up
 * a remainder between events, so the order and the times of the calls within a test matter.
 */
#include "editor/controls/NumericSlider.h"
#include "EditorTestSupport.h"
#include "editor/Theme.h"
#include "editor/platform/WheelNotches.h"

#include <gtest/gtest.h>

namespace quill
{
namespace
{
// The wheel travel of one click differs between platforms; in terms of this constant the tests
// expect the same result on each.
constexpr float click = (float)platformWheelClick;
using testsupport::FakeClock;
using testsupport::makeMouseEvent;
using testsupport::wheel;

// A knob inside a parent that carries the editor's Theme, like in the editor.
struct SliderFixture : testing::Test
{
    // The Theme is set on the parent before the slider is added, so the slider finds it by
    // inheritance. The range of 0 to 36 in steps of 0.1 and the return value of 12 are what the
    // expected numbers below rest on.
    void SetUp() override
    {
        parent.setLookAndFeel(&theme);
        parent.setSize(300, 200);
        parent.addAndMakeVisible(slider);
        slider.setBounds(10, 10, 140, 170);
        slider.clock = clock.function();
        slider.setRange(0.0, 36.0, 0.1);
        slider.setDoubleClickReturnValue(true, 12.0);
        slider.configureAsKnob();
        slider.setEntryFormat(1, "dB", false);
        slider.setValue(12.0, juce::dontSendNotification);
    }
    // A component does not own its look and feel, so the parent lets go of it before the fixture
    // is destroyed.
    void TearDown() override { parent.setLookAndFeel(nullptr); }

    // Sends one wheel event at a given time. `smooth` marks trackpad scrolling. Without `eventMs`
    // the event carries the clock's time, so calls at different times are different events; giving
    // the same one twice imitates a repeated delivery.
    void wheelAt(float deltaY, double atMs, bool shift = false, bool smooth = false, juce::int64 eventMs = -1)
    {
        clock.now = atMs;
        const auto mods = shift ? juce::ModifierKeys::shiftModifier : 0;
        const auto time = juce::Time(eventMs >= 0 ? eventMs : (juce::int64)atMs);
        slider.mouseWheelMove(makeMouseEvent(slider, {70.0f, 70.0f}, juce::ModifierKeys(mods), time),
                              wheel(deltaY, smooth));
    }

    // Declared first so that it is destroyed last, after the components that use it.
    PlinthEditor::Theme theme;
    juce::Component parent;
    NumericSlider slider;
    FakeClock clock;
};

// The unit is optional and in either case, a comma works as decimal point, and numbers outside the
// range go to its nearer end: -6 becomes 0 and 99 becomes 36. 7.25 stays as typed, so reading text
// does not round to the 0.1 interval.
TEST_F(SliderFixture, TypedDepthEntries)
{
    const std::pair<const char*, double> accepted[] = {
        {"12", 12.0},  {"12 dB", 12.0}, {"12dB", 12.0},   {"12 DB", 12.0}, {"12,0", 12.0},
        {"+12", 12.0}, {"-6", 0.0},     {"-200 dB", 0.0}, {"99", 36.0},    {"7.25", 7.25},
    };
    for (const auto& [typed, value] : accepted)
    {
        // Differs from every expected result, so an entry that was ignored cannot pass for an
        // accepted one.
        slider.setValue(20.0, juce::dontSendNotification);
        EXPECT_DOUBLE_EQ(slider.getValueFromText(typed), value) << typed;
        EXPECT_FALSE(slider.isInvalid()) << typed;
    }
    // A unit that merely starts like the right one, no number, two signs, both kinds of decimal
    // mark, and no text: each gives back the current value, 20.
    for (const char* typed : {"12 dBFS", "abc", "+-3", "1,5.0", ""})
    {
        slider.setValue(20.0, juce::dontSendNotification);
        clock.now = 5000.0;
        EXPECT_DOUBLE_EQ(slider.getValueFromText(typed), 20.0) << typed;
        EXPECT_TRUE(slider.isInvalid()) << typed;
        // 5000 plus the 1400 ms for which the invalid state lasts.
        EXPECT_DOUBLE_EQ(slider.getInvalidUntilMs(), 6400.0);
        EXPECT_DOUBLE_EQ(slider.getValueFromText("12"), 12.0); // a valid entry ends the invalid state
        EXPECT_FALSE(slider.isInvalid());
    }
}

// "s" multiplies by 1000 before the range applies: 0.25 s is 250, while 5 s is 5000 and is held at
// 2000.
TEST_F(SliderFixture, TypedTimeEntries)
{
    slider.setRange(1.0, 2000.0, 1.0);
    slider.setEntryFormat(0, "ms", false);
    const std::pair<const char*, double> cases[] = {
        {"250", 250.0},   {"250 ms", 250.0}, {"0.25 s", 250.0},
        {"0.25s", 250.0}, {"1.5 s", 1500.0}, {"5 s", 2000.0},
    };
    for (const auto& [typed, value] : cases)
        EXPECT_DOUBLE_EQ(slider.getValueFromText(typed), value) << typed;
    EXPECT_EQ(slider.getTextFromValue(150.0), "150 ms");
}

// The last argument asks for a plus sign on positive values; zero gets none. "%" follows the
// number directly, other units after a space. -12 lies outside the range and is still written as
// it is, so formatting does not limit.
TEST_F(SliderFixture, EntryFormats)
{
    EXPECT_EQ(slider.getTextFromValue(-12.0), "-12.0 dB");
    slider.setRange(-50.0, 50.0, 0.1);
    slider.setEntryFormat(1, "%", true);
    EXPECT_EQ(slider.getTextFromValue(12.5), "+12.5%");
    EXPECT_EQ(slider.getTextFromValue(0.0), "0.0%");
    EXPECT_EQ(slider.getTextFromValue(-3.0), "-3.0%");
}

TEST_F(SliderFixture, RejectedValueBoxTextKeepsValueAndShowsInvalidFor1400ms)
{
    auto* box = slider.getValueBox();
    ASSERT_NE(box, nullptr) << "the Theme hands its value box to the slider";
    clock.now = 1000.0;
    // Synchronous notification runs the slider's reaction before setText() returns, so the results
    // can be checked at once.
    box->setText("abc", juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ(slider.getValue(), 12.0);
    EXPECT_EQ(box->getText(), "12.0 dB") << "the old text comes back";
    EXPECT_TRUE(slider.isInvalid());

    // Rejected at 1000, so the state ends at 2400: one millisecond earlier it still holds, and at
    // the limit itself it is over.
    slider.expireInvalidState(2399.0);
    EXPECT_TRUE(slider.isInvalid());
    slider.expireInvalidState(2400.0);
    EXPECT_FALSE(slider.isInvalid());

    // A new accepted text ends it at once.
    box->setText("abc", juce::sendNotificationSync);
    box->setText("20", juce::sendNotificationSync);
    EXPECT_FALSE(slider.isInvalid());
    EXPECT_DOUBLE_EQ(slider.getValue(), 20.0);
}

TEST_F(SliderFixture, WheelModel)
{
    // One click of the wheel (as this platform reports it) is one notch: 0.15 * 0.234375 of the travel
    // (from 12: to 13.265625, snapped to 13.3).
    // One standard notch moves 0.15 * 0.234375 of the travel (from 12: to 13.265625, snapped to 13.3).
    wheelAt(click, 1000.0);
    EXPECT_NEAR(slider.getValue(), 13.3, 1e-9);
    // The flash starts at full strength with the change.
    EXPECT_EQ(slider.getFlashAmount(), 1.0f);

    // The same event delivered twice moves once.
    slider.setValue(12.0, juce::dontSendNotification);
    wheelAt(click, 2000.0, false, false, 2000);
    // Recognised as a repeat by its timestamp; a second notch would have gone well past 13.3.
    wheelAt(click, 2000.0, false, false, 2000);
    EXPECT_NEAR(slider.getValue(), 13.3, 1e-9);

    // Trackpad fractions accumulate: 0.1 per event is 0.43 notch; the third event makes a whole notch.
    slider.setValue(12.0, juce::dontSendNotification);
    wheelAt(0.1f, 3000.0, false, true);
    wheelAt(0.1f, 3010.0, false, true);
    EXPECT_DOUBLE_EQ(slider.getValue(), 12.0);
    // 0.1 / 0.234375 is 0.427 notch, so two events make 0.853 and move nothing, and the third
    // makes 1.28. The whole notch is used and 0.28 stays pending, but the next block starts after
    // a pause long enough to drop it.
    wheelAt(0.1f, 3020.0, false, true);
    EXPECT_NEAR(slider.getValue(), 13.3, 1e-9);

    // More than 250 ms of silence drops the pending fraction.
    slider.setValue(12.0, juce::dontSendNotification);
    wheelAt(0.1f, 4000.0, false, true);
    wheelAt(0.1f, 4100.0, false, true);
    // 251 ms after the event before. Had the 0.853 been kept, this event would have completed a
    // notch; instead only its own 0.427 remains.
    wheelAt(0.1f, 4351.0, false, true);
    EXPECT_DOUBLE_EQ(slider.getValue(), 12.0);
    EXPECT_NEAR(slider.getWheelRemainder(), 0.1 / 0.234375, 1e-6);

    // A change of direction drops it too.
    slider.setValue(12.0, juce::dontSendNotification);
    wheelAt(0.1f, 5000.0, false, true);
    wheelAt(0.1f, 5010.0, false, true);
    // Keeping the old remainder would give 0.853 - 0.427 = +0.427, so the negative sign below
    // shows that counting began anew.
    wheelAt(-0.1f, 5020.0, false, true);
    EXPECT_DOUBLE_EQ(slider.getValue(), 12.0);
    EXPECT_NEAR(slider.getWheelRemainder(), -0.1 / 0.234375, 1e-6);

    // Shift: whole notches become single intervals.
    slider.setValue(12.0, juce::dontSendNotification);
    wheelAt(click, 6000.0, true);
    EXPECT_NEAR(slider.getValue(), 12.1, 1e-9);
    // Two notches in one event are two intervals: 12.1 goes to 11.9.
    wheelAt(-2.0f * click, 6010.0, true);
    EXPECT_NEAR(slider.getValue(), 11.9, 1e-9);

    // A fine trackpad scroll moves by whole intervals only.
    slider.setValue(12.0, juce::dontSendNotification);
    wheelAt(0.1f, 7000.0, true, true);
    wheelAt(0.1f, 7010.0, true, true);
    EXPECT_DOUBLE_EQ(slider.getValue(), 12.0);
    // The same sum as without Shift, 1.28 notches, but the whole notch is now worth one interval
    // of 0.1 and not a share of the travel.
    wheelAt(0.1f, 7020.0, true, true);
    EXPECT_NEAR(slider.getValue(), 12.1, 1e-9);
}

// A notch is worth 10 * 0.15 * 0.234375 = 0.35 here, which would round back to the old value with
// an interval of 1. The least move of one interval keeps the wheel from seeming dead on coarse
// ranges.
TEST_F(SliderFixture, WheelMovesAtLeastOneInterval)
{
    slider.setRange(0.0, 10.0, 1.0);
    slider.setValue(5.0, juce::dontSendNotification);
    wheelAt(click, 1000.0); // 0.35 of a step by proportion
    EXPECT_DOUBLE_EQ(slider.getValue(), 6.0);
    wheelAt(-click, 2000.0);
    EXPECT_DOUBLE_EQ(slider.getValue(), 5.0);
    slider.setValue(10.0, juce::dontSendNotification);
    // At the upper end that least move must not push the value out of the range.
    wheelAt(click, 3000.0, false, true);
    EXPECT_DOUBLE_EQ(slider.getValue(), 10.0);
}

// Arrows move by one interval of 0.1, with Shift by 1.0, and Home goes to the double-click value
// of 12. Near an end the step is cut short: 35.5 + 1 gives 36.
TEST_F(SliderFixture, Keys)
{
    using K = juce::KeyPress;
    const auto shift = juce::ModifierKeys(juce::ModifierKeys::shiftModifier);
    struct Case
    {
        double start;
        K key;
        double expected;
    };
    const Case cases[] = {
        {20.0, K(K::homeKey), 12.0},
        {20.0, K(K::upKey), 20.1},
        {20.0, K(K::leftKey), 19.9},
        {20.0, K(K::upKey, shift, 0), 21.0},
        {20.0, K(K::leftKey, shift, 0), 19.0},
        {20.0, K(K::downKey, shift, 0), 19.0},
        {35.5, K(K::rightKey, shift, 0), 36.0},
        {36.0, K(K::upKey, shift, 0), 36.0},
        {0.5, K(K::downKey, shift, 0), 0.0},
    };
    for (const auto& c : cases)
    {
        slider.setValue(c.start, juce::dontSendNotification);
        // The key counts as used even where the value cannot move, as at 36.
        EXPECT_TRUE(slider.keyPressed(c.key)) << c.key.getTextDescription();
        EXPECT_NEAR(slider.getValue(), c.expected, 1e-9) << c.key.getTextDescription();
    }
    slider.setValue(20.0, juce::dontSendNotification);
    slider.keyPressed(K(K::upKey));
    EXPECT_EQ(slider.getFlashAmount(), 1.0f) << "a keyboard change flashes the value";

    // Return and Space open typed entry.
    EXPECT_TRUE(slider.keyPressed(K(K::returnKey)));
    EXPECT_TRUE(slider.getValueBox()->isBeingEdited());
    // Discards the open text editor, so no entry is left pending when the slider goes away.
    slider.getValueBox()->hideEditor(true);
}

// As an offset slider it returns to 0, no longer to the 12 of SetUp, and reports Home as unused so
// that the parent receives it.
TEST_F(SliderFixture, HomeIsLeftToTheParentWhenTheSliderDoesNotReset)
{
    slider.configureAsOffset();
    slider.setRange(-50.0, 50.0, 0.1);
    slider.setValue(20.0, juce::dontSendNotification);
    EXPECT_FALSE(slider.keyPressed(juce::KeyPress(juce::KeyPress::homeKey)));
    EXPECT_DOUBLE_EQ(slider.getValue(), 20.0);
    EXPECT_DOUBLE_EQ(slider.getDoubleClickReturnValue(), 0.0);
}

// Using the key without acting on it does two things: the value under the pointer does not jump,
// and the parent does not act on Home in mid-drag.
TEST_F(SliderFixture, HomeDuringADragIsSwallowed)
{
    slider.setValue(20.0, juce::dontSendNotification);
    const auto centre = slider.getActiveArea().getCentre().toFloat();
    slider.mouseDown(makeMouseEvent(
        slider, centre, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), juce::Time(1000)));
    // JUCE gives a negative number when no thumb is held; without a real drag the key press below
    // would just reset the value.
    ASSERT_GE(slider.getThumbBeingDragged(), 0);
    EXPECT_TRUE(slider.keyPressed(juce::KeyPress(juce::KeyPress::homeKey)));
    EXPECT_DOUBLE_EQ(slider.getValue(), 20.0);
    slider.mouseUp(makeMouseEvent(slider, centre, juce::ModifierKeys(), juce::Time(1100)));
}

TEST_F(SliderFixture, RightButtonOpensTheHostMenuOnly)
{
    // No click below gives this position, so finding it unchanged means that the callback did not
    // run.
    juce::Point<int> menuAt{-1, -1};
    slider.onHostMenu = [&](juce::Point<int> p) { menuAt = p; };
    slider.setValue(20.0, juce::dontSendNotification);
    const auto rightButton = juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier);

    slider.mouseDown(makeMouseEvent(slider, {70.0f, 60.0f}, rightButton, juce::Time(1000)));
    EXPECT_EQ(menuAt, juce::Point<int>(70, 60));
    EXPECT_LT(slider.getThumbBeingDragged(), 0);
    EXPECT_DOUBLE_EQ(slider.getValue(), 20.0);

    // On the value box too, with the position in the slider's coordinates.
    auto* box = slider.getValueBox();
    ASSERT_NE(box, nullptr);
    // The event is relative to the box, so the slider has to add the box's position before it
    // reports the place. The press must not open the box for typing either.
    slider.getValueBoxWheel().mouseDown(makeMouseEvent(*box, {5.0f, 5.0f}, rightButton, juce::Time(2000)));
    EXPECT_EQ(menuAt, box->getPosition() + juce::Point<int>(5, 5));
    EXPECT_FALSE(box->isBeingEdited());

    menuAt = {-1, -1};
    slider.setEnabled(false);
    slider.mouseDown(makeMouseEvent(slider, {70.0f, 60.0f}, rightButton, juce::Time(3000)));
    EXPECT_EQ(menuAt, juce::Point<int>(-1, -1)) << "a disabled slider shows no menu";
}

TEST_F(SliderFixture, AnimationSettlesAndHiddenSlidersReset)
{
    slider.flashValue(1000.0);
    slider.updateAnimation(1100.0, 16.0);
    EXPECT_EQ(slider.getFlashAmount(), 1.0f) << "full for 260 ms";
    float previous = 1.0f;
    double now = 1260.0;
    // The flash began at 1000 and is full until 1260, where the decay starts. At 16 ms a frame it
    // may fade at any rate but never brighten, and the limit of 100 frames ends the loop if it
    // never reached zero.
    for (int i = 0; i < 100 && slider.getFlashAmount() > 0.0f; ++i, now += 16.0)
    {
        slider.updateAnimation(now, 16.0);
        EXPECT_LE(slider.getFlashAmount(), previous);
        previous = slider.getFlashAmount();
    }
    EXPECT_EQ(slider.getFlashAmount(), 0.0f) << "the decay ends exactly";

    slider.flashValue(now);
    slider.setVisible(false);
    // Only 16 ms after a new flash, when a visible slider would still be at full strength: being
    // hidden ends it in one update.
    slider.updateAnimation(now + 16.0, 16.0);
    EXPECT_EQ(slider.getFlashAmount(), 0.0f);
}

} // namespace
} // namespace quill
