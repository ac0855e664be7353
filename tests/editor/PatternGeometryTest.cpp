// The multi-point editor's geometry and edit rules, as pure functions without a window, and its painter.
#include "editor/pattern/PatternGeometry.h"

#include "EditorTestSupport.h"
#include "editor/pattern/MultipointPainter.h"
#include "editor/pattern/PatternEdits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quill::pattern
{
namespace
{
// The editor's size in the face, and its graph.
const juce::Rectangle<float> faceGraph = graphArea(1024, 106);

// A pattern with points at these times and cuts (fractions), Linear segments.
MultipointPattern patternOf(std::initializer_list<std::pair<float, float>> points)
{
    MultipointPattern p;
    p.enabled = true;
    // Only the first count entries are in use; the rest of the array keeps its defaults. Callers
    // list the points in rising time, from 0 to 1, since nothing here sorts or checks them.
    p.count = (int)points.size();
    int k = 0;
    for (const auto& [phase, cut] : points)
        p.points[(size_t)k++] = {phase, cut, segmentLinear};
    return p;
}

TEST(PatternGeometry, TheGraphIsTheEditorInsetAndNeverNegative)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<float> expected;
    };
    // The insets are 38 left, 33 top, 4 right and 19 bottom: 1024 - 42 = 982 and 106 - 52 = 54. At
    // 42 x 52 nothing is left, and below that the size stays at zero while the corner keeps its
    // place.
    const Case cases[] = {
        {1024, 106, {38.0f, 33.0f, 982.0f, 54.0f}},
        {42, 52, {38.0f, 33.0f, 0.0f, 0.0f}},
        {10, 10, {38.0f, 33.0f, 0.0f, 0.0f}},
        {0, 0, {38.0f, 33.0f, 0.0f, 0.0f}},
    };
    for (const auto& tc : cases)
        EXPECT_EQ(graphArea(tc.width, tc.height), tc.expected) << tc.width << " x " << tc.height;
}

TEST(PatternGeometry, APointSitsAtItsTimeAcrossAndItsCutDown)
{
    struct Case
    {
        PatternPoint point;
        juce::Point<float> expected;
    };
    // With the graph at (38, 33) and 982 x 54 in size, x is 38 + phase * 982 and y is 33 + cut *
    // 54. A phase of 0.25 gives 283.5, and a full cut gives 87, the bottom edge. The segment type
    // varies to show that it plays no part.
    const Case cases[] = {
        {{0.0f, 0.0f, segmentStep}, {38.0f, 33.0f}},
        {{1.0f, 1.0f, segmentStep}, {1020.0f, 87.0f}},
        {{0.5f, 0.5f, segmentLinear}, {529.0f, 60.0f}},
        {{0.25f, 1.0f, segmentSmooth}, {283.5f, 87.0f}},
    };
    for (const auto& tc : cases)
    {
        EXPECT_EQ(positionOf(faceGraph, tc.point), tc.expected) << tc.point.phase << " " << tc.point.cut;
        EXPECT_EQ(positionAt(faceGraph, tc.point.phase, tc.point.cut), tc.expected);
    }
}

TEST(PatternGeometry, TheNearestPointInUseWinsAndTheLowerIndexOnATie)
{
    auto p = patternOf({{0.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}});
    p.points[3] = {0.52f, 0.0f, segmentLinear}; // beyond the count: never taken
    struct Case
    {
        juce::Point<float> position;
        int index;
        float distance;
    };
    // The unused point lies at 38 + 0.52 * 982 = 548.6, only 9.6 from x 539, yet index 1 at
    // distance 10 must win. In the tie both neighbours are 245.5 away.
    const Case cases[] = {
        {{38.0f, 33.0f}, 0, 0.0f},
        {{529.0f, 43.0f}, 1, 10.0f},
        {{539.0f, 33.0f}, 1, 10.0f},          // nearer the unused point at 52 %
        {{283.5f, 33.0f}, 0, 245.5f},         // halfway between the first two
        {{2000.0f, 33.0f}, 2, 980.0f},        // far outside
        {{1020.0f, 33.0f + 30.0f}, 2, 30.0f}, // under the last
    };
    for (const auto& tc : cases)
    {
        // The search has no distance limit: even a position 980 pixels away yields an index.
        // Whether that is close enough is decided separately by overPoint.
        const auto nearest = nearestPoint(p, faceGraph, tc.position);
        EXPECT_EQ(nearest.index, tc.index) << tc.position.toString();
        EXPECT_FLOAT_EQ(nearest.distance, tc.distance) << tc.position.toString();
    }
}

