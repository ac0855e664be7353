#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quill
{
namespace
{

using test::kickParameters;
using test::playingHost;
using test::RecordingTaps;
using test::stoppedHost;
using test::TestBlock;
using test::testRate;

constexpr int blockSize = 512;

class DuckingEngineTest : public ::testing::Test
{
protected:
    void SetUp() override { engine.prepare(testRate); }

    BlockResults run(TestBlock& block, const RawParameters& params, const HostPosition& host,
                     bool bypassed = false)
    {
        return engine.processBlock(block.view(), params, host, bypassed, now += 10.0, taps);
    }

    // Kick mode with a loud key held for the whole block: the Follow gate stays open.
    BlockResults runLoudKick(const RawParameters& params, bool bypassed = false)
    {
        TestBlock block(blockSize, 2, 1);
        block.fillProgram();
        std::fill(block.key[0].begin(), block.key[0].end(), 0.5f);
        return run(block, params, stoppedHost(), bypassed);
    }

    DuckingEngine engine;
    RecordingTaps taps;
    double now = 0.0;
};

TEST_F(DuckingEngineTest, EmptyBlockChangesNothing)
{
    TestBlock block(0, 2, 2);
    const BlockResults results = run(block, kickParameters(false), playingHost(120.0, 0.0), true);
    EXPECT_EQ(taps.beginCalls + taps.endCalls + taps.publishCalls + taps.holdClears + taps.scopeResets, 0);
    EXPECT_EQ(results.hits, 0);
    EXPECT_EQ(engine.getCyclePosition().cyclePhase, -1.0f);
    EXPECT_EQ(engine.getHostBpm(), 0.0f);
    EXPECT_EQ(engine.getBypassMix(), 1.0f);
}

TEST_F(DuckingEngineTest, StoppedTransportInSyncLeavesTheAudioBitIdentical)
{
    TestBlock block(blockSize, 2, 2);
    block.fillProgram();
    block.key[0].assign(blockSize, 0.9f); // a loud key does nothing in Sync mode
    const auto original = block.main;
    const BlockResults results = run(block, RawParameters{}, stoppedHost());
    EXPECT_EQ(block.main, original);
    EXPECT_EQ(results.minGain, 1.0f);
    EXPECT_EQ(results.hits, 0);
    EXPECT_EQ(results.outputPeak, results.inputPeak);
    EXPECT_FALSE(results.duckingNow);
}

TEST_F(DuckingEngineTest, TransportStopReturnsToUnity)
{
    TestBlock playing(blockSize, 2, 0);
    playing.fillProgram();
    run(playing, RawParameters{}, playingHost(120.0, 0.02)); // inside the hold of the Smooth curve
    EXPECT_LT(engine.getGainComputer().getGain(), 0.1f);

    TestBlock stopped(blockSize, 2, 0);
    stopped.fillProgram();
    const auto original = stopped.main;
    run(stopped, RawParameters{}, stoppedHost());
    EXPECT_EQ(engine.getGainComputer().getGain(), 1.0f);
    // The tail of the block is untouched once the smoothing has settled.
    for (size_t i = 300; i < blockSize; ++i)
        ASSERT_EQ(stopped.main[0][i], original[0][i]) << i;
}

// At every rate the engine runs at, in every mode, a gain on its way back to unity lands on it exactly, and
// the audio then passes bit-identical. (At the higher rates the smoothing's step near unity rounds away
// before the gain is within the snap distance.)
TEST(DuckingEngineRates, TheGainReturnsExactlyToUnityAtEveryRate)
{
    for (const double rate : {44100.0, 48000.0, 96000.0, 176400.0, 192000.0, 384000.0, 768000.0})
        for (const int mode : {0, 1, 2}) // Sync, Kick Follow, Kick Curve
        {
            SCOPED_TRACE(::testing::Message() << "rate " << rate << ", mode " << mode);
            DuckingEngine engine;
            engine.prepare(rate);
            RecordingTaps taps;
            const RawParameters params = mode == 0 ? RawParameters{} : kickParameters(mode == 2);
            double now = 0.0;

            // The duck: inside the hold of the Sync curve, or a loud key for a block.
            TestBlock duck(blockSize, 2, 1);
            duck.fillProgram();
            duck.fillKey(mode == 0 ? 0.0f : 0.5f);
            const BlockResults ducked =
                engine.processBlock(duck.view(), params, mode == 0 ? playingHost(120.0, 0.02) : stoppedHost(),
                                    false, now += 10.0, taps);
            EXPECT_LT(ducked.lastGain, 0.5f);

            // Then two seconds of silence with the transport stopped.
            TestBlock block(blockSize, 2, 1);
            BlockResults results;
            std::vector<std::vector<float>> original;
            for (int b = 0; b < static_cast<int>(2.0 * rate / blockSize); ++b)
            {
                block.fillProgram();
                original = block.main;
                results = engine.processBlock(block.view(), params, stoppedHost(), false, now += 10.0, taps);
            }
            EXPECT_EQ(results.lastGain, 1.0f);
            EXPECT_EQ(results.minGain, 1.0f);
            EXPECT_EQ(block.main, original);
        }
}

TEST_F(DuckingEngineTest, SyncDucksOnTheHostGrid)
{
    // 120 BPM, quarter notes: one cycle is 24000 samples. Play one cycle in blocks and compare the gain
    // with the curve at each sample's phase.
    RawParameters params;
    TestBlock block(blockSize, 1, 0);
    double ppq = 0.0;
    int sample = 0;
    float minimum = 1.0f;
    for (int b = 0; b < 46; ++b) // 23552 samples: within the first cycle
    {
        std::fill(block.main[0].begin(), block.main[0].end(), 1.0f);
        const BlockResults results = run(block, params, playingHost(120.0, ppq));
        minimum = std::min(minimum, results.minGain);
        for (int i = 0; i < blockSize; ++i, ++sample)
        {
            const double phase = sample / 24000.0;
            const float out = block.main[0][static_cast<size_t>(i)];
            if (phase > 0.01 && phase < 0.07)
            {
                ASSERT_EQ(out, engine.getGainComputer().getFullDepthGain()) << sample;
            }
            else if (phase > 0.73)
            {
                ASSERT_EQ(out, 1.0f) << sample;
            }
        }
        ppq += blockSize / 24000.0;
    }
    EXPECT_EQ(minimum, engine.getGainComputer().getFullDepthGain());
    EXPECT_EQ(engine.getCyclePosition().epoch, 1);
}

TEST_F(DuckingEngineTest, OfflineRenderingDucksTheSameButPublishesNoPosition)
{
    DuckingEngine offlineEngine;
    offlineEngine.prepare(testRate);
    RecordingTaps offlineTaps;
    double ppq = 0.0;
    for (int b = 0; b < 10; ++b)
    {
        HostPosition host = playingHost(120.0, ppq);
        TestBlock live(blockSize, 2, 0);
        live.fillProgram();
        run(live, RawParameters{}, host);

        host.offline = true;
        TestBlock offline(blockSize, 2, 0);
        offline.fillProgram();
        offlineEngine.processBlock(offline.view(), RawParameters{}, host, false, 0.0, offlineTaps);
        ASSERT_EQ(live.main, offline.main) << b;
        ppq += blockSize / 24000.0;
    }
    EXPECT_GE(engine.getCyclePosition().cyclePhase, 0.0f);
    EXPECT_EQ(offlineEngine.getCyclePosition().cyclePhase, -1.0f);
    EXPECT_EQ(offlineTaps.beginPhase, -1.0);
}

TEST_F(DuckingEngineTest, WaveformLanesGetThePublishedPhase)
{
    TestBlock block(blockSize, 2, 1);
    run(block, RawParameters{}, playingHost(120.0, 5.25));
    EXPECT_DOUBLE_EQ(taps.beginPhase, 0.25);
    EXPECT_DOUBLE_EQ(taps.beginPhasePerSample, 1.0 / 24000.0);
    EXPECT_TRUE(taps.beginHasMain);
    EXPECT_TRUE(taps.beginHasKey);
    EXPECT_EQ(taps.waveform.size(), static_cast<size_t>(blockSize));
    EXPECT_EQ(taps.endCalls, 1);
    EXPECT_EQ(taps.publishCalls, 1);

    run(block, kickParameters(false), playingHost(120.0, 5.25 + blockSize / 24000.0));
    EXPECT_EQ(taps.beginPhase, -1.0);
}

TEST_F(DuckingEngineTest, KickWithoutKeyBusStaysAtUnity)
{
    for (bool curve : {false, true})
    {
        TestBlock block(blockSize, 2, 0);
        block.fillProgram();
        const auto original = block.main;
        const BlockResults results = run(block, kickParameters(curve), playingHost(120.0, 0.0));
        EXPECT_EQ(block.main, original) << curve;
        EXPECT_FALSE(results.keyBusActive);
        EXPECT_EQ(results.hits, 0);
        EXPECT_FALSE(taps.beginHasKey);
        EXPECT_FALSE(results.duckingNow);
    }
}

TEST_F(DuckingEngineTest, KickFollowDucksAndReportsItsState)
{
    const BlockResults results = runLoudKick(kickParameters(false));
    EXPECT_EQ(results.hits, 1);
    EXPECT_TRUE(results.kickMode);
    EXPECT_TRUE(results.keyBusActive);
    EXPECT_TRUE(results.followGateOpen);
    EXPECT_FALSE(results.curvePlaying);
    EXPECT_TRUE(results.duckingNow);
    EXPECT_EQ(results.lastGain, engine.getGainComputer().getFullDepthGain());
    EXPECT_FLOAT_EQ(results.keyEnvelopeMax, 0.5f);
    ASSERT_EQ(taps.scope.size(), static_cast<size_t>(blockSize));
    EXPECT_TRUE(taps.scope[0].hit);
    EXPECT_TRUE(taps.scope[0].gateOpen);
    EXPECT_EQ(taps.scope[0].hitValue, 0.0f);
}

TEST_F(DuckingEngineTest, KickCurveReportsItsState)
{
    RawParameters params = kickParameters(true);
    TestBlock block(blockSize, 2, 1);
    block.fillProgram();
    block.key[0][10] = 0.5f;
    const BlockResults results = run(block, params, playingHost(90.0, 0.0));
    EXPECT_EQ(results.hits, 1);
    EXPECT_TRUE(results.curvePlaying);
    EXPECT_FALSE(results.followGateOpen);
    EXPECT_TRUE(engine.isKickCurveActive());
    ASSERT_EQ(taps.scope.size(), static_cast<size_t>(blockSize));
    EXPECT_TRUE(taps.scope[10].hit);
    EXPECT_FALSE(taps.scope[10].gateOpen);
    EXPECT_FLOAT_EQ(taps.scope[10].hitValue, 60.0f / 90.0f);
    EXPECT_DOUBLE_EQ(engine.getKickCurveEngine().getIncrement(), 1.0 / (testRate * 60.0 / 90.0));
}

// In Sync mode the detector still follows the key (its state carries into Kick mode). Through kicks, long
// silences that bring it to rest, key levels just under the silence floor and a kick again, it ends each
// block where a detector stepped sample by sample over the same key ends.
TEST_F(DuckingEngineTest, TheSyncDetectorFollowsTheKeyThroughSilence)
{
    const auto params = RawParameters{};
    GainComputer reference;
    reference.prepare(testRate);
    reference.updateCaches(params.depth, params.threshold, params.recovery);
    for (int b = 0; b < 200; ++b)
    {
        const auto host = playingHost(120.0, b * blockSize * 2.0 / testRate);
        SCOPED_TRACE(b);
        TestBlock block(blockSize, 2, 2);
        block.fillProgram();
        const bool kick = b % 60 == 0 || b == 131; // ~0.6 s apart: long enough to come to rest
        for (int i = 0; i < blockSize; ++i)
        {
            // Silence, a level just under the floor (at rest, either changes nothing) and one just over it,
            // which the envelope follows without opening the gate.
            const float quietLevels[]{0.0f, 0.9e-8f, 3e-8f};
            const float quiet = quietLevels[(b / 7) % 3];
            block.key[0][(size_t)i] = kick && i < 200 ? 0.8f * std::exp(-0.01f * (float)i) : quiet;
            block.key[1][(size_t)i] = -block.key[0][(size_t)i];
        }
        const auto results = run(block, params, host);
        float envelopeMax = 0.0f;
        for (int i = 0; i < blockSize; ++i)
        {
            reference.advanceDetector(std::abs(block.key[0][(size_t)i]));
            envelopeMax = std::max(envelopeMax, reference.getEnvelope());
        }
        const auto& detector = engine.getGainComputer();
        ASSERT_EQ(detector.getEnvelope(), reference.getEnvelope());
        ASSERT_EQ(detector.isGateOpen(), reference.isGateOpen());
        ASSERT_EQ(detector.wasHit(), reference.wasHit());
        ASSERT_EQ(detector.getRecoveryProgress(), reference.getRecoveryProgress());
        ASSERT_EQ(detector.detectorAtRest(), reference.detectorAtRest());
        ASSERT_EQ(results.keyEnvelopeMax, envelopeMax);
    }
}

TEST_F(DuckingEngineTest, SyncModeCountsNoHitsAndWritesNoScope)
{
    TestBlock block(blockSize, 2, 1);
    block.key[0][0] = 0.9f;
    const BlockResults results = run(block, RawParameters{}, stoppedHost());
    EXPECT_EQ(results.hits, 0);
    EXPECT_TRUE(taps.scope.empty());
    EXPECT_TRUE(engine.getGainComputer().isGateOpen()); // the detector still runs for the key meter
    EXPECT_FALSE(results.followGateOpen);
}

TEST_F(DuckingEngineTest, KeyLevelIsTheLouderChannelAndIgnoresNonFiniteSamples)
{
    const struct
    {
        float left, right;
        bool hit;
    } cases[] = {{0.0f, 0.5f, true},
                 {-0.5f, 0.0f, true},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f, false},
                 {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), false},
                 {std::numeric_limits<float>::quiet_NaN(), 0.5f, true}};
    for (const auto& c : cases)
    {
        engine.reset();
        TestBlock block(64, 2, 2);
        block.key[0][3] = c.left;
        block.key[1][3] = c.right;
        EXPECT_EQ(run(block, kickParameters(false), stoppedHost()).hits, c.hit ? 1 : 0)
            << c.left << " " << c.right;
    }
}

