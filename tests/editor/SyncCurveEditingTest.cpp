// Direct editing of the Sync curve: the curve drag, the offset flag, the Hold and Return handles and the
// recovery node, driven through the editor window's coordinates (the editor scales the canvas) with
// synthetic mouse, wheel and key events on the components under the pointer.
#include "ContentFixture.h"
#include "editor/editing/SnapGrid.h"
#include "editor/platform/WheelNotches.h"

namespace quill
{
namespace
{
using testsupport::ContentFixture;
using testsupport::FakeClock;
using testsupport::makeMouseEvent;
using K = juce::KeyPress;
using M = juce::ModifierKeys;

// Points are given in canvas pixels; the helpers turn them into window pixels, find the component
// there and hand it events in its own coordinates. A gesture runs pressAt, dragTo, release in that
// order, because the last two send to the target that the press stored.
struct SyncCurveEditingTest : ContentFixture
{
    // Starts each test from a visible editor in mode 0. The closing pump lets messages posted by
    // these changes run before a test reads the controls.
    void SetUp() override
    {
        ContentFixture::SetUp();
        editor->setVisible(true);
        // Wheel events are grouped by the time between them, so the tests move clock.now by hand
        // instead of waiting.
        ed().clock = clock.function();
        automate("mode", 0.0f);
        pump();
    }

    SyncCurveEditing& ed() { return c().getSyncPanel().getCurveEditing(); }
    size_t steps() { return c().getSession().getHistory().undoSteps().size(); }

    // Puts a known custom curve in place by automation, with the offset at zero so that phases and
    // plot positions agree. Tests take their base from steps() after this call and so count only
    // what the gesture adds. The pump comes last because handle positions are read right
    // afterwards.
    void makeCustom(float hold, float ret, float depthDb = 24.0f)
    {
        automate("customShape", 1.0f);
        automate("syncHold", hold);
        automate("syncReturn", ret);
        automate("depth", depthDb);
        automate("syncOffset", 0.0f);
        pump();
    }
    // A ComboBox reserves id 0 for no selection, so snap off is item 1; a grid of 4 or 8 has its
    // own number as the id.
    void setSnap(int snap) { select(c().getSyncPanel().getSnapBox(), snap == 0 ? 1 : snap); }

    // A canvas point as the window sees it: rounded to a window pixel.
    juce::Point<int> toWindow(juce::Point<float> canvas)
    {
        // Rounding costs up to half a window pixel, which at 50 % zoom is a whole canvas pixel or
        // about 0.1 % of the cycle. Values set by free drags are therefore compared with a wider
        // tolerance than snapped or limited ones.
        return editor->getLocalPoint(content, canvas).roundToInt();
    }
    juce::Point<float> canvasOf(juce::Point<float> canvas)
    {
        return content->getLocalPoint(editor.get(), toWindow(canvas).toFloat());
    }
    // The way the platform delivers a gesture: the press goes to the component under the pointer, the
    // drag and release to the same one.
    void pressAt(juce::Point<float> canvas, M mods = {})
    {
        const auto w = toWindow(canvas);
        target = editor->getComponentAt(w);
        ASSERT_NE(target, nullptr);
        // Tests pass the modifier keys alone, so the button flag is added here and in dragTo.
        target->mouseDown(event(w, M(mods.getRawFlags() | M::leftButtonModifier)));
    }
    void dragTo(juce::Point<float> canvas, M mods = {})
    {
        target->mouseDrag(event(toWindow(canvas), M(mods.getRawFlags() | M::leftButtonModifier)));
    }
    void release(juce::Point<float> canvas, M mods = {})
    {
        target->mouseUp(event(toWindow(canvas), mods));
        pump();
    }
    // A drag in a few moves from one canvas point to another.
    void drag(juce::Point<float> from, juce::Point<float> to, M mods = {})
    {
        pressAt(from, mods);
        // Four moves at quarters of the way, the last exactly on the end point. A drag of 97.6 px
        // passes 24.4, 48.8 and 73.2 px, so a threshold is crossed in mid-gesture and not by one
        // jump.
        for (int i = 1; i <= 4; ++i)
            dragTo(from + (to - from) * (i / 4.0f), mods);
        release(to, mods);
    }
    juce::MouseEvent event(juce::Point<int> window, M mods)
    {
        // A dragged handle moves with the pointer, so the local position is worked out afresh from
        // the window point for each event.
        return makeMouseEvent(*target, target->getLocalPoint(editor.get(), window.toFloat()), mods,
                              juce::Time::getCurrentTime());
    }
    void wheelOver(juce::Component& over, juce::Point<float> local, float delta, M mods = {})
    {
        // Goes straight to the given component without a search under the pointer.
        over.mouseWheelMove(makeMouseEvent(over, local, mods, juce::Time::getCurrentTime()),
                            testsupport::wheel(delta));
    }