TEST(PatternGeometry, TheGrabRadiusIsTenCanvasPixelsAndSevenOnScreenAtLeast)
{
    struct Case
    {
        float scale, radius;
    };
    // The radius is the larger of 10 and 7 / scale: at 0.5 that is 14, and at 0.7 both are 10. A
    // scale of zero or less cannot be divided by sensibly and gives the plain 10.
    const Case cases[] = {{1.0f, 10.0f},  {1.5f, 10.0f}, {0.7f, 10.0f}, {0.5f, 14.0f},
                          {0.25f, 28.0f}, {0.0f, 10.0f}, {-1.0f, 10.0f}};
    for (const auto& tc : cases)
        EXPECT_FLOAT_EQ(grabRadius(tc.scale), tc.radius) << tc.scale;
}

TEST(PatternGeometry, ThePointerIsOverAPointWithinTheRadiusAndTheMargin)
{
    struct Case
    {
        juce::Point<float> position;
        float distance;
        bool over;
    };
    // Both conditions must hold, and both limits are inclusive. The margin is 7 pixels around the
    // graph, so it runs from x 31 and down to y 94. The fourth row has a distance within the
    // radius and fails on the margin alone.
    const Case cases[] = {
        {{40.0f, 40.0f}, 10.0f, true},   // on the radius
        {{40.0f, 40.0f}, 10.01f, false}, // just beyond it
        {{31.0f, 33.0f}, 7.0f, true},    // on the margin's edge
        {{30.9f, 33.0f}, 7.1f, false},   // outside the margin
        {{38.0f, 93.9f}, 6.9f, true},    // below the graph, inside the margin
    };
    // The nearest result is made up by hand from an index and a distance, so each limit can be
    // tested by itself; the distance need not match the position.
    for (const auto& tc : cases)
        EXPECT_EQ(overPoint(faceGraph, tc.position, {0, tc.distance}, 10.0f), tc.over)
            << tc.position.toString();
}

