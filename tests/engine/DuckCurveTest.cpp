#include "engine/DuckCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quill
{
namespace
{

struct PhaseCut
{
    double phase;
    float cut;
};

constexpr float cutTolerance = 1e-6f;

void expectCuts(const DuckCurve& curve, std::initializer_list<PhaseCut> cases, float tolerance = cutTolerance)
{
    for (const auto& c : cases)
        EXPECT_NEAR(cutAt(curve, c.phase), c.cut, tolerance) << "phase " << c.phase;
}

TEST(PresetCurve, ShapesByIndexWithSmoothAsFallback)
{
    const struct
    {
        int index;
        double hold, returnPhase;
    } cases[] = {{0, 0.045, 0.44}, {1, 0.07, 0.72}, {2, 0.125, 0.96}, {-1, 0.07, 0.72}, {3, 0.07, 0.72}};
    for (const auto& c : cases)
    {
        const DuckCurve curve = makePresetCurve(c.index);
        EXPECT_EQ(curve.hold, c.hold) << c.index;
        EXPECT_EQ(curve.returnPhase, c.returnPhase) << c.index;
        EXPECT_FALSE(curve.nodeEnabled);
        EXPECT_FALSE(curve.invert);
        EXPECT_FALSE(curve.pattern.enabled);
    }
}

TEST(CutAt, SmoothShapeAtItsLandmarks)
{
    expectCuts(makePresetCurve(shapeSmooth), {{0.0, 0.0f},
                                              {0.0007, 0.5f},
                                              {0.0014, 1.0f},
                                              {0.03, 1.0f},
                                              {0.07, 1.0f},
                                              {0.395, 0.5f},
                                              {0.72, 0.0f},
                                              {0.9, 0.0f},
                                              {1.0, 0.0f}});
}

TEST(CutAt, NonFinitePhaseGivesNoCut)
{
    const DuckCurve curves[] = {makePresetCurve(shapeSmooth), makeCustomCurve(7, 72, false, 50, 50, true),
                                makeCustomCurve(7, 72, true, 30, 80, false)};
    for (const auto& curve : curves)
    {
        EXPECT_EQ(cutAt(curve, std::numeric_limits<double>::quiet_NaN()), 0.0f);
        EXPECT_EQ(cutAt(curve, std::numeric_limits<double>::infinity()), 0.0f);
        EXPECT_EQ(cutAt(curve, -std::numeric_limits<double>::infinity()), 0.0f);
    }
}

TEST(CustomCurve, DefaultValuesEqualTheSmoothShape)
{
    const DuckCurve smooth = makePresetCurve(shapeSmooth);
    const DuckCurve custom = makeCustomCurve(7.0f, 72.0f, false, 50.0f, 50.0f, false);
    const DuckCurve centredNode = makeCustomCurve(7.0f, 72.0f, true, 50.0f, 50.0f, false);
    for (int i = 0; i <= 1000; ++i)
    {
        const double phase = i / 1000.0;
        EXPECT_EQ(cutAt(custom, phase), cutAt(smooth, phase)) << phase;
        EXPECT_NEAR(cutAt(centredNode, phase), cutAt(smooth, phase), 1e-6f) << phase;
    }
    expectCuts(centredNode, {{0.2325, 0.84375f}, {0.395, 0.5f}});
}

TEST(CustomCurve, NodeBendsTheReturnThroughIt)
{
    const DuckCurve curve = makeCustomCurve(7.0f, 72.0f, true, 30.0f, 80.0f, false);
    EXPECT_NEAR(curve.nodePhase, 0.265, 1e-12);
    EXPECT_FLOAT_EQ(curve.nodeLevel, 0.8f);
    EXPECT_NEAR(curve.nodeSlope, -1.938, 5e-4);
    EXPECT_NEAR(cutAt(curve, 0.265), 0.8f, cutTolerance);

    // Both Hermite pieces stay monotonic from the hold to the return.
    float previous = cutAt(curve, curve.hold);
    for (double phase = curve.hold; phase <= curve.returnPhase; phase += 0.001)
    {
        const float cut = cutAt(curve, phase);
        EXPECT_LE(cut, previous + 1e-7f) << phase;
        previous = cut;
    }
    EXPECT_NEAR(cutAt(curve, curve.returnPhase), 0.0f, cutTolerance);
}

TEST(CustomCurve, SteepNodeUsesTheMonotonicLimit)
{
    // A deep node close to the return: the smaller secant, not the smooth-return slope, sets the slope.
    const DuckCurve curve = makeCustomCurve(7.0f, 72.0f, true, 90.0f, 95.0f, false);
    const double p = 0.9;
    const double monotonic =
        3.0 * std::min(0.95 / (curve.returnPhase - curve.nodePhase), 0.05 / (curve.nodePhase - curve.hold));
    const double smoothReturn = 6.0 * p * (1.0 - p) / (curve.returnPhase - curve.hold);
    ASSERT_LT(monotonic, smoothReturn);
    EXPECT_NEAR(curve.nodeSlope, -monotonic, 1e-6);
}

TEST(CustomCurve, ClampsAndFallbacks)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float hold, returnPercent;
        double expectedHold, expectedReturn;
    } cases[] = {
        {50.0f, 10.0f, 0.5, 0.51}, // a return below the hold stays 1 % after it
        {0.0f, 100.0f, 0.002, 0.995}, {nan, 72.0f, 0.07, 0.72},     {7.0f, nan, 0.07, 0.72},
        {98.5f, 99.5f, 0.985, 0.995}, {99.0f, 20.0f, 0.985, 0.995},
    };
    for (const auto& c : cases)
    {
        const DuckCurve curve = makeCustomCurve(c.hold, c.returnPercent, false, 50.0f, 50.0f, false);
        EXPECT_NEAR(curve.hold, c.expectedHold, 1e-9) << c.hold << " " << c.returnPercent;
        EXPECT_NEAR(curve.returnPhase, c.expectedReturn, 1e-9) << c.hold << " " << c.returnPercent;
    }

    const DuckCurve nodeFallback = makeCustomCurve(7.0f, 72.0f, true, nan, nan, false);
    EXPECT_NEAR(nodeFallback.nodePhase, 0.395, 1e-12);
    EXPECT_EQ(nodeFallback.nodeLevel, 0.5f);

    const DuckCurve nodeClamped = makeCustomCurve(7.0f, 72.0f, true, 0.0f, 150.0f, false);
    EXPECT_NEAR(nodeClamped.nodePhase, 0.07 + 0.05 * 0.65, 1e-12);
    EXPECT_EQ(nodeClamped.nodeLevel, 1.0f);
    EXPECT_TRUE(std::isfinite(nodeClamped.nodeSlope));
}