    // The cycle spans 976 canvas pixels: 10 % is 97.6 px, and one pixel is about 0.1 %.
    static float percentToPixels(double percent) { return (float)(percent / 100.0 * 976.0); }
    // The bounds are relative to the handle's parent and serve as canvas points, which needs the
    // two to share an origin. Ask again after the curve changes, because the handle moves with it.
    juce::Point<float> handleGrab(bool isReturn)
    {
        return ed().getHandle(isReturn).getBounds().toFloat().getCentre();
    }

    FakeClock clock;
    // Keeps receiving the gesture wherever the pointer goes, and tells a test which component took
    // the press.
    juce::Component* target = nullptr;
};

// The grab at 40 % lies between Hold at 20 % and Return at 60 %, so a 10 % drag takes them to 30
// and 70. The gap is held to a tighter tolerance than the two values because a pixel's rounding
// shifts both alike. One undo has to bring both back.
TEST_F(SyncCurveEditingTest, OneCurveDragIsOneUndoStep)
{
    makeCustom(20.0f, 60.0f);
    const auto base = steps();
    const auto grab = ed().curvePoint(0.4);
    drag(grab, grab + juce::Point<float>(percentToPixels(10.0), 0.0f));
    EXPECT_NEAR(real("syncHold"), 30.0f, 0.25f);
    EXPECT_NEAR(real("syncReturn"), 70.0f, 0.25f);
    EXPECT_NEAR(real("syncReturn") - real("syncHold"), 40.0f, 0.05f) << "both move together";
    EXPECT_EQ(steps(), base + 1);
    EXPECT_TRUE(c().getSession().undo());
    EXPECT_NEAR(real("syncHold"), 20.0f, 1e-3f);
    EXPECT_NEAR(real("syncReturn"), 60.0f, 1e-3f);
}

TEST_F(SyncCurveEditingTest, SmallMovesEngageNothingOrOnlyDepth)
{
    makeCustom(20.0f, 60.0f);
    const auto base = steps();
    const auto grab = ed().curvePoint(0.4);
    drag(grab, grab + juce::Point<float>(2.0f, 0.0f));
    EXPECT_EQ(steps(), base) << "a 2 px drag records nothing";

    // The same grab point still fits, since the first drag changed nothing. Here the 10 px
    // downwards engage Depth while the 3 px sideways leave the timings alone, and the gesture
    // still counts as one step.
    drag(grab, grab + juce::Point<float>(3.0f, 10.0f));
    EXPECT_NEAR(real("syncHold"), 20.0f, 1e-3f) << "0.3 % sideways stays under the threshold";
    EXPECT_GT(real("depth"), 24.5f);
    EXPECT_EQ(steps(), base + 1);
}

TEST_F(SyncCurveEditingTest, AReadyShapeDraggedSidewaysBecomesCustomInTheSameStep)
{
    automate("customShape", 0.0f);
    automate("shape", 1.0f); // Smooth: 7 % and 72 %
    // These stored custom timings differ from the ready shape's on purpose. The drag must start
    // from what is on screen, 7 + 5 = 12 and 72 + 5 = 77, and not from 30 and 80, yet Undo must
    // bring the stored pair back.
    automate("syncHold", 30.0f);
    automate("syncReturn", 80.0f);
    pump();
    const auto base = steps();
    const auto grab = ed().curvePoint(0.5);
    drag(grab, grab + juce::Point<float>(percentToPixels(5.0), 0.0f));
    EXPECT_GE(real("customShape"), 0.5f);
    EXPECT_NEAR(real("syncHold"), 12.0f, 0.25f);
    EXPECT_NEAR(real("syncReturn"), 77.0f, 0.25f);
    EXPECT_EQ(steps(), base + 1);
    EXPECT_TRUE(c().getSession().undo());
    EXPECT_LT(real("customShape"), 0.5f) << "one Undo restores the ready shape";
    EXPECT_NEAR(real("syncHold"), 30.0f, 1e-3f);
    EXPECT_NEAR(real("syncReturn"), 80.0f, 1e-3f);
}

TEST_F(SyncCurveEditingTest, HoldHandleDragFollowsTheSnapGrid)
{
    struct Case
    {
        int snap;
        bool shift;
        double pointer, expected;
    };
    // A grid of 8 has lines every 12.5 %, so 30 goes to 25 and not 37.5; a grid of 4 takes 40 to
    // 50. Near the ends the limit wins: 1.0 is closest to the lower end 0.2, and 58.5 is closest
    // to 59, one percent under Return, as the line at 62.5 is out of range.
    const Case cases[] = {{8, false, 30.0, 25.0}, {8, true, 30.0, 30.0}, {0, false, 30.0, 30.0},
                          {4, false, 40.0, 50.0}, {8, false, 1.0, 0.2},  {8, false, 58.5, 59.0}};
    for (const auto& k : cases)
    {
        SCOPED_TRACE(juce::String(k.snap) + (k.shift ? " shift " : " ") + juce::String(k.pointer));
        makeCustom(20.0f, 60.0f);
        setSnap(k.snap);
        const auto grab = handleGrab(false);
        // The drag is relative to the handle's start at 20 %, so a pointer at 30 means a move of
        // 10 %.
        const auto to = grab + juce::Point<float>(percentToPixels(k.pointer - 20.0), 0.0f);
        drag(grab, to, M(k.shift ? M::shiftModifier : 0));
        EXPECT_EQ(target, &ed().getHandle(false));
        // Snapped values do not depend on the exact pixel and must match closely; with snap off or
        // Shift held, the window rounding shows.
        EXPECT_NEAR(real("syncHold"), (float)k.expected, k.snap == 0 || k.shift ? 0.25f : 1e-3f);
    }
}

TEST_F(SyncCurveEditingTest, HandleLimitsKeepHoldOnePercentUnderReturn)
{
    struct Case
    {
        bool isReturn;
        double move; // percent of the cycle
        const char* id;
        float expected;
    };
    // Each move overshoots its limit. Hold would reach 100 and stops at 60 - 1 = 59; Return would
    // reach -20 and stops at 20 + 1 = 21. The outer ends are 0.2 for Hold and 99.5 for Return.
    const Case cases[] = {{false, 80.0, "syncHold", 59.0f},
                          {true, -80.0, "syncReturn", 21.0f},
                          {false, -50.0, "syncHold", 0.2f},
                          {true, 80.0, "syncReturn", 99.5f}};
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.id);
        // The case before left one timing at its limit, so both are put back before the handle is
        // grabbed.
        makeCustom(20.0f, 60.0f);
        const auto base = steps();
        const auto grab = handleGrab(k.isReturn);
        drag(grab, grab + juce::Point<float>(percentToPixels(k.move), 0.0f));
        EXPECT_EQ(target, &ed().getHandle(k.isReturn));
        EXPECT_NEAR(real(k.id), k.expected, 1e-3f);
        EXPECT_EQ(steps(), base + 1);
    }
}

