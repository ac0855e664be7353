// The Kick target timing dials and the multi-point point dials: gestures, steps and enabling, driven with
// synthetic mouse, wheel and key events on their real sliders, each in its own panel.
#include "PanelFixture.h"
#include "editor/panels/KickCurvePanel.h"
#include "editor/panels/PatternPanel.h"
#include "editor/platform/WheelNotches.h"

namespace quill
{
namespace
{
using testsupport::makeMouseEvent;
using testsupport::PanelFixture;
using testsupport::wheel;
using K = juce::KeyPress;
using M = juce::ModifierKeys;

// The drags and wheel clicks the dials take.
struct DialInput
{
    // A vertical drag on a knob's face, in steps of dy pixels (negative = up = larger).
    static void dragKnob(NumericSlider& s, std::initializer_list<float> dys, bool release = true)
    {
        const auto centre = s.getActiveArea().getCentre().toFloat();
        auto t = juce::Time::getCurrentTime();
        s.mouseDown(makeMouseEvent(s, centre, M::leftButtonModifier, t));
        float y = centre.y;
        for (float dy : dys)
        {
            y += dy;
            t += juce::RelativeTime::milliseconds(20);
            s.mouseDrag(makeMouseEvent(s, {centre.x, y}, M::leftButtonModifier, t));
        }
        if (release)
            s.mouseUp(makeMouseEvent(s, {centre.x, y}, {}, t + juce::RelativeTime::milliseconds(20)));
    }
    static void wheelClicks(NumericSlider& s, int clicks)
    {
        auto t = juce::Time::getCurrentTime();
        for (int i = 0; i < clicks; ++i)
        {
            t += juce::RelativeTime::milliseconds(30);
            s.mouseWheelMove(makeMouseEvent(s, s.getActiveArea().getCentre().toFloat(), {}, t),
                             wheel((float)platformWheelClick));
        }
    }
};

// The Kick Curve's panel on its own, shown as in Kick mode with the Curve behaviour.
struct TimingDials : PanelFixture, DialInput
{
    void SetUp() override
    {
        automate("mode", 1.0f);
        automate("kickBehavior", 1.0f);
        pump();
        panel.addTo(face);
        panel.place();
        ControlState state;
        state.kickMode = true;
        state.kickCurve = true;
        panel.showFor(visibilityFor(state));
        onFinishGestures = [this] { panel.finishGestures(); };
    }
    NumericSlider& dial(bool isReturn) { return panel.getTimingDial(isReturn).getSlider(); }