TEST_F(DuckingEngineTest, BypassOnTheFirstBlockPassesTheInputAtOnce)
{
    TestBlock block(blockSize, 2, 1);
    block.fillProgram();
    std::fill(block.key[0].begin(), block.key[0].end(), 0.5f);
    const auto original = block.main;
    const BlockResults results = run(block, kickParameters(false), stoppedHost(), true);
    EXPECT_EQ(block.main, original);
    EXPECT_EQ(results.bypassMix, 0.0f);
    EXPECT_TRUE(results.hostBypassed);
    EXPECT_FALSE(results.duckingNow); // not reported while bypassed
    EXPECT_TRUE(results.followGateOpen);
    EXPECT_EQ(results.hits, 1); // the detectors keep running
}

TEST_F(DuckingEngineTest, BypassFadesToUnityOverTwoMilliseconds)
{
    runLoudKick(kickParameters(false));
    const float ducked = engine.getGainComputer().getGain();
    ASSERT_LT(ducked, 0.1f);

    TestBlock block(blockSize, 1, 1);
    std::fill(block.main[0].begin(), block.main[0].end(), 1.0f);
    std::fill(block.key[0].begin(), block.key[0].end(), 0.5f);
    run(block, kickParameters(false), stoppedHost(), true);

    // The mix falls by 1/96 per sample: the applied gain rises linearly from the ducked gain to unity.
    for (int i = 0; i < 90; ++i)
    {
        const float mix = 1.0f - static_cast<float>(i + 1) / 96.0f;
        EXPECT_NEAR(block.main[0][static_cast<size_t>(i)], (ducked - 1.0f) * mix + 1.0f, 1e-4f) << i;
    }
    for (size_t i = 97; i < blockSize; ++i)
        ASSERT_EQ(block.main[0][i], 1.0f) << i;
    EXPECT_EQ(engine.getBypassMix(), 0.0f);

    // And back.
    std::fill(block.main[0].begin(), block.main[0].end(), 1.0f);
    run(block, kickParameters(false), stoppedHost(), false);
    EXPECT_GT(block.main[0][47], 0.4f);
    EXPECT_LT(block.main[0][47], 0.6f);
    EXPECT_EQ(block.main[0][200], ducked);
}