TEST(PatternGeometry, APointsAreaSpansItsNeighboursAndItsHoverDisc)
{
    const auto p = patternOf({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    struct Case
    {
        int index;
        juce::Rectangle<int> area;
    };
    // The box around the points involved grows by 9 pixels on each side. For index 0 it runs from
    // 38 - 9 = 29 to 529 + 9 = 538, which is 509 wide. An end point has one neighbour only, so its
    // own position closes the other side.
    const Case cases[] = {
        {0, {29, 24, 509, 72}},  // from itself to the next point
        {1, {29, 24, 1000, 72}}, // both neighbours
        {2, {520, 24, 509, 72}}, // from the previous point to itself
    };
    for (const auto& tc : cases)
        EXPECT_EQ(pointArea(p, faceGraph, tc.index), tc.area) << tc.index;
    // The disc's box reaches 8 pixels each way from the point at (529, 87), one pixel less than
    // the growth used by pointArea, so it lies inside that area.
    EXPECT_EQ(hoverArea(faceGraph, p.points[1]), juce::Rectangle<int>(521, 79, 16, 16));
}

TEST(PatternGeometry, ThePointerGivesATimeAndACutInsideTheGraph)
{
    struct Case
    {
        juce::Point<float> position;
        double phase, cutPercent;
    };
    // The reverse of positionAt, but clamped to the graph, so a drag that leaves it stops at the
    // edge. Mind the units: the time comes back as a fraction and the cut as a percentage, while a
    // point stores both as fractions.
    const Case cases[] = {
        {{38.0f, 33.0f}, 0.0, 0.0},
        {{529.0f, 60.0f}, 0.5, 50.0},
        {{0.0f, 0.0f}, 0.0, 0.0},
        {{5000.0f, 500.0f}, 1.0, 100.0},
    };
    for (const auto& tc : cases)
    {
        EXPECT_DOUBLE_EQ(phaseAtX(faceGraph, tc.position.x), tc.phase) << tc.position.toString();
        EXPECT_DOUBLE_EQ(cutPercentAtY(faceGraph, tc.position.y), tc.cutPercent) << tc.position.toString();
    }
}

TEST(PatternGeometry, GridItemsAndStepsGoBothWays)
{
    struct Case
    {
        int item, steps;
    };
    // Item numbers start at 1, which stands for the free grid with 0 steps. Only these four pairs
    // survive the round trip; a value outside them falls back to no grid in either direction.
    const Case cases[] = {{1, 0}, {2, 8}, {3, 16}, {4, 32}};
    for (const auto& tc : cases)
    {
        EXPECT_EQ(gridStepsForItem(tc.item), tc.steps);
        EXPECT_EQ(gridItemForSteps(tc.steps), tc.item);
    }
    EXPECT_EQ(gridStepsForItem(0), 0) << "no item is no grid";
    EXPECT_EQ(gridItemForSteps(24), 1) << "a grid the box does not offer shows as free";
}

//==============================================================================

TEST(PatternEdits, ADraggedTimeFollowsTheGridTheEndsAndTheNeighbours)
{
    const auto p = patternOf({{0.0f, 0.0f}, {0.2f, 1.0f}, {0.48f, 0.0f}, {1.0f, 0.0f}});
    struct Case
    {
        int index;
        double phase;
        int grid;
        bool bypass;
        double expected;
    };
    // Snapping rounds to the nearest step: 0.30 * 8 = 2.4 becomes 2 / 8 = 0.25, and 0.30 * 32 =
    // 9.6 becomes 10 / 32 = 0.3125. Neighbours are kept 0.0011 apart, so a drag to 0.60 ends at
    // 0.4789. The end points ignore both the pointer and the grid.
    const Case cases[] = {
        {1, 0.30, 8, false, 0.25},          // onto the eighth
        {1, 0.30, 8, true, 0.30},           // Shift bypasses the grid
        {1, 0.30, 0, false, 0.30},          // no grid
        {1, 0.30, 32, false, 0.3125},       //
        {1, 0.0005, 0, false, 0.0011},      // stops short of the first point
        {1, 0.60, 0, false, 0.48 - 0.0011}, // and of the next one
        {0, 0.40, 0, false, 0.0},           // the first point stays at the start
        {3, 0.40, 8, false, 1.0},           // the last at the end
    };
    for (const auto& tc : cases)
        EXPECT_NEAR(draggedPhase(p, tc.index, tc.phase, tc.grid, tc.bypass), tc.expected, 1e-6)
            << tc.index << " " << tc.phase << " grid " << tc.grid;

    // The point at index 2 would have to lie between 0.5 + 0.0011 and 0.501 - 0.0011. That range
    // is upside down, so clamping to it has no meaning and the old time is kept.
    auto crowded = patternOf({{0.0f, 0.0f}, {0.5f, 0.0f}, {0.5005f, 0.0f}, {0.501f, 0.0f}, {1.0f, 0.0f}});
    EXPECT_FLOAT_EQ((float)draggedPhase(crowded, 2, 0.9, 0, false), 0.5005f) << "no room: it stays";
}

TEST(PatternEdits, KeysNudgeTheCutWithinRangeAndTheTimeBetweenNeighbours)
{
    // The steps are fractions, not percent. Point 1 starts at 0.995, so a step of 0.01 must stop
    // at 1.0, and a step of -0.5 in time would reach -0.2 but stops at 0.0011, the smallest gap
    // after the first point.
    const auto p = patternOf({{0.0f, 0.5f}, {0.3f, 0.995f}, {1.0f, 0.0f}});
    EXPECT_NEAR(nudgedCut(p, 1, 0.01), 1.0, 1e-9);
    EXPECT_NEAR(nudgedCut(p, 2, -0.01), 0.0, 1e-9);
    EXPECT_NEAR(nudgedCut(p, 0, 0.001), 0.501, 1e-6);
    EXPECT_NEAR(nudgedPhase(p, 1, 0.01), 0.31, 1e-6);
    EXPECT_NEAR(nudgedPhase(p, 1, -0.5), 0.0011, 1e-9);
    EXPECT_EQ(nudgedPhase(p, 0, 0.01), 0.0) << "the ends keep their times";
    EXPECT_EQ(nudgedPhase(p, 2, -0.01), 1.0);
}

TEST(PatternEdits, AnInsertKeepsTheSpacingAndTheLimit)
{
    const auto p = patternOf({{0.0f, 0.0f}, {0.48f, 1.0f}, {0.52f, 1.0f}, {1.0f, 0.0f}});
    struct Case
    {
        double phase, cut;
        int index; // -1: refused
    };
    // Unlike a drag, an insert too close to a neighbour is refused, not moved: 0.4805 is 0.0005
    // from 0.48, while 0.482 is 0.002 away and fits. The cut is clamped instead, so 1.7 becomes
    // 1.0, but a NaN or infinite input is refused.
    const Case cases[] = {
        {0.50, 0.37, 2},
        {0.4805, 0.5, -1},
        {0.5195, 0.5, -1},
        {0.0005, 0.5, -1},
        {0.9995, 0.5, -1},
        {0.482, 0.5, 2},
        {0.2, 1.7, 1},
        {0.8, 0.1, 3},
        {std::numeric_limits<double>::quiet_NaN(), 0.5, -1},
        {0.5, std::numeric_limits<double>::infinity(), -1},
    };
    for (const auto& tc : cases)
    {
        SCOPED_TRACE(tc.phase);
        const auto inserted = insertPoint(p, tc.phase, tc.cut);
        // Has to be an assert: the lines below read the optional, which is empty for a refused
        // insert.
        ASSERT_EQ(inserted.has_value(), tc.index >= 0);
        if (!inserted)
            continue;
        EXPECT_EQ(inserted->selected, tc.index);
        EXPECT_EQ(inserted->pattern.count, 5);
        const auto& point = inserted->pattern.points[(size_t)tc.index];
        EXPECT_FLOAT_EQ(point.phase, (float)tc.phase);
        EXPECT_FLOAT_EQ(point.cut, (float)juce::jlimit(0.0, 1.0, tc.cut));
        EXPECT_EQ(point.segment, segmentLinear);
        // The point that held this index before is now one place further on, with its time
        // unchanged.
        EXPECT_FLOAT_EQ(inserted->pattern.points[(size_t)tc.index + 1].phase,
                        p.points[(size_t)tc.index].phase)
            << "the later points moved up by one";
    }

    auto full = patternOf({{0.0f, 0.0f},
                           {0.1f, 0.0f},
                           {0.2f, 0.0f},
                           {0.3f, 0.0f},
                           {0.4f, 0.0f},
                           {0.5f, 0.0f},
                           {0.6f, 0.0f},
                           {0.7f, 0.0f},
                           {0.8f, 0.0f},
                           {0.9f, 0.0f},
                           {0.95f, 0.0f},
                           {1.0f, 0.0f}});
    // The time 0.25 is 0.05 from both neighbours, so the spacing rule would allow it and only the
    // count can refuse it.
    EXPECT_FALSE(insertPoint(full, 0.25, 0.5)) << "twelve points are the most";

    const auto halfway = insertAfter(p, 0);
    ASSERT_TRUE(halfway);
    // The new point is halfway to the next in both time and cut: from (0, 0) and (0.48, 1) it gets
    // 0.24 and 0.5.
    EXPECT_FLOAT_EQ(halfway->pattern.points[1].phase, 0.24f);
    EXPECT_FLOAT_EQ(halfway->pattern.points[1].cut, 0.5f);
    EXPECT_FALSE(insertAfter(p, 3)) << "nothing follows the last point";
}

TEST(PatternEdits, OnlyInteriorPointsAreDeleted)
{
    const auto p = patternOf({{0.0f, 0.0f}, {0.3f, 1.0f}, {0.6f, 0.5f}, {1.0f, 0.0f}});
    struct Case
    {
        int index;
        bool deleted;
        int selected;
    };
    // After a delete the selection stays on an interior point: removing index 1 selects the point
    // that moved into its place, removing index 2 selects the one before. The selected value in
    // the refused rows is not looked at.
    const Case cases[] = {{0, false, 0}, {3, false, 0}, {1, true, 1}, {2, true, 1}, {-1, false, 0}};
    for (const auto& tc : cases)
    {
        const auto d = deletePoint(p, tc.index);
        ASSERT_EQ(d.has_value(), tc.deleted) << tc.index;
        if (!d)
            continue;
        EXPECT_EQ(d->pattern.count, 3);
        EXPECT_EQ(d->selected, tc.selected);
        // The later points close the gap, so the deleted index now holds its former successor.
        EXPECT_FLOAT_EQ(d->pattern.points[(size_t)tc.index].phase, p.points[(size_t)tc.index + 1].phase);
    }
    const auto three = patternOf({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    const auto two = deletePoint(three, 1);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->pattern.count, 2);
    EXPECT_EQ(two->selected, 0) << "two points left: the first is selected";
    // With two points left both are ends, so neither can go and a pattern cannot shrink below two
    // by deleting.
    EXPECT_FALSE(deletePoint(two->pattern, 0));
    EXPECT_FALSE(deletePoint(two->pattern, 1));
}

//==============================================================================

TEST(MultipointPainter, TheEnvelopeFollowsEveryChangeOfThePatternAndIsBuiltOncePerChange)
{
    using testsupport::paintedBy;
    MultipointPaintState state;
    state.bounds = {0, 0, 1024, 106};
    state.pattern = patternOf({{0.0f, 0.0f}, {0.52f, 1.0f}, {1.0f, 0.0f}});
    state.depthDb = 12.0f;
    MultipointPainter painter;
    (void)paintedBy(painter, state);
    (void)paintedBy(painter, state);
    // Two paints of an unchanged state build the path once, so the second one came from the cache.
    EXPECT_EQ(painter.getPathRebuilds(), 1);

    // The plus turns each lambda into a plain function pointer; without it every lambda has its
    // own type and the list could not be formed. The changes add up in the shared state: the third
    // paint has the moved point, the step segment and the new width.
    for (auto change : {+[](MultipointPaintState& s) { s.pattern.points[1].phase = 0.6f; },
                        +[](MultipointPaintState& s) { s.pattern.points[1].segment = segmentStep; },
                        +[](MultipointPaintState& s) {
                            s.bounds = {0, 0, 900, 106};
                        }})
    {
        const int before = painter.getPathRebuilds();
        change(state);
        const auto painted = paintedBy(painter, state);
        EXPECT_EQ(painter.getPathRebuilds(), before + 1);
        // A new painter has no cache to reuse, so its picture serves as the reference. The rebuild
        // count alone would not show a path rebuilt from old values; a pixel comparison does.
        MultipointPainter fresh;
        EXPECT_EQ(testsupport::differingPixels(painted, paintedBy(fresh, state)), 0)
            << "the picture after a change is the one of the new pattern";
    }
    // These fields change the picture but not the envelope's shape, so they must not count as a
    // reason to rebuild, or each move of the pointer over a point would cost a new path.
    state.selected = 2;
    state.hovered = 0;
    state.focused = true;
    const int before = painter.getPathRebuilds();
    (void)paintedBy(painter, state);
    EXPECT_EQ(painter.getPathRebuilds(), before) << "the selection, hover and focus keep the path";
}

} // namespace
} // namespace quill::pattern