    KickCurvePanel panel{session, parameters, hostMenu};
};

TEST_F(TimingDials, ShowTheTimingOfTheCurveThatPlays)
{
    ASSERT_TRUE(panel.getTimingDial(false).isVisible());
    automate("syncHold", 30.0f); // Custom's own value, not playing
    pump();
    EXPECT_NEAR(dial(false).getValue(), 7.0, 1e-4) << "Smooth's hold";
    automate("shape", 2.0f);
    pump();
    EXPECT_NEAR(dial(true).getValue(), 96.0, 1e-4) << "Long's return";
    automate("customShape", 1.0f);
    pump();
    EXPECT_NEAR(dial(false).getValue(), 30.0, 1e-4);
}

TEST_F(TimingDials, ADragIsOneStepAndTurnsAReadyShapeCustomInIt)
{
    const auto before = steps();
    dragKnob(dial(false), {-4.0f, -4.0f, -4.0f, -4.0f});
    EXPECT_GE(real("customShape"), 0.5f);
    EXPECT_GT(real("syncHold"), 7.5f);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_FALSE(panel.getTimingDial(false).isGestureOpen());
    EXPECT_TRUE(session.undo());
    EXPECT_LT(real("customShape"), 0.5f);
    pump();
    EXPECT_NEAR(dial(false).getValue(), 7.0, 1e-4);
}

TEST_F(TimingDials, EachWheelClickAndKeyIsAStepOfItsOwn)
{
    automate("customShape", 1.0f);
    const auto before = steps();
    wheelClicks(dial(true), 3);
    EXPECT_EQ(steps(), before + 3);
    EXPECT_GT(real("syncReturn"), 72.0f);
    EXPECT_TRUE(press(dial(true), K::downKey));
    EXPECT_EQ(steps(), before + 4);
}

TEST_F(TimingDials, KeepHoldOneBelowReturn)
{
    struct Case
    {
        bool isReturn;
        double typed;
        const char* id;
        float expected;
    };
    const Case cases[] = {{false, 98.0, "syncHold", 39.0f}, {true, 0.0, "syncReturn", 21.0f}};
    automate("customShape", 1.0f);
    for (const auto& tc : cases)
    {
        SCOPED_TRACE(tc.id);
        automate("syncHold", 20.0f);
        automate("syncReturn", 40.0f);
        pump();
        dial(tc.isReturn).setValue(tc.typed, juce::sendNotificationSync);
        EXPECT_NEAR(real(tc.id), tc.expected, 1e-3f);
        EXPECT_NEAR(dial(tc.isReturn).getValue(), tc.expected, 1e-3) << "the dial shows the value it took";
    }
}

TEST_F(TimingDials, AFinishForcedDuringADragIgnoresTheRestOfIt)
{
    automate("customShape", 1.0f);
    auto& s = dial(false);
    const auto centre = s.getActiveArea().getCentre().toFloat();
    s.mouseDown(makeMouseEvent(s, centre, M::leftButtonModifier, juce::Time::getCurrentTime()));
    s.mouseDrag(makeMouseEvent(s, centre.translated(0.0f, -10.0f), M::leftButtonModifier,
                               juce::Time::getCurrentTime()));
    const float reached = real("syncHold");
    EXPECT_GT(reached, 7.0f);
    finishGestures(); // as undo, a slot switch or a preset does
    s.mouseDrag(makeMouseEvent(s, centre.translated(0.0f, -40.0f), M::leftButtonModifier,
                               juce::Time::getCurrentTime()));
    s.mouseUp(makeMouseEvent(s, centre.translated(0.0f, -40.0f), {}, juce::Time::getCurrentTime()));
    EXPECT_NEAR(real("syncHold"), reached, 1e-4f);
    EXPECT_NEAR(s.getValue(), reached, 1e-4);
}

// The pattern's panel on its own, shown as in Sync mode with the pattern on.
struct PointDials : PanelFixture, DialInput
{
    void SetUp() override
    {
        automate("patternEnabled", 1.0f);
        pump();
        state.patternOn = true;
        panel.addTo(face, [] {});
        panel.place();
        panel.showFor(visibilityFor(state));
        panel.refresh();
        onFinishGestures = [this] { panel.finishGestures(); };
    }
    PointValueDial& dial(bool isCut) { return panel.getPointDial(isCut ? 1 : 0); }
    void selectPoint(int index)
    {
        auto& ed = panel.getEditor();
        const auto current = ed.getSelectedPoint();
        const int n = juce::roundToInt(real("patternCount"));
        for (int i = 0; i < (index - current + n) % n; ++i)
            press(ed, ']', {}, ']');
    }

