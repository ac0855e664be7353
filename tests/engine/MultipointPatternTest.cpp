/*
 * Follows a multipoint pattern from raw parameters to the cut at a given phase. readPattern turns
 * percentages into fractions and returns points that are already repaired, ordered and spaced;
 * normalisePattern does the repair for a pattern filled in directly. patternCutAt then
 * interpolates between neighbouring points, and has to cope with points that were never
 * normalised. PatternEvaluator must return exactly the same cuts while remembering state between
 * calls. Phases and cuts run from 0 to 1 in a pattern, but from 0 to 100 in the parameters.
 */
#include "engine/MultipointPattern.h"
#include "engine/EngineMath.h"
#include "engine/EngineTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace quill
{
namespace
{

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

RawParameters enabledPattern()
{
    RawParameters params;
    params.patternEnabled = 1.0f;
    return params;
}

// Points are numbered from 1 and stored as consecutive triples of phase, cut and segment, so point
// 2 occupies entries 3 to 5. A point number of 0 would index outside the array.
void setPoint(RawParameters& params, int pointNumber, float phase, float cut, float segment)
{
    const size_t base = static_cast<size_t>(3 * (pointNumber - 1));
    params.points[base] = phase;
    params.points[base + 1] = cut;
    params.points[base + 2] = segment;
}

TEST(ReadPattern, DisabledGivesTheDefaultPattern)
{
    RawParameters params;
    // Neither the count nor the changed phase of point 2 may show through while the pattern is
    // disabled.
    params.patternCount = 3.0f;
    params.points[3] = 70.0f;
    const MultipointPattern pattern = readPattern(params);
    const MultipointPattern defaults;
    EXPECT_FALSE(pattern.enabled);
    EXPECT_EQ(pattern.count, defaults.count);
    EXPECT_EQ(pattern.points[1].phase, defaults.points[1].phase);
    EXPECT_EQ(patternCutAt(pattern, 0.5), 0.0f);
}

TEST(ReadPattern, DefaultParametersGiveFourDips)
{
    const MultipointPattern pattern = readPattern(enabledPattern());
    ASSERT_TRUE(pattern.enabled);
    ASSERT_EQ(pattern.count, 10);
    // The pair 0.019 and 0.021 brackets a jump from no cut to almost full cut. The 0.5 values, a
    // quarter cycle apart, are the midpoints of the four returns to no cut. A tolerance of 0
    // demands an exact result.
    const struct
    {
        double phase;
        float cut, tolerance;
    } cases[] = {
        {0.0, 0.0f, 0.0f},    {0.01, 0.0f, 0.0f},   {0.019, 0.0f, 0.0f},  {0.021, 0.99993f, 1e-4f},
        {0.125, 0.5f, 1e-5f}, {0.25, 0.0f, 0.0f},   {0.375, 0.5f, 1e-5f}, {0.625, 0.5f, 1e-5f},
        {0.875, 0.5f, 1e-5f}, {0.9, 0.325f, 1e-3f}, {0.99, 0.0f, 0.0f},   {1.0, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(patternCutAt(pattern, c.phase), c.cut, c.tolerance) << "phase " << c.phase;
}

TEST(ReadPattern, CountTwoIsAStraightRamp)
{
    RawParameters params = enabledPattern();
    params.patternCount = 2.0f;
    setPoint(params, 1, 0.0f, 100.0f, 1.0f);
    setPoint(params, 2, 100.0f, 0.0f, 1.0f);
    const MultipointPattern pattern = readPattern(params);
    for (int i = 0; i <= 100; ++i)
    {
        const double phase = i / 100.0;
        EXPECT_NEAR(patternCutAt(pattern, phase), 1.0 - phase, 1e-6) << phase;
    }
}

TEST(ReadPattern, RoundsAndQuantisesLikeTheParameters)
{
    // Halves round to the even neighbour, so 2.5 gives 2 while 3.5 gives 4. The result is then
    // limited to 2 to 12, and NaN gives the default of 10.
    const struct
    {
        float count;
        int expected;
    } counts[] = {{2.5f, 2}, {3.5f, 4}, {1.0f, 2}, {40.0f, 12}, {nan, 10}, {7.4f, 7}};
    for (const auto& c : counts)
    {
        RawParameters params = enabledPattern();
        params.patternCount = c.count;
        EXPECT_EQ(readPattern(params).count, c.expected) << c.count;
    }

    // Segments are rounded and limited in the same way: -3 becomes the first kind and 9 the last,
    // while NaN becomes linear.
    const struct
    {
        float segment;
        int expected;
    } segments[] = {{0.5f, segmentStep},
                    {1.5f, segmentSmooth},
                    {-3.0f, segmentStep},
                    {9.0f, segmentSmooth},
                    {nan, segmentLinear}};
    for (const auto& s : segments)
    {
        RawParameters params = enabledPattern();
        setPoint(params, 2, 30.0f, 50.0f, s.segment);
        EXPECT_EQ(readPattern(params).points[1].segment, s.expected) << s.segment;
    }

    RawParameters params = enabledPattern();
    setPoint(params, 2, 30.004f, 50.04f, 1.0f);
    setPoint(params, 3, 30.006f, 150.0f, 1.0f);
    const MultipointPattern pattern = readPattern(params);
    // Phases are rounded to 0.01 %, so 30.004 becomes 30.00. The cut of 50.04 likewise drops to
    // 50.0, and the 150 given for point 3 is limited to full cut.
    EXPECT_NEAR(pattern.points[1].phase, 0.30f, 1e-7f);
    EXPECT_NEAR(pattern.points[1].cut, 0.50f, 1e-7f);
    EXPECT_NEAR(pattern.points[2].phase, 0.301f,
                1e-6f); // quantised to 30.01 %, then pushed 0.1 % after point 2
    EXPECT_EQ(pattern.points[2].cut, 1.0f);
}

TEST(NormalisePattern, PushesCoincidentPointsApart)
{
    RawParameters params = enabledPattern();
    setPoint(params, 3, 48.0f, 0.0f, 0.0f);
    setPoint(params, 4, 48.0f, 100.0f, 2.0f);
    const MultipointPattern pattern = readPattern(params);
    EXPECT_NEAR(pattern.points[3].phase, 0.481f, 1e-6f);
    // Compared in double because a float rounded to just under 0.481 would make the gap slightly
    // shorter than the required 0.001.
    EXPECT_GE(static_cast<double>(pattern.points[3].phase),
              static_cast<double>(pattern.points[2].phase) + 0.001);
}

TEST(NormalisePattern, TwelvePointsAtTheSameTimeEndUpSpaced)
{
    RawParameters params = enabledPattern();
    params.patternCount = 12.0f;
    for (int k = 1; k <= 12; ++k)
        setPoint(params, k, 50.0f, 50.0f, 1.0f);
    const MultipointPattern pattern = readPattern(params);
    // The first and last points are pinned to the ends of the cycle whatever phase they were
    // given. The ten between them fan out from 0.5 in steps of 0.001, the last landing on 0.509.
    EXPECT_EQ(pattern.points[0].phase, 0.0f);
    EXPECT_EQ(pattern.points[11].phase, 1.0f);
    for (int k = 1; k <= 10; ++k)
        EXPECT_NEAR(pattern.points[static_cast<size_t>(k)].phase, 0.5f + 0.001f * static_cast<float>(k - 1),
                    1e-6f)
            << k;
}

TEST(NormalisePattern, LateInteriorPointIsLimitedSoTheRestFits)
{
    RawParameters params = enabledPattern();
    params.patternCount = 12.0f;
    for (int k = 1; k <= 12; ++k)
        setPoint(params, k, 8.0f * static_cast<float>(k - 1), 0.0f, 1.0f);
    setPoint(params, 11, 99.99f, 100.0f, 1.0f);
    const MultipointPattern pattern = readPattern(params);
    // Point 11 must leave 0.001 before the final point at 1, which caps it at 0.999. The cap is
    // rounded down to a float, since rounding up would shrink that gap.
    EXPECT_EQ(pattern.points[10].phase, largestFloatNotAbove(0.999));
    EXPECT_NEAR(pattern.points[10].phase, 0.999f, 1e-7f);
    EXPECT_EQ(pattern.points[11].phase, 1.0f);
}

TEST(NormalisePattern, RepairsNonFiniteAndOutOfRangeValues)
{
    MultipointPattern pattern;
    pattern.enabled = true;
    pattern.count = 5;
    // The first point's phase of 0.3 and the last one's 0.2 are both overridden by the ends of the
    // cycle, so only the interior phases need repair.
    pattern.points[0] = {0.3f, 2.0f, 1};
    pattern.points[1] = {nan, nan, 7};
    pattern.points[2] = {-0.4f, -1.0f, -1};
    pattern.points[3] = {nan, 0.25f, 2};
    pattern.points[4] = {0.2f, 0.5f, 0};
    pattern.points[6] = {nan, 0.5f, 0};
    const MultipointPattern result = normalisePattern(pattern);

    EXPECT_EQ(result.points[0].phase, 0.0f);
    EXPECT_EQ(result.points[0].cut, 1.0f);
    EXPECT_NEAR(result.points[1].phase, 0.25f, 1e-7f); // spread evenly: 1 / (count - 1)
    EXPECT_EQ(result.points[1].cut, 0.0f);
    // An unknown segment becomes linear here, unlike in readPattern, where an out-of-range
    // parameter is limited to the nearest kind.
    EXPECT_EQ(result.points[1].segment, segmentLinear);
    EXPECT_NEAR(result.points[2].phase, 0.251f, 1e-6f); // clamped to 0, then pushed after point 2
    EXPECT_EQ(result.points[2].cut, 0.0f);
    EXPECT_EQ(result.points[2].segment, segmentLinear);
    // Index 3 of 5 points has an even-spacing position of 3 / 4, already far enough from its
    // neighbour to need no push.
    EXPECT_NEAR(result.points[3].phase, 0.75f, 1e-7f);
    EXPECT_EQ(result.points[4].phase, 1.0f);
    // Even spacing would put index 6 at 6 / 4, past the cycle, so it ends up at 1.
    EXPECT_EQ(result.points[6].phase, 1.0f); // beyond the count: repaired but never used
    for (int k = 1; k < result.count; ++k)
        EXPECT_GE(static_cast<double>(result.points[static_cast<size_t>(k)].phase),
                  static_cast<double>(result.points[static_cast<size_t>(k - 1)].phase) + 0.001 - 1e-9)
            << k;
}

TEST(NormalisePattern, KeepsPointsBeyondTheCountOutOfTheSound)
{
    RawParameters params = enabledPattern();
    params.patternCount = 2.0f;
    setPoint(params, 1, 0.0f, 0.0f, 1.0f);
    setPoint(params, 2, 100.0f, 0.0f, 1.0f);
    // Lies beyond the count of 2 with a full cut, so any influence on the sound would lift the
    // flat zero curve checked below.
    setPoint(params, 3, 50.0f, 100.0f, 2.0f);
    const MultipointPattern pattern = readPattern(params);
    EXPECT_NEAR(pattern.points[2].phase, 0.5f, 1e-7f);
    EXPECT_EQ(pattern.points[2].cut, 1.0f);
    for (double phase = 0.0; phase <= 1.0; phase += 0.05)
        EXPECT_EQ(patternCutAt(pattern, phase), 0.0f) << phase;
}

// A point's segment shapes the stretch from that point to the next, so firstSegment affects phases
// from 0 up to 0.5 and nothing after.
MultipointPattern threePoints(int firstSegment)
{
    MultipointPattern pattern;
    pattern.enabled = true;
    pattern.count = 3;
    pattern.points[0] = {0.0f, 0.2f, firstSegment};
    pattern.points[1] = {0.5f, 0.8f, segmentLinear};
    pattern.points[2] = {1.0f, 0.4f, segmentLinear};
    return pattern;
}

TEST(PatternCutAt, SegmentShapes)
{
    // A step holds 0.2 until exactly 0.5, where the second point takes over. For smooth, phase
    // 0.125 is a quarter of the way along, and 3t² - 2t³ gives 0.15625. The last two rows agree
    // because the first segment has no say at 0.75.
    const struct
    {
        int segment;
        double phase;
        float cut;
    } cases[] = {
        {segmentStep, 0.25, 0.2f},
        {segmentStep, 0.4999, 0.2f},
        {segmentStep, 0.5, 0.8f},
        {segmentLinear, 0.25, 0.5f},
        {segmentSmooth, 0.25, 0.5f},
        {segmentSmooth, 0.125, 0.2f + 0.6f * 0.15625f},
        {7, 0.25, 0.5f},
        {segmentLinear, 0.75, 0.6f},
        {segmentStep, 0.75, 0.6f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(patternCutAt(threePoints(c.segment), c.phase), c.cut, 1e-6f)
            << "segment " << c.segment << " phase " << c.phase;
}

TEST(PatternCutAt, OutsideTheCycleAndNonFinite)
{
    const MultipointPattern pattern = threePoints(segmentLinear);
    // Phases outside the cycle hold the nearest end instead of wrapping: wrapping -0.5 to 0.5
    // would give 0.8. NaN means no cut.
    EXPECT_EQ(patternCutAt(pattern, -0.5), 0.2f);
    EXPECT_EQ(patternCutAt(pattern, 0.0), 0.2f);
    EXPECT_EQ(patternCutAt(pattern, 1.0), 0.4f);
    EXPECT_EQ(patternCutAt(pattern, 3.0), 0.4f);
    EXPECT_EQ(patternCutAt(pattern, std::numeric_limits<double>::quiet_NaN()), 0.0f);

    MultipointPattern disabled = pattern;
    disabled.enabled = false;
    EXPECT_EQ(patternCutAt(disabled, 0.25), 0.0f);
}

TEST(PatternCutAt, ReadsUnnormalisedPointsSafely)
{
    MultipointPattern pattern = threePoints(segmentLinear);
    pattern.points[1] = {0.0f, 0.9f, segmentLinear}; // coincides with point 1
    // The stretch between the coincident points has zero width and must not be divided by. Halfway
    // from 0.9 to 0.4 is 0.65; with the NaN cut below read as 0, it is 0.2.
    EXPECT_NEAR(patternCutAt(pattern, 0.5), 0.65f, 1e-6f);
    pattern.points[1].cut = nan;
    EXPECT_NEAR(patternCutAt(pattern, 0.5), 0.2f, 1e-6f);
    pattern.points[2].cut = 5.0f;
    EXPECT_EQ(patternCutAt(pattern, 1.0), 1.0f);
}

// The engine reads one pattern at many phases through a PatternEvaluator, which remembers its segment; every
// result must still be exactly what a fresh patternCutAt gives, however the phase moves.
TEST(PatternEvaluator, RememberedSegmentGivesTheSameCutsAsAFreshLookup)
{
    // Twelve evenly spaced points with cuts alternating between 30 % and 100 % and all three
    // segment kinds in rotation, so using the wrong segment is likely to change the result.
    RawParameters params = enabledPattern();
    params.patternCount = 12.0f;
    for (int k = 1; k <= 12; ++k)
        setPoint(params, k, 100.0f * static_cast<float>(k - 1) / 11.0f, k % 2 == 0 ? 100.0f : 30.0f,
                 static_cast<float>(k % 3));

    std::vector<MultipointPattern> patterns;
    patterns.push_back(readPattern(params));
    MultipointPattern unordered = patterns.back(); // straight from an editor: out of order, duplicates
    unordered.points[3].phase = 0.1f;
    unordered.points[5].phase = unordered.points[6].phase;
    unordered.points[8].phase = nan;
    patterns.push_back(unordered);
    MultipointPattern shortOne = patterns.back();
    shortOne.count = 3;
    patterns.push_back(shortOne);

    // A fixed seed makes the walk identical on every run. The state carries on from one pattern to
    // the next, so each gets a different walk.
    std::uint32_t state = 12345u;
    for (const MultipointPattern& pattern : patterns)
    {
        // Lives for the whole walk, so every lookup starts from the segment the previous phase
        // left behind.
        PatternEvaluator evaluator(pattern);
        double phase = 0.0;
        for (int i = 0; i < 20000; ++i)
        {
            state = state * 1664525u + 1013904223u;
            // The top eight bits choose the move, as the low bits of such a generator repeat
            // quickly. Of 256 values, 200 go forward, 30 jump, 10 land on a point and 16 step
            // back.
            const std::uint32_t choice = state >> 24;
            if (choice < 200)
                phase += 1.0 / 997.0; // forward, as the cycle moves
            else if (choice < 230)
                phase = static_cast<double>(state & 0xffffu) / 65535.0; // a jump anywhere
            else if (choice < 240)
                phase = static_cast<double>(pattern.points[(state >> 4) % 12].phase); // exactly on a point
            else
                phase -= 1.0 / 331.0; // a step back
            // Only the upper end wraps. A step back near 0 leaves the phase negative, and landing
            // on the NaN point keeps it NaN until a later jump or another point, so the comparison
            // covers those inputs too.
            if (phase >= 1.0)
                phase -= 1.0;
            ASSERT_EQ(evaluator.cutAt(phase), patternCutAt(pattern, phase)) << "phase " << phase;
        }
    }
}

} // namespace
} // namespace quill