TEST_F(SyncCurveEditingTest, HandleKeysAndWheelStepOnePercentOrToTheNextGridLine)
{
    makeCustom(7.0f, 72.0f);
    auto& ret = ed().getHandle(true);
    EXPECT_TRUE(press(ret, K::rightKey));
    EXPECT_NEAR(real("syncReturn"), 73.0f, 1e-3f);
    // Shift makes the key step ten times finer, 0.1 % instead of 1 %.
    EXPECT_TRUE(press(ret, K::leftKey, M::shiftModifier));
    EXPECT_NEAR(real("syncReturn"), 72.9f, 1e-3f);

    automate("syncReturn", 72.0f);
    // With grid lines at 25, 50, 75 and 100, a click up from 72 stops at 75 and a click down stops
    // at 50, however far away the line is.
    setSnap(4);
    const auto click = (float)quill::platformWheelClick; // one click of a stepped wheel
    wheelOver(ret, {13.0f, 18.0f}, click);
    EXPECT_NEAR(real("syncReturn"), 75.0f, 1e-3f);
    // More than the 250 ms window, so the next click is not joined to the one before.
    clock.now += 300.0;
    automate("syncReturn", 72.0f);
    wheelOver(ret, {13.0f, 18.0f}, -click);
    EXPECT_NEAR(real("syncReturn"), 50.0f, 1e-3f);

    // Half clicks in opposite directions, or far apart, never make a step.
    setSnap(0);
    automate("syncReturn", 60.0f);
    clock.now += 300.0;
    // The first two parts cancel out, and the third comes 300 ms later and stands alone at 0.6 of
    // a click, so Return stays at 60. The fourth follows within 100 ms and brings the sum to 1.2,
    // which is one step with no second one for the rest.
    wheelOver(ret, {13.0f, 18.0f}, 0.6f * click);
    wheelOver(ret, {13.0f, 18.0f}, -0.6f * click);
    clock.now += 300.0;
    wheelOver(ret, {13.0f, 18.0f}, 0.6f * click);
    EXPECT_NEAR(real("syncReturn"), 60.0f, 1e-3f);
    clock.now += 100.0;
    wheelOver(ret, {13.0f, 18.0f}, 0.6f * click);
    EXPECT_NEAR(real("syncReturn"), 61.0f, 1e-3f) << "two halves within 250 ms make one step";
}