    ControlState state;
    PatternPanel panel{session, parameters, hostMenu, state};
};

TEST_F(PointDials, TheTimeDialIsDisabledForTheEndPointsAndTheCutDialNever)
{
    struct Case
    {
        int point;
        bool timeEnabled;
    };
    const Case cases[] = {{0, false}, {1, true}, {5, true}, {9, false}};
    for (const auto& tc : cases)
    {
        SCOPED_TRACE(tc.point);
        selectPoint(tc.point);
        EXPECT_EQ(dial(false).getSelectedPoint(), tc.point);
        EXPECT_EQ(dial(false).getSlider().isEnabled(), tc.timeEnabled);
        EXPECT_TRUE(dial(true).getSlider().isEnabled());
    }
}

TEST_F(PointDials, ShowAndDescribeTheSelectedPoint)
{
    selectPoint(5);
    EXPECT_NEAR(dial(false).getSlider().getValue(), 52.0, 1e-4);
    EXPECT_NEAR(dial(true).getSlider().getValue(), 100.0, 1e-4);
    EXPECT_EQ(
        dial(true).getSlider().getDescription(),
        "Point 6 of 10: 100.0% of Depth = 24.0 dB target attenuation. 100% reaches Depth, not digital mute.");
    EXPECT_EQ(dial(false).getSlider().getTooltip(),
              "Point 6 of 10: 52.00% of this envelope cycle. Endpoints stay at 0/100%; interior points stay "
              "between neighbours. Click value to type; vertical drag, wheel, Home reset.");
}

TEST_F(PointDials, TheTimeDialKeepsThePointBetweenItsNeighbours)
{
    selectPoint(5);
    const auto before = steps();
    dial(false).getSlider().setValue(10.0, juce::sendNotificationSync);
    EXPECT_NEAR(real("patternP6Phase"), 48.11f, 1e-3f);
    dial(false).getSlider().setValue(90.0, juce::sendNotificationSync);
    EXPECT_NEAR(real("patternP6Phase"), 72.89f, 1e-3f);
    EXPECT_EQ(steps(), before + 2) << "a typed value is one step";
}

TEST_F(PointDials, ADragIsOneStep)
{
    selectPoint(4);
    const auto before = steps();
    dragKnob(dial(true).getSlider(), {-5.0f, -5.0f, -5.0f});
    EXPECT_GT(real("patternP5Cut"), 0.0f);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_TRUE(session.undo());
    EXPECT_NEAR(real("patternP5Cut"), 0.0f, 1e-4f);
    pump();
    EXPECT_NEAR(dial(true).getSlider().getValue(), 0.0, 1e-4);
}

TEST_F(PointDials, HostAutomationDuringADragDropsTheGesture)
{
    selectPoint(4);
    dragKnob(dial(true).getSlider(), {-5.0f}, false);
    ASSERT_TRUE(dial(true).isGestureOpen());
    automate("patternP5Cut", 33.0f);
    pump();
    EXPECT_FALSE(dial(true).isGestureOpen());
    auto& s = dial(true).getSlider();
    const auto centre = s.getActiveArea().getCentre().toFloat();
    s.mouseDrag(makeMouseEvent(s, centre.translated(0.0f, -30.0f), M::leftButtonModifier,
                               juce::Time::getCurrentTime()));
    s.mouseUp(makeMouseEvent(s, centre.translated(0.0f, -30.0f), {}, juce::Time::getCurrentTime()));
    EXPECT_NEAR(real("patternP5Cut"), 33.0f, 1e-4f) << "no stale value written over the host's";
}

TEST_F(PointDials, APointEditorActionClosesAnOpenDialGesture)
{
    selectPoint(4);
    dragKnob(dial(true).getSlider(), {-5.0f}, false);
    ASSERT_TRUE(dial(true).isGestureOpen());
    const auto before = steps();
    EXPECT_TRUE(press(panel.getEditor(), K::upKey));
    EXPECT_FALSE(dial(true).isGestureOpen());
    EXPECT_EQ(steps(), before + 2) << "the dial's step, then the key's: never one shared step";
    dial(true).getSlider().mouseUp(
        makeMouseEvent(dial(true).getSlider(), {}, {}, juce::Time::getCurrentTime()));
}

TEST_F(PointDials, OneWheelClickUnderX11IsOneStep)
{
    selectPoint(4);
    const auto before = steps();
    wheelClicks(dial(true).getSlider(), 1);
    EXPECT_GT(real("patternP5Cut"), 0.0f);
    EXPECT_EQ(steps(), before + 1);
}

} // namespace
} // namespace quill