TEST_F(DuckingEngineTest, ResetRestartsTheBypassFade)
{
    runLoudKick(kickParameters(false));
    engine.reset();
    TestBlock block(blockSize, 1, 1);
    std::fill(block.main[0].begin(), block.main[0].end(), 1.0f);
    std::fill(block.key[0].begin(), block.key[0].end(), 0.5f);
    run(block, kickParameters(false), stoppedHost(), true);
    EXPECT_EQ(block.main[0][0], 1.0f);
}

TEST_F(DuckingEngineTest, MonoProgramBusProcessesChannelZeroOnly)
{
    TestBlock block(blockSize, 1, 1);
    block.fillProgram();
    std::fill(block.key[0].begin(), block.key[0].end(), 0.5f);
    const auto original = block.main;
    run(block, kickParameters(false), stoppedHost());
    ASSERT_EQ(taps.scope.size(), static_cast<size_t>(blockSize));
    ASSERT_EQ(taps.waveform.size(), static_cast<size_t>(blockSize));
    for (size_t i = 0; i < blockSize; ++i)
    {
        const auto& s = taps.scope[i];
        EXPECT_EQ(s.inR, s.inL);
        EXPECT_EQ(s.outR, s.outL);
        EXPECT_EQ(s.inL, original[0][i]);
        EXPECT_EQ(s.outL, block.main[0][i]);
        EXPECT_EQ(s.keyR, 0.0f);
        EXPECT_FALSE(taps.waveform[i].hasInR);
        EXPECT_TRUE(taps.waveform[i].hasKeyL);
        EXPECT_FALSE(taps.waveform[i].hasKeyR);
    }
}