TEST_F(SyncCurveEditingTest, AWheelGestureOnAHandleGoesOnOverTheCanvasUntilItPauses)
{
    makeCustom(20.0f, 60.0f);
    auto& hold = ed().getHandle(false);
    const auto click = (float)quill::platformWheelClick;
    const auto before = steps();
    // Taken before the first click, because the 1 % step moves the handle by 9.76 px while the
    // pointer stays where it was.
    const auto pointer = hold.getPosition().toFloat() + juce::Point<float>(13.0f, 15.0f);
    wheelOver(hold, {13.0f, 15.0f}, click);
    EXPECT_NEAR(real("syncHold"), 21.0f, 1e-3f);

    // The handle moved away from under the pointer; the pointer did not move, the next click follows.
    clock.now += 100.0;
    // This goes to the canvas itself, and after 100 ms the wheel still belongs to the Hold handle.
    c().mouseWheelMove(makeMouseEvent(c(), pointer, {}, juce::Time::getCurrentTime()),
                       testsupport::wheel(click));
    EXPECT_NEAR(real("syncHold"), 22.0f, 1e-3f);
    EXPECT_EQ(steps(), before + 2) << "each wheel event with a change is one step";

    clock.now += 300.0;
    c().mouseWheelMove(makeMouseEvent(c(), pointer, {}, juce::Time::getCurrentTime()),
                       testsupport::wheel(click));
    EXPECT_NEAR(real("syncHold"), 22.0f, 1e-3f) << "after a pause the canvas scrolls nothing";
}

TEST_F(SyncCurveEditingTest, NodeIsAddedDraggedResetAndRemoved)
{
    makeCustom(20.0f, 60.0f);
    // A running count: each gesture below must add exactly one step, and the automation between
    // them must add none.
    auto base = steps();
    click(c().getSyncPanel().getAddNodeButton());
    EXPECT_GE(real("syncNodeEnabled"), 0.5f);
    ASSERT_TRUE(ed().getNode().isVisible());
    EXPECT_EQ(steps(), ++base);

    // Sideways: the ramp is 40 % of the cycle, so 4 % of the cycle is 10 % of the ramp; Shift is 5x finer.
    struct Case
    {
        bool shift;
        float expected;
    };
    for (const auto& k : {Case{false, 60.0f}, Case{true, 52.0f}})
    {
        SCOPED_TRACE(k.shift);
        // Both cases start from the middle of the ramp: 50 + 10 = 60 without Shift and 50 + 10 / 5
        // = 52 with it. The pump lets the node move there before its position is read.
        automate("syncNodePosition", 50.0f);
        pump();
        const auto grab = ed().getNode().getBounds().toFloat().getCentre();
        drag(grab, grab + juce::Point<float>(percentToPixels(4.0), 0.0f), M(k.shift ? M::shiftModifier : 0));
        EXPECT_NEAR(real("syncNodePosition"), k.expected, 0.3f);
        EXPECT_NEAR(real("syncNodeDepth"), 50.0f, 1e-3f);
        EXPECT_EQ(steps(), ++base);
    }

    // Home brings the position back from the 52 that the Shift drag left, as a step of its own.
    EXPECT_TRUE(press(ed().getNode(), K::homeKey));
    EXPECT_NEAR(real("syncNodePosition"), 50.0f, 1e-3f);
    EXPECT_EQ(steps(), ++base);

    EXPECT_TRUE(press(ed().getNode(), K::deleteKey));
    pump();
    EXPECT_LT(real("syncNodeEnabled"), 0.5f);
    EXPECT_FALSE(ed().getNode().isVisible());
    EXPECT_EQ(steps(), ++base);
}

