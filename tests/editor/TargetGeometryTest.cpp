// The Kick target editor's geometry, as pure functions without a window, and its painter.
#include "editor/kickcurve/TargetGeometry.h"

#include "EditorTestSupport.h"
#include "editor/kickcurve/KickTargetPainter.h"

#include <gtest/gtest.h>

namespace quill::kickcurve
{
namespace
{
// The editor's size in the face, and its graph.
const juce::Rectangle<float> faceGraph = graphArea(1024, 106);

// Timings here are fractions of the cycle from 0 to 1, while draggedTiming works in percent. The
// other fields keep their defaults.
DuckCurve curveOf(double hold, double ret, bool invert = false)
{
    DuckCurve c;
    c.hold = hold;
    c.returnPhase = ret;
    c.invert = invert;
    return c;
}

TEST(TargetGeometry, HoldSitsAtTheBottomAndReturnAtTheTopUnlessInverted)
{
    struct Case
    {
        bool invert, isReturn;
        juce::Point<float> expected;
    };
    // The graph runs from y = 34 to 34 + 54 = 88, and inverting swaps the two heights but not the
    // times. Quarters are exact in binary, 0.25 x 982 = 245.5, so the points can be compared for
    // equality.
    const Case cases[] = {
        {false, false, {38.0f + 0.25f * 982.0f, 88.0f}},
        {false, true, {38.0f + 0.75f * 982.0f, 34.0f}},
        {true, false, {38.0f + 0.25f * 982.0f, 34.0f}},
        {true, true, {38.0f + 0.75f * 982.0f, 88.0f}},
    };
    for (const auto& tc : cases)
        EXPECT_EQ(handlePosition(faceGraph, curveOf(0.25, 0.75, tc.invert), tc.isReturn), tc.expected)
            << tc.invert << tc.isReturn;
    // The insets leave 1024 - 38 - 4 = 982 by 106 - 34 - 18 = 54. A 10 x 10 editor would come out
    // negative and is held at zero.
    EXPECT_EQ(faceGraph, juce::Rectangle<float>(38.0f, 34.0f, 982.0f, 54.0f)) << "inset 38, 34, 4 and 18 px";
    EXPECT_EQ(graphArea(10, 10), juce::Rectangle<float>(38.0f, 34.0f, 0.0f, 0.0f)) << "never negative";
}

TEST(TargetGeometry, TheReachIsSixCanvasPixelsAndFiveOnScreenAtLeast)
{
    struct Case
    {
        float scale, reach;
    };
    // The reach is the larger of 6 and 5 / scale: at 0.5 that is 10 and at 0.25 it is 20, while at
    // 1.5 the 3.3 loses to 6. A zero or negative scale cannot be divided by in a useful way and
    // gives 6.
    const Case cases[] = {{1.0f, 6.0f},   {1.5f, 6.0f}, {0.5f, 10.0f},
                          {0.25f, 20.0f}, {0.0f, 6.0f}, {-2.0f, 6.0f}};
    for (const auto& tc : cases)
        EXPECT_FLOAT_EQ(handleReach(tc.scale), tc.reach) << tc.scale;
}

TEST(TargetGeometry, APressTakesTheHandleWhoseTimeIsNearerAndHoldOnATie)
{
    const auto curve = curveOf(0.2, 0.6);
    // Hold is at 234.4, Return at 627.2 and the midpoint at 430.8. Inside the graph only x
    // decides; outside it the distance to the handle itself counts, so 3 across and 5 up is about
    // 5.8 and still within 6.
    const float holdX = 38.0f + 0.2f * 982.0f, returnX = 38.0f + 0.6f * 982.0f,
                mid = 0.5f * (holdX + returnX);
    struct Case
    {
        juce::Point<float> position;
        TargetHandle expected;
    };
    const Case cases[] = {
        {{mid, 61.0f}, holdHandle},                     // a tie
        {{mid - 1.0f, 61.0f}, holdHandle},              //
        {{mid + 1.0f, 61.0f}, returnHandle},            //
        {{40.0f, 40.0f}, holdHandle},                   // anywhere in the graph
        {{1019.0f, 87.0f}, returnHandle},               //
        {{holdX, 88.0f + 6.0f}, holdHandle},            // below the graph, within reach of Hold
        {{holdX, 88.0f + 6.1f}, noHandle},              // beyond it
        {{returnX + 3.0f, 34.0f - 5.0f}, returnHandle}, // above the graph, within reach of Return
        {{returnX, 34.0f - 7.0f}, noHandle},            //
        {{10.0f, 60.0f}, noHandle},                     // in the left margin
    };
    for (const auto& tc : cases)
        EXPECT_EQ(handleAt(faceGraph, curve, tc.position, 6.0f), tc.expected) << tc.position.toString();

    // Without width both handles fall on x = 38, which is a tie again.
    const juce::Rectangle<float> empty{38.0f, 34.0f, 0.0f, 54.0f};
    EXPECT_EQ(handleAt(empty, curve, {38.0f, 88.0f}, 6.0f), holdHandle) << "no width: Hold";
}

TEST(TargetGeometry, TheHoverLightsALittleBeyondTheReach)
{
    const auto curve = curveOf(0.2, 0.6);
    const juce::Point<float> hold{38.0f + 0.2f * 982.0f, 88.0f};
    // With a reach of 6 the hover still holds at 10 px and has ended at 10.5. Asking about
    // noHandle is false even right on a handle.
    EXPECT_TRUE(overHandle(faceGraph, curve, hold + juce::Point<float>(0.0f, -10.0f), holdHandle, 6.0f));
    EXPECT_FALSE(overHandle(faceGraph, curve, hold + juce::Point<float>(0.0f, -10.5f), holdHandle, 6.0f));
    EXPECT_FALSE(overHandle(faceGraph, curve, hold, noHandle, 6.0f));
    // The 16 px square is widened to whole pixels: around x = 234.4 it spans 226.4 to 242.4 and
    // becomes 226 to 243.
    EXPECT_EQ(handleArea(faceGraph, curve, false),
              juce::Rectangle<float>(16.0f, 16.0f).withCentre(hold).getSmallestIntegerContainer());
}

TEST(TargetGeometry, ADragKeepsTheTimingsInRangeAndOnePercentApart)
{
    struct Case
    {
        float timePercent; // where the pointer is, across the graph
        bool isReturn;
        float other, expected;
    };
    // Hold stops at other - 1 and Return at other + 1, so 90 against a Return of 60 gives 59, and
    // 5 against a Hold of 20 gives 21. Pointers outside the graph end at 0.2 or 99.5.
    const Case cases[] = {
        {40.0f, false, 60.0f, 40.0f}, {90.0f, false, 60.0f, 59.0f}, {-10.0f, false, 60.0f, 0.2f},
        {40.0f, true, 20.0f, 40.0f},  {5.0f, true, 20.0f, 21.0f},   {120.0f, true, 20.0f, 99.5f},
    };
    for (const auto& tc : cases)
    {
        const float x = faceGraph.getX() + tc.timePercent / 100.0f * faceGraph.getWidth();
        EXPECT_NEAR(draggedTiming(faceGraph, x, tc.isReturn, tc.other), tc.expected, 1e-3f)
            << tc.timePercent << " " << tc.isReturn;
    }
}

// The painter keeps its path between paints, and getPathRebuilds shows when it was made anew. Two
// paints of the same state must build it once.
TEST(KickTargetPainter, TheCurveFollowsEveryChangeAndIsBuiltOncePerChange)
{
    using testsupport::paintedBy;
    TargetPaintState state;
    state.bounds = {0, 0, 1024, 106};
    state.curve = curveOf(0.2, 0.6);
    state.depthDb = 12.0f;
    KickTargetPainter painter;
    (void)paintedBy(painter, state);
    (void)paintedBy(painter, state);
    EXPECT_EQ(painter.getPathRebuilds(), 1);
    // The unary plus turns each lambda into a plain function pointer, giving the list one common
    // type. The changes add up, so the last state is inverted, narrower and has the later Return.
    for (auto change : {+[](TargetPaintState& s) { s.curve.returnPhase = 0.8; },
                        +[](TargetPaintState& s) { s.curve.invert = true; },
                        +[](TargetPaintState& s) {
                            s.bounds = {0, 0, 900, 106};
                        }})
    {
        const int before = painter.getPathRebuilds();
        change(state);
        const auto painted = paintedBy(painter, state);
        EXPECT_EQ(painter.getPathRebuilds(), before + 1);
        // A fresh painter has no path to reuse, so equal pixels prove that the kept path was not
        // stale.
        KickTargetPainter fresh;
        EXPECT_EQ(testsupport::differingPixels(painted, paintedBy(fresh, state)), 0);
    }
    state.active = true;
    state.selectedIsReturn = true;
    state.hovered = holdHandle;
    const int before = painter.getPathRebuilds();
    (void)paintedBy(painter, state);
    EXPECT_EQ(painter.getPathRebuilds(), before) << "the selection, hover and focus keep the path";
    // The state is the same as in the paint before, so the rebuild can only come from dropping the
    // path.
    painter.forgetPath();
    (void)paintedBy(painter, state);
    EXPECT_EQ(painter.getPathRebuilds(), before + 1);
}

} // namespace
} // namespace quill::kickcurve
