/*
 * Drives a gain computer one sample at a time and checks its gain, gate, hit flag, envelope and
 * recovery. Kick tests feed key levels through stepKick, while sync tests call step with a cycle
 * position and a curve. The accessors describe the latest sample, so the order of stepping and
 * checking matters. Most expectations are sample counts at 48 kHz, where 6 ms is 288 samples, 20
 * ms is 960 and 100 ms is 4800.
 */
#include "engine/GainComputer.h"
#include "engine/BlockSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quill
{
namespace
{

constexpr double rate = 48000.0;

BlockSettings kickSettings()
{
    BlockSettings settings;
    settings.mode = modeKick;
    return settings;
}

class GainComputerTest : public ::testing::Test
{
protected:
    void SetUp() override { computer.prepare(rate); }

    // Passes no sync and position 0, so the key level is the one input that varies between calls.
    float stepKick(float key) { return computer.step(settings, false, 0.0, key); }

    GainComputer computer;
    BlockSettings settings = kickSettings();
};

TEST(GainComputerRates, TimesBecomeSampleCounts)
{
    // Close time is 6 ms and lockout 20 ms, rounded to whole samples. A rate of 768 kHz is
    // accepted, while 800 kHz, zero, negative and NaN rates fall back to 48 kHz. At 10 Hz the
    // products are 0.06 and 0.2, which would round to zero without the minimum of one.
    const struct
    {
        double hostRate, engineRate;
        int closeSamples, lockoutSamples;
    } cases[] = {
        {48000.0, 48000.0, 288, 960},
        {44100.0, 44100.0, 265, 882}, // 264.6 rounds up
        {768000.0, 768000.0, 4608, 15360},
        {0.0, 48000.0, 288, 960},
        {-44100.0, 48000.0, 288, 960},
        {800000.0, 48000.0, 288, 960},
        {std::numeric_limits<double>::quiet_NaN(), 48000.0, 288, 960},
        {10.0, 10.0, 1, 1}, // never below one sample
    };
    for (const auto& c : cases)
    {
        GainComputer computer;
        computer.prepare(c.hostRate);
        EXPECT_EQ(computer.getEngineRate(), c.engineRate) << c.hostRate;
        EXPECT_EQ(computer.getCloseSamples(), c.closeSamples) << c.hostRate;
        EXPECT_EQ(computer.getLockoutSamples(), c.lockoutSamples) << c.hostRate;
    }
}

TEST(GainComputerRates, ConstructedForTheDefaultsAt48k)
{
    // prepare is deliberately not called here: the constructor alone must give 24 dB depth, a -30
    // dB threshold and 100 ms recovery.
    GainComputer computer;
    EXPECT_EQ(computer.getEngineRate(), 48000.0);
    EXPECT_DOUBLE_EQ(computer.getRecoveryStep(), 1.0 / 4800.0);
    EXPECT_NEAR(computer.getFullDepthGain(), std::pow(10.0f, -24.0f / 20.0f), 1e-6f);
    EXPECT_NEAR(computer.getOpenLevel(), std::pow(10.0f, -30.0f / 20.0f), 1e-6f);
    EXPECT_EQ(computer.getGain(), 1.0f);
    EXPECT_EQ(computer.getRecoveryProgress(), 1.0);
}

TEST_F(GainComputerTest, CacheClampsAndFallbacks)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The third row shows the upper limits: 96 dB depth, 0 dB threshold and 5000 ms, which is
    // 240000 samples. The last row shows the threshold floor of -120 dB, and a zero recovery time
    // that finishes in one sample. NaN gives the default for each value.
    const struct
    {
        float depth, threshold, recovery;
        float fullDepthGain, openLevel;
        double recoveryStep;
    } cases[] = {
        {24.0f, -60.0f, 100.0f, 0.0630957f, 0.001f, 1.0 / 4800.0},
        {-12.0f, -6.0f, 20.0f, 0.2511886f, 0.5011872f, 1.0 / 960.0}, // negative depth counts by its size
        {200.0f, 10.0f, 10000.0f, 1.5848932e-5f, 1.0f, 1.0 / 240000.0},
        {nan, nan, nan, 0.0630957f, 0.0316228f, 1.0 / 4800.0},
        {0.0f, -200.0f, 0.0f, 1.0f, 1e-6f, 1.0},
    };
    for (const auto& c : cases)
    {
        computer.updateCaches(c.depth, c.threshold, c.recovery);
        EXPECT_NEAR(computer.getFullDepthGain(), c.fullDepthGain, c.fullDepthGain * 1e-5f) << c.depth;
        EXPECT_NEAR(computer.getOpenLevel(), c.openLevel, c.openLevel * 1e-5f) << c.threshold;
        // The close line sits 6 dB below the open level, a factor of 0.5011872. Tolerances scale
        // with the expected value because the levels go down to 1e-6, where a fixed tolerance
        // would accept nearly anything.
        EXPECT_NEAR(computer.getCloseLevel(), c.openLevel * 0.5011872f, c.openLevel * 1e-5f) << c.threshold;
        EXPECT_DOUBLE_EQ(computer.getRecoveryStep(), c.recoveryStep) << c.recovery;
    }
}

TEST_F(GainComputerTest, SilentOrMissingKeyNeverOpens)
{
    // A negative key is rejected rather than rectified, so callers have to pass a magnitude. The
    // computer is not reset between keys, and the envelope must still be exactly 0 after each.
    const float keys[] = {0.0f, 1e-9f, std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity(), -0.9f};
    for (float key : keys)
    {
        for (int i = 0; i < 1000; ++i)
            EXPECT_EQ(stepKick(key), 1.0f);
        EXPECT_FALSE(computer.isGateOpen());
        EXPECT_EQ(computer.getEnvelope(), 0.0f);
    }
}

TEST_F(GainComputerTest, ThresholdAtMinus60)
{
    computer.updateCaches(24.0f, -60.0f, 100.0f);
    stepKick(0.0009f);
    EXPECT_FALSE(computer.isGateOpen());
    // Clears the envelope left by the first key but must keep the cached threshold: at the default
    // open level of about 0.0316, a key of 0.0011 would not open the gate.
    computer.reset();
    stepKick(0.0011f);
    EXPECT_TRUE(computer.isGateOpen());
    EXPECT_TRUE(computer.wasHit());
}

TEST_F(GainComputerTest, ClickHoldsForSixMillisecondsBelowTheCloseLineThenRecovers)
{
    EXPECT_LT(stepKick(1.0f), 1.0f);
    EXPECT_TRUE(computer.wasHit());
    EXPECT_TRUE(computer.isGateOpen());

    // Follow the peak envelope down to the close line.
    int n = 1;
    while (computer.getEnvelope() >= computer.getCloseLevel())
    {
        stepKick(0.0f);
        ++n;
        ASSERT_TRUE(computer.isGateOpen());
        // Turns an envelope that never falls into a failure after one second of samples instead of
        // an endless loop.
        ASSERT_LT(n, 48000);
    }
    // That sample was the first below the line; the gate stays open through the 287th and closes on the
    // 288th.
    for (int i = 2; i < 288; ++i)
    {
        stepKick(0.0f);
        ASSERT_TRUE(computer.isGateOpen()) << i;
    }
    EXPECT_EQ(computer.getGain(), computer.getFullDepthGain());
    stepKick(0.0f);
    EXPECT_FALSE(computer.isGateOpen());

    // Recovery over 100 ms: half way at 2400 samples, complete after 4800.
    for (int i = 1; i < 2400; ++i)
        stepKick(0.0f);
    // The closing sample already counts as the first recovery step, so the 2399 samples after it
    // make 2400 of 4800.
    EXPECT_NEAR(computer.getRecoveryProgress(), 0.5, 1e-9);
    // The factor 0.115129255 is ln(10) / 20, which turns decibels into a natural exponent: half of
    // 24 dB gives about 0.251. The tolerance leaves room for the smoothing to lag behind the
    // moving target.
    EXPECT_NEAR(computer.getGain(), std::exp(-24.0f * 0.5f * 0.115129255f), 5e-3f);
    for (int i = 0; i < 2400; ++i)
        stepKick(0.0f);
    EXPECT_NEAR(computer.getRecoveryProgress(), 1.0, 1e-9);
    // Progress is complete but the smoothed gain still trails it, so unity needs the further
    // samples below.
    EXPECT_LT(computer.getGain(), 1.0f);
    for (int i = 0; i < 200; ++i)
        stepKick(0.0f);
    EXPECT_EQ(computer.getRecoveryProgress(), 1.0);
    EXPECT_EQ(computer.getGain(), 1.0f); // snapped: unity leaves the audio untouched
}

TEST_F(GainComputerTest, RetriggerWhileOpenRespectsTheLockout)
{
    // The first hit comes at sample 0, since 0.05 is already above the open level. A spike at 959
    // falls inside the 960-sample lockout and is dropped, not postponed, so the count stays at 1.
    const struct
    {
        int spikeAt;
        int expectedHits;
    } cases[] = {{500, 1}, {959, 1}, {961, 2}, {2000, 2}};
    for (const auto& c : cases)
    {
        computer.reset();
        int hits = 0;
        for (int i = 0; i < 3000; ++i)
        {
            // A steady loud key keeps the gate open; the spike stands out well above it.
            const float key = i == c.spikeAt ? 0.5f : 0.05f;
            stepKick(key);
            hits += computer.wasHit() ? 1 : 0;
            ASSERT_TRUE(computer.isGateOpen());
        }
        EXPECT_EQ(hits, c.expectedHits) << c.spikeAt;
    }
}

TEST_F(GainComputerTest, DepthZeroKeepsUnityWhileOpen)
{
    computer.updateCaches(0.0f, -30.0f, 100.0f);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(stepKick(0.5f), 1.0f);
    EXPECT_TRUE(computer.isGateOpen());
}

TEST_F(GainComputerTest, SyncFollowsTheCurveOnlyWhenOnTheGrid)
{
    BlockSettings sync;
    sync.curve = makePresetCurve(shapeSmooth);
    // Inside the hold of the cycle the gain settles at exactly the full-depth gain.
    for (int i = 0; i < 500; ++i)
        computer.step(sync, true, 3.0 + 0.03 + i * 1e-6, 0.0f);
    EXPECT_EQ(computer.getGain(), computer.getFullDepthGain());

    // The first value of each pair is the synced flag, zero meaning false. Without a usable
    // position the gain must stay at unity rather than hold a cut.
    const double notOnGrid[][2] = {{0.0, 3.03}, // not synced
                                   {1.0, std::numeric_limits<double>::quiet_NaN()},
                                   {1.0, std::numeric_limits<double>::infinity()}};
    for (const auto& c : notOnGrid)
    {
        computer.reset();
        for (int i = 0; i < 500; ++i)
            computer.step(sync, c[0] != 0.0, c[1], 0.0f);
        EXPECT_EQ(computer.getGain(), 1.0f);
    }

    // A cycle without length has no phase, so the position is ignored and no division by zero can
    // reach the gain.
    sync.cycleLength = 0.0;
    computer.reset();
    computer.step(sync, true, 3.03, 0.0f);
    EXPECT_EQ(computer.getGain(), 1.0f);
}

TEST_F(GainComputerTest, NegativePositionsWrapIntoTheCycle)
{
    BlockSettings sync;
    sync.cycleLength = 1.0;
    sync.curve = makePresetCurve(shapeSmooth);
    for (int i = 0; i < 500; ++i)
        computer.step(sync, true, -0.97, 0.0f); // phase 0.03: inside the hold
    EXPECT_EQ(computer.getGain(), computer.getFullDepthGain());
}

TEST_F(GainComputerTest, InvertedSyncCurveSmoothsMoreSlowly)
{
    // One-pole coefficients for 0.3 ms and 0.22 ms: about 0.0671 and 0.0904 per sample. From unity
    // towards 0.0631, one step therefore gives about 0.937 or 0.915, which is enough to tell them
    // apart.
    const float slow = static_cast<float>(1.0 - std::exp(-1.0 / (rate * 0.0003)));
    const float fast = static_cast<float>(1.0 - std::exp(-1.0 / (rate * 0.00022)));
    const float full = computer.getFullDepthGain();

    const struct
    {
        bool invert, pattern;
        int mode;
        float coefficient;
    } cases[] = {{true, false, modeSync, slow},
                 {false, false, modeSync, fast},
                 {true, true, modeSync, fast},
                 {true, false, modeKick, fast}};
    for (const auto& c : cases)
    {
        BlockSettings s;
        s.mode = c.mode;
        s.curve = makeCustomCurve(7.0f, 72.0f, false, 50.0f, 50.0f, c.invert);
        if (c.pattern)
        {
            // Both points cut fully, so the pattern gives a full cut at any phase and takes the
            // place of the inverted curve, along with its slower smoothing.
            s.curve.pattern.enabled = true;
            s.curve.pattern.count = 2;
            s.curve.pattern.points[0] = {0.0f, 1.0f, segmentLinear};
            s.curve.pattern.points[1] = {1.0f, 1.0f, segmentLinear};
        }
        // Starting again from unity makes the single step below reveal the coefficient directly.
        computer.reset();
        // Phase 0.9: the inverted curve and the pattern cut fully; in Kick mode a loud key does.
        const float gain = computer.step(s, true, 0.9, c.mode == modeKick ? 1.0f : 0.0f);
        const float cut = c.invert || c.pattern || c.mode == modeKick ? 1.0f : 0.0f;
        const float target = cut == 1.0f ? full : 1.0f;
        EXPECT_FLOAT_EQ(gain, 1.0f + (target - 1.0f) * c.coefficient)
            << c.invert << " " << c.pattern << " " << c.mode;
    }
}

TEST_F(GainComputerTest, ResetDetectorCarriesTheGain)
{
    const float starts[][2] = {
        {0.3f, 0.3f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 1.0f}};
    for (const auto& s : starts)
    {
        // Opens the gate and raises the envelope first, so the checks below prove that
        // resetDetector clears them.
        stepKick(1.0f);
        computer.resetDetector(s[0]);
        EXPECT_EQ(computer.getGain(), s[1]);
        EXPECT_FALSE(computer.isGateOpen());
        EXPECT_EQ(computer.getEnvelope(), 0.0f);
        EXPECT_EQ(computer.getRecoveryProgress(), 1.0);
    }
}

} // namespace
} // namespace quill