// Moving down adds node depth on a normal curve and takes it away on an inverted one, so that the
// node follows the pointer either way.
TEST_F(SyncCurveEditingTest, AnInvertedCurveReversesTheNodesVerticalSense)
{
    struct Case
    {
        bool inverted;
        float sign; // of the node depth change for a move down
    };
    for (const auto& k : {Case{false, 1.0f}, Case{true, -1.0f}})
    {
        SCOPED_TRACE(k.inverted);
        makeCustom(20.0f, 60.0f);
        automate("syncInvert", k.inverted ? 1.0f : 0.0f);
        automate("syncNodeEnabled", 1.0f);
        automate("syncNodeDepth", 50.0f);
        automate("syncNodePosition", 50.0f);
        pump();
        ASSERT_TRUE(ed().getNode().isVisible());

        // Down by a tenth of the Depth's height: 10 % of Depth.
        const auto grab = ed().getNode().getBounds().toFloat().getCentre();
        // The plot shows 36 dB over 106 px, so a Depth of 24 dB is about 70.7 px high and a tenth
        // of it is 7.07 px.
        drag(grab, grab + juce::Point<float>(0.0f, 24.0f / 36.0f * 106.0f * 0.1f));
        EXPECT_NEAR(real("syncNodeDepth"), 50.0f + k.sign * 10.0f, 0.6f);

        // Back to 50 so the key is measured alone: Up gives 49 on the normal curve and 51 on the
        // inverted one.
        automate("syncNodeDepth", 50.0f);
        EXPECT_TRUE(press(ed().getNode(), K::upKey));
        EXPECT_NEAR(real("syncNodeDepth"), 50.0f - k.sign, 1e-3f) << "Up lifts the node on the screen";
    }
}

TEST_F(SyncCurveEditingTest, OffsetFlagDragsFineWithShiftAndDoubleClickReturnsToTheGrid)
{
    makeCustom(20.0f, 60.0f);
    const auto base = steps();
    // Where the flag stands at zero offset: x = 92 is the left end of the plot.
    const juce::Point<float> flag{92.0f, 151.0f};
    // With Shift the whole plot width is worth 15 %, so 40 % of the width gives 0.4 x 15 = 6 %.
    drag(flag, flag + juce::Point<float>(percentToPixels(40.0), 0.0f), M::shiftModifier);
    EXPECT_NEAR(real("syncOffset"), 6.0f, 0.1f) << "15 % of the cycle per plot width";
    EXPECT_EQ(steps(), base + 1);

    // The Shift drag took the pointer 390 px but the flag only about 59 px, so the flag has to be
    // located again from the offset.
    const juce::Point<float> moved{92.0f + percentToPixels(real("syncOffset")), 151.0f};
    pressAt(moved);
    target->mouseDoubleClick(event(toWindow(moved), M::leftButtonModifier));
    release(moved);
    EXPECT_NEAR(real("syncOffset"), 0.0f, 1e-4f);
    EXPECT_EQ(steps(), base + 2);
}