TEST_F(DuckingEngineTest, SwitchingFollowToCurveContinuesFromTheCurrentGain)
{
    runLoudKick(kickParameters(false));
    const float followGain = engine.getGainComputer().getGain();
    ASSERT_LT(followGain, 0.1f);

    TestBlock block(blockSize, 1, 1);
    std::fill(block.main[0].begin(), block.main[0].end(), 1.0f);
    run(block, kickParameters(true), stoppedHost()); // silent key: nothing plays, the gain recovers smoothly
    const float smoothing = engine.getKickCurveEngine().getSmoothing();
    EXPECT_FLOAT_EQ(block.main[0][0], followGain + (1.0f - followGain) * smoothing);
    for (size_t i = 1; i < 64; ++i)
        EXPECT_LE(block.main[0][i] - block.main[0][i - 1], (1.0f - followGain) * smoothing + 1e-6f) << i;

    // And back to Follow from wherever the curve engine is.
    run(block, kickParameters(false), stoppedHost());
    EXPECT_FALSE(engine.isKickCurveActive());
}

TEST_F(DuckingEngineTest, ModeBookkeepingTellsTheMeters)
{
    TestBlock block(64, 2, 1);
    const struct
    {
        bool kick, bypassed;
        int scopeResets, holdClears;
    } sequence[] = {
        {false, false, 0, 0},                     // Sync, as the last block was (initially Sync)
        {true, false, 0, 1},                      // mode change
        {true, false, 0, 1},  {true, true, 0, 2}, // bypassed
        {false, false, 1, 3},                     // left Kick: scope history reset and mode change
        {false, false, 1, 3},
    };
    for (const auto& s : sequence)
    {
        run(block, s.kick ? kickParameters(false) : RawParameters{}, stoppedHost(), s.bypassed);
        EXPECT_EQ(taps.scopeResets, s.scopeResets);
        EXPECT_EQ(taps.holdClears, s.holdClears);
    }
}