TEST(CutAt, InvertedSmoothReleasesThenRises)
{
    expectCuts(makeCustomCurve(7.0f, 72.0f, false, 50.0f, 50.0f, true), {{0.0, 1.0f},
                                                                         {0.003, 0.5f},
                                                                         {0.006, 0.0f},
                                                                         {0.05, 0.0f},
                                                                         {0.07, 0.0f},
                                                                         {0.395, 0.5f},
                                                                         {0.72, 1.0f},
                                                                         {0.9, 1.0f},
                                                                         {1.0, 1.0f}});
}

TEST(CutAt, InvertedAttackFollowsTheHoldWithinLimits)
{
    const struct
    {
        float holdPercent;
        double attack;
    } cases[] = {{0.2f, 0.002}, {0.4f, 0.004}, {50.0f, 0.006}, {7.0f, 0.006}};
    for (const auto& c : cases)
    {
        const DuckCurve curve = makeCustomCurve(c.holdPercent, 72.0f, false, 50.0f, 50.0f, true);
        EXPECT_NEAR(cutAt(curve, c.attack * 0.5), 0.5f, 1e-5f) << c.holdPercent;
        EXPECT_NEAR(cutAt(curve, c.attack), 0.0f, 1e-6f) << c.holdPercent;
    }
}

TEST(CutAt, InvertedNodeCurveMirrorsTheNormalOne)
{
    const DuckCurve normal = makeCustomCurve(7.0f, 72.0f, true, 30.0f, 80.0f, false);
    const DuckCurve inverted = makeCustomCurve(7.0f, 72.0f, true, 30.0f, 80.0f, true);
    for (double phase = 0.01; phase < 1.0; phase += 0.005)
        EXPECT_NEAR(cutAt(inverted, phase), 1.0f - cutAt(normal, phase), 1e-6f) << phase;
}

TEST(CutAt, EnabledPatternIgnoresTheCurveFields)
{
    MultipointPattern pattern;
    pattern.enabled = true;
    pattern.count = 2;
    pattern.points[0] = {0.0f, 1.0f, segmentLinear};
    pattern.points[1] = {1.0f, 0.0f, segmentLinear};

    DuckCurve plain = makePresetCurve(shapeSmooth);
    DuckCurve everything = makeCustomCurve(40.0f, 60.0f, true, 20.0f, 90.0f, true);
    plain.pattern = pattern;
    everything.pattern = pattern;
    for (double phase = 0.0; phase <= 1.0; phase += 0.01)
    {
        EXPECT_EQ(cutAt(plain, phase), cutAt(everything, phase)) << phase;
        EXPECT_NEAR(cutAt(plain, phase), 1.0 - phase, 1e-6) << phase;
    }
}

} // namespace
} // namespace quill