TEST_F(SyncCurveEditingTest, WithThePatternOnTheCurveCannotBeGrabbed)
{
    makeCustom(20.0f, 60.0f);
    automate("patternEnabled", 1.0f);
    pump();
    tick();
    EXPECT_FALSE(ed().getHandle(false).isVisible());
    EXPECT_FALSE(ed().getHandle(true).isVisible());
    const auto base = steps();
    const auto grab = ed().curvePoint(0.4);
    // The move goes both sideways and down, far enough for either the timings or Depth to react if
    // the curve could be grabbed.
    drag(grab, grab + juce::Point<float>(percentToPixels(10.0), 20.0f));
    EXPECT_EQ(steps(), base);
}

// At 50 % one window pixel covers two canvas pixels, and at 150 % only two thirds of one. The
// drags are given in canvas pixels, so the expected values are the same in both passes.
TEST_F(SyncCurveEditingTest, TheSameGesturesAtHalfAndOneAndAHalfZoomLandOnTheSameValues)
{
    for (int percent : {50, 150})
    {
        SCOPED_TRACE(percent);
        editor->applyZoomPreset(percent);
        pump();

        makeCustom(20.0f, 60.0f);
        setSnap(8);
        auto grab = handleGrab(false);
        drag(grab, grab + juce::Point<float>(percentToPixels(10.0), 0.0f));
        EXPECT_EQ(target, &ed().getHandle(false));
        EXPECT_NEAR(real("syncHold"), 25.0f, 1e-3f) << "the Hold handle on the 1/8 grid";

        setSnap(0);
        makeCustom(20.0f, 60.0f);
        grab = ed().curvePoint(0.5);
        drag(grab, grab + juce::Point<float>(percentToPixels(10.0), 0.0f));
        // The canvas took the press, so this was a curve drag and no handle or node lay on top.
        EXPECT_EQ(target, content);
        EXPECT_NEAR(real("syncHold"), 30.0f, 0.25f) << "the curve drag";

        makeCustom(20.0f, 60.0f);
        automate("syncNodeEnabled", 1.0f);
        automate("syncNodePosition", 50.0f);
        automate("syncNodeDepth", 50.0f);
        pump();
        grab = ed().getNode().getBounds().toFloat().getCentre();
        drag(grab, grab + juce::Point<float>(percentToPixels(4.0), 0.0f));
        EXPECT_EQ(target, &ed().getNode());
        EXPECT_NEAR(real("syncNodePosition"), 60.0f, 0.3f) << "the node";
        // The node is switched off again so that the next zoom starts its handle and curve checks
        // without it.
        automate("syncNodeEnabled", 0.0f);
        pump();
    }
}

// The result is a grid line inside lo to hi, or an end of the range when that is nearer. Between
// 26 and 36 a grid of 4 has no line at all, and 30 stays as it is. A NaN becomes the lower end.
TEST(SnapGrid, PutsValuesOnTheGridOrAtTheNearerEnd)
{
    struct Case
    {
        double t, lo, hi;
        int steps;
        bool bypass;
        double expected;
    };
    const Case cases[] = {{30.0, 0.2, 59.0, 8, false, 25.0},       {30.0, 0.2, 59.0, 8, true, 30.0},
                          {5.0, 0.2, 59.0, 8, false, 0.2},         {58.0, 0.2, 59.0, 8, false, 59.0},
                          {30.0, 26.0, 36.0, 4, false, 30.0},      {30.0, 0.2, 59.0, 0, false, 30.0},
                          {std::nan(""), 0.2, 59.0, 8, false, 0.2}};
    for (const auto& k : cases)
        EXPECT_DOUBLE_EQ(snapgrid::snapTiming(k.t, k.lo, k.hi, k.steps, k.bypass), k.expected) << k.t;
    EXPECT_DOUBLE_EQ(snapgrid::stepAlongGrid(72.0, 1, 4, 0.051), 75.0);
    EXPECT_DOUBLE_EQ(snapgrid::stepAlongGrid(72.0, -1, 4, 0.051), 50.0);
    // A value already on a line moves to the next one. No range is passed in, and 100 is above the
    // 99.5 where Return ends, so the caller has to apply the limits.
    EXPECT_DOUBLE_EQ(snapgrid::stepAlongGrid(75.0, 1, 4, 0.051), 100.0);
}

} // namespace
} // namespace quill
