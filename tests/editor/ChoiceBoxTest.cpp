#include "editor/controls/ChoiceBox.h"
#include "EditorTestSupport.h"
#include "editor/platform/WheelNotches.h"

#include <gtest/gtest.h>

namespace quill
{
namespace
{
constexpr float click = (float)platformWheelClick;
using testsupport::FakeClock;
using testsupport::makeMouseEvent;
using testsupport::wheel;

struct ChoiceFixture : testing::Test
{
    void SetUp() override
    {
        for (int i = 1; i <= 6; ++i)
            box.addItem("Item " + juce::String(i), i);
        box.setSize(120, 24);
        box.clock = clock.function();
        box.onChange = [this] { ++changes; };
    }
    void wheelAt(float deltaY, double atMs, juce::int64 eventMs = -1, float deltaX = 0.0f,
                 bool inertial = false, bool smooth = false)
    {
        clock.now = atMs;
        auto w = wheel(deltaY, smooth, deltaX);
        w.isInertial = inertial;
        box.mouseWheelMove(
            makeMouseEvent(box, {10.0f, 10.0f}, {}, juce::Time(eventMs >= 0 ? eventMs : (juce::int64)atMs)),
            w);
    }
    ChoiceBox box;
    FakeClock clock;
    int changes = 0;
};

TEST_F(ChoiceFixture, StepSelectionSkipsDisabledItems)
{
    box.setItemEnabled(3, false);
    box.setItemEnabled(4, false);
    struct Case
    {
        int startId;
        int steps;
        int expectedId;
    };
    const Case cases[] = {
        {2, 1, 5}, {5, -1, 2}, {2, 2, 6}, {1, 10, 6}, {6, -10, 1}, {1, -1, 1}, {6, 1, 6}, {5, 0, 5},
    };
    for (const auto& c : cases)
    {
        box.setSelectedId(c.startId, juce::dontSendNotification);
        changes = 0;
        box.stepSelection(c.steps);
        EXPECT_EQ(box.getSelectedId(), c.expectedId) << c.startId << " + " << c.steps;
        EXPECT_EQ(changes, c.expectedId != c.startId ? 1 : 0) << "notified only on a change";
    }
}

TEST_F(ChoiceFixture, WheelModel)
{
    // Scrolling up (positive) moves towards the first item; one click of the wheel, as this platform
    // reports it, is one step.
    box.setSelectedId(4, juce::dontSendNotification);
    wheelAt(click, 1000.0);
    EXPECT_EQ(box.getSelectedId(), 3);
    wheelAt(-2.0f * click, 2000.0);
    EXPECT_EQ(box.getSelectedId(), 5);

    // A second delivery of the same event is ignored.
    wheelAt(-click, 3000.0, 2000);
    EXPECT_EQ(box.getSelectedId(), 5);

    // A trackpad giving 0.1 per event needs three events.
    wheelAt(0.1f, 4000.0, -1, 0.0f, false, true);
    wheelAt(0.1f, 4010.0, -1, 0.0f, false, true);
    EXPECT_EQ(box.getSelectedId(), 5);
    wheelAt(0.1f, 4020.0, -1, 0.0f, false, true);
    EXPECT_EQ(box.getSelectedId(), 4);

    // Reversing within 250 ms does not carry the old fraction over.
    wheelAt(0.2f, 5000.0, -1, 0.0f, false, true);
    wheelAt(-0.1f, 5010.0, -1, 0.0f, false, true);
    wheelAt(-0.1f, 5020.0, -1, 0.0f, false, true);
    EXPECT_EQ(box.getSelectedId(), 4);
    EXPECT_NEAR(box.getWheelRemainder(), -0.2 / 0.234375, 1e-6);

    // Silence longer than 250 ms drops a pending fraction.
    wheelAt(0.2f, 6000.0, -1, 0.0f, false, true);
    wheelAt(0.2f, 6300.0, -1, 0.0f, false, true);
    EXPECT_EQ(box.getSelectedId(), 4);

    // Ignored: horizontal scrolling, inertia, disabled.
    wheelAt(0.1f, 7000.0, -1, 0.5f);
    wheelAt(0.5f, 7100.0, -1, 0.0f, true);
    box.setEnabled(false);
    wheelAt(0.5f, 7200.0);
    EXPECT_EQ(box.getSelectedId(), 4);
}

TEST_F(ChoiceFixture, EveryWheelClickIsOneStep)
{
    // Five separate clicks of a stepped wheel move five items, whatever delta the platform uses per click.
    box.setSelectedId(6, juce::dontSendNotification);
    for (int i = 0; i < 5; ++i)
        wheelAt(click, 1000.0 + 400.0 * i);
    EXPECT_EQ(box.getSelectedId(), 1);
}

TEST_F(ChoiceFixture, SpaceOpensTheMenuLikeReturn)
{
    EXPECT_TRUE(box.keyPressed(juce::KeyPress(juce::KeyPress::spaceKey)));
    EXPECT_TRUE(box.isPopupActive());
}

} // namespace
} // namespace quill