TEST_F(DuckingEngineTest, PublishesTransportForTheEditor)
{
    TestBlock block(64, 2, 0);
    run(block, RawParameters{}, playingHost(128.0, 0.0, 7, 8));
    EXPECT_EQ(engine.getHostBpm(), 128.0f);
    EXPECT_DOUBLE_EQ(engine.getBeatsPerBar(), 3.5);
    EXPECT_EQ(engine.getTimeSignature(), std::make_pair(7, 8));
    engine.reset();
    EXPECT_EQ(engine.getTimeSignature(), std::make_pair(4, 4));
    EXPECT_EQ(engine.getHostBpm(), 0.0f);
}

TEST_F(DuckingEngineTest, ScopeLevelsSwitchIsReadOncePerBlock)
{
    taps.levels = true;
    TestBlock block(16, 2, 1);
    run(block, kickParameters(false), stoppedHost());
    ASSERT_FALSE(taps.scope.empty());
    for (const auto& s : taps.scope)
        EXPECT_TRUE(s.levelsEnabled);
}

TEST_F(DuckingEngineTest, NonFiniteParametersNeverReachTheGain)
{
    RawParameters params;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    params.customShape = 1.0f;
    params.syncNodeEnabled = 1.0f;
    params.depth = nan;
    params.syncHold = nan;
    params.syncReturn = nan;
    params.syncNodePosition = nan;
    params.syncNodeDepth = nan;
    params.syncOffset = nan;
    params.division = nan;
    params.shape = nan;
    TestBlock block(blockSize, 2, 1);
    block.fillProgram();
    double ppq = 0.0;
    for (int b = 0; b < 20; ++b, ppq += blockSize / 24000.0)
    {
        const BlockResults results = run(block, params, playingHost(120.0, ppq));
        ASSERT_TRUE(std::isfinite(results.minGain));
        ASSERT_TRUE(std::isfinite(results.outputPeak));
    }
    params.mode = 1.0f;
    params.kickBehavior = 1.0f;
    params.threshold = nan;
    block.key[0][5] = 1.0f;
    const BlockResults results = run(block, params, playingHost(120.0, ppq));
    EXPECT_EQ(results.hits, 1);
    EXPECT_TRUE(std::isfinite(results.minGain));
    EXPECT_LT(results.minGain, 1.0f);
}

} // namespace
} // namespace quill
