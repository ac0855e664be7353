#include "engine/KickCurveEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace quill
{
namespace
{

constexpr double rate = 48000.0;
constexpr float threshold = -30.0f; // open level about 0.0316
constexpr float depth = 24.0f;
constexpr double quarterAt120 = 0.5;

class KickCurveEngineTest : public ::testing::Test
{
protected:
    void SetUp() override { engine.prepare(rate); }

    float step(float key, double seconds = quarterAt120)
    {
        return engine.step(key, threshold, curve, depth, seconds);
    }

    // Single-sample key clicks at the given sample positions, silence in between; returns the hit positions.
    std::vector<int> hitsFor(std::initializer_list<int> clicks, int length)
    {
        std::vector<int> hits;
        for (int i = 0; i < length; ++i)
        {
            bool click = false;
            for (int c : clicks)
                click = click || c == i;
            step(click ? 0.5f : 0.0f);
            if (engine.wasHit())
                hits.push_back(i);
        }
        return hits;
    }

    KickCurveEngine engine;
    DuckCurve curve = makePresetCurve(shapeSmooth);
};

TEST(KickCurveEngineRates, AnyFinitePositiveRateIsUsed)
{
    const struct
    {
        double hostRate, engineRate;
    } cases[] = {{44100.0, 44100.0},
                 {1.0e6, 1.0e6},
                 {0.0, 48000.0},
                 {-1.0, 48000.0},
                 {std::numeric_limits<double>::infinity(), 48000.0},
                 {std::numeric_limits<double>::quiet_NaN(), 48000.0},
                 {1.0e300, 1.0e300}};
    for (const auto& c : cases)
    {
        KickCurveEngine engine;
        engine.prepare(c.hostRate);
        EXPECT_EQ(engine.getEngineRate(), c.engineRate) << c.hostRate;
        EXPECT_FLOAT_EQ(engine.getDecay(), static_cast<float>(std::exp(-1.0 / (c.engineRate * 0.012))));
        EXPECT_FLOAT_EQ(engine.getSmoothing(),
                        static_cast<float>(1.0 - std::exp(-1.0 / (c.engineRate * 0.00022))));
        EXPECT_TRUE(engine.isArmed());
        EXPECT_EQ(engine.getGain(), 1.0f);

        // Even at an absurd rate a hit plays and the lockout counts without overflowing.
        DuckCurve curve;
        engine.step(1.0f, -30.0f, curve, 24.0f, 0.5);
        EXPECT_TRUE(engine.wasHit()) << c.hostRate;
    }
}

TEST_F(KickCurveEngineTest, SilentKeyNeverStartsTheCurve)
{
    for (int i = 0; i < 5000; ++i)
        EXPECT_EQ(step(i % 2 == 0 ? 0.0f : std::numeric_limits<float>::quiet_NaN()), 1.0f);
    EXPECT_FALSE(engine.isActive());
}

TEST_F(KickCurveEngineTest, CrossingsInsideTheLockoutGiveOneHit)
{
    // 10 ms apart: the key re-arms (6 ms below the close line) but the second crossing is inside the
    // 960-sample lockout, so it only disarms.
    EXPECT_EQ(hitsFor({0, 480}, 2000), std::vector<int>({0}));
    engine.reset(1.0f);
    // 30 ms apart: two hits, the second restarting the curve.
    EXPECT_EQ(hitsFor({0, 1440}, 2000), std::vector<int>({0, 1440}));
}

TEST_F(KickCurveEngineTest, SecondHitRestartsTheCurveAtPhaseZero)
{
    hitsFor({0}, 1440);
    EXPECT_NEAR(engine.getProgress(), 1440.0 / 24000.0, 1e-9);
    step(0.5f);
    EXPECT_TRUE(engine.wasHit());
    EXPECT_NEAR(engine.getProgress(), 1.0 / 24000.0, 1e-12); // restarted, then advanced by this sample
}

TEST_F(KickCurveEngineTest, RearmingNeedsSixMillisecondsBelowTheCloseLine)
{
    // After the lockout, a key that dipped below the close line for only 5 ms cannot hit again.
    std::vector<int> hits;
    for (int i = 0; i < 4000; ++i)
    {
        float key = 0.0f;
        if (i < 1200 || (i >= 1440 && i < 1500) || i == 2000)
            key = 0.5f; // loud until 25 ms, again briefly at 30 ms, then a click at ~41.7 ms
        if (i >= 1200 && i < 1440)
            key = 0.0f; // 240 samples (5 ms) of silence
        step(key);
        if (engine.wasHit())
            hits.push_back(i);
    }
    // 1440: armed? No: only 240 samples below. 2000: 500 samples below after 1500: armed, outside lockout.
    EXPECT_EQ(hits, std::vector<int>({0, 2000}));
}

TEST_F(KickCurveEngineTest, KeyThatStaysLoudPlaysTheCurveOnce)
{
    int hits = 0;
    int activeSamples = 0;
    for (int i = 0; i < 60000; ++i)
    {
        step(0.5f);
        hits += engine.wasHit() ? 1 : 0;
        activeSamples += engine.isActive() ? 1 : 0;
    }
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(engine.isActive());
    EXPECT_NEAR(activeSamples, 24000, 1);
    EXPECT_EQ(engine.getGain(), 1.0f);
}

TEST_F(KickCurveEngineTest, PlaysTheCurveOverItsDuration)
{
    step(0.5f);
    float minimum = 1.0f;
    for (int i = 1; i < 24000 * 0.3; ++i)
        minimum = std::min(minimum, step(0.0f));
    EXPECT_NEAR(minimum, std::pow(10.0f, -24.0f * 0.05f), 1e-6f); // the full depth during the hold

    // On the return the gain follows the curve at the hit's progress (0.3 of the half second).
    EXPECT_NEAR(step(0.0f), std::pow(10.0f, -24.0f * cutAt(curve, 0.3) * 0.05f), 1e-3f);
    for (int i = 0; i < 24000 * 0.7; ++i)
        step(0.0f);
    EXPECT_FALSE(engine.isActive());
    EXPECT_EQ(engine.getGain(), 1.0f);
}

TEST_F(KickCurveEngineTest, DurationFallsBackForUnusableSeconds)
{
    const double seconds[][2] = {{0.5, 1.0 / 24000.0},
                                 {1.0 / 3.0, 1.0 / 16000.0},
                                 {2.0, 1.0 / 96000.0},
                                 {0.0, 1.0 / 24000.0},
                                 {-1.0, 1.0 / 24000.0},
                                 {std::numeric_limits<double>::quiet_NaN(), 1.0 / 24000.0},
                                 {1e-9, 1.0}};
    for (const auto& s : seconds)
    {
        engine.reset(1.0f);
        step(0.5f, s[0]);
        EXPECT_NEAR(engine.getIncrement(), s[1], 1e-12) << s[0];
    }
}

TEST_F(KickCurveEngineTest, ThresholdAndDepth)
{
    engine.step(0.0f, -60.0f, curve, depth, 0.5);
    EXPECT_NEAR(engine.getOpenLevel(), 0.001f, 1e-7f);
    engine.step(0.0011f, -60.0f, curve, depth, 0.5);
    EXPECT_TRUE(engine.wasHit());

    engine.reset(1.0f);
    engine.step(0.0f, std::numeric_limits<float>::quiet_NaN(), curve, depth, 0.5);
    EXPECT_NEAR(engine.getOpenLevel(), 0.0316228f, 1e-6f);

    const float depths[][2] = {
        {0.0f, 0.0f}, {-5.0f, 0.0f}, {120.0f, 96.0f}, {std::numeric_limits<float>::quiet_NaN(), 24.0f}};
    for (const auto& d : depths)
    {
        engine.reset(1.0f);
        for (int i = 0; i < 300; ++i)
            engine.step(i == 0 ? 1.0f : 0.0f, threshold, curve, d[0], 0.5);
        EXPECT_EQ(engine.getDepth(), d[1]);
        EXPECT_NEAR(engine.getGain(), std::pow(10.0f, -d[1] * 0.05f), 1e-6f) << d[0];
    }
}

TEST_F(KickCurveEngineTest, PlayingHitKeepsItsCurve)
{
    KickCurveEngine reference;
    reference.prepare(rate);
    const DuckCurve tight = makePresetCurve(shapeTight);

    step(0.5f);
    reference.step(0.5f, threshold, curve, depth, 0.5);
    for (int i = 0; i < 20000; ++i)
    {
        // The block's curve changes to Tight while the Smooth hit plays.
        EXPECT_EQ(engine.step(0.0f, threshold, tight, depth, 0.5),
                  reference.step(0.0f, threshold, curve, depth, 0.5));
    }
    EXPECT_EQ(engine.getCurve().hold, curve.hold);
}

TEST_F(KickCurveEngineTest, ResetStartsArmedFromTheGivenGain)
{
    const float starts[][2] = {
        {0.25f, 0.25f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {std::numeric_limits<float>::infinity(), 1.0f}};
    for (const auto& s : starts)
    {
        step(0.5f);
        engine.reset(s[0]);
        EXPECT_EQ(engine.getGain(), s[1]);
        EXPECT_TRUE(engine.isArmed());
        EXPECT_FALSE(engine.isActive());
        EXPECT_EQ(engine.getProgress(), 1.0);
        EXPECT_EQ(engine.getEnvelope(), 0.0f);
    }
}

} // namespace
} // namespace quill
