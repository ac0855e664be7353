/*
 * Checks how the results of each audio block become the values a meter reads: peaks and the
 * smallest gain are held for a number of samples, gains turn into decibels of reduction, and hits
 * and blocks are counted. The first tests publish handmade results directly; the later ones run
 * blocks through engine and hub, which adds bypass, mode changes and the rule on which mode counts
 * hits. Readings keep their state between blocks, so each test builds its own object or rig.
 */
#include "metering/MeterReadings.h"
#include "MeteringTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quill
{
namespace
{

// Both gains default to 1, which means no reduction, so tests about peaks can leave them out.
BlockResults levels(float key, float input, float output, float minGain = 1.0f, float lastGain = 1.0f)
{
    BlockResults r;
    r.keyEnvelopeMax = key;
    r.inputPeak = input;
    r.outputPeak = output;
    r.minGain = minGain;
    r.lastGain = lastGain;
    return r;
}

// 48000 * 0.05 gives 2400 samples. The hold is at least one sample, which covers tiny, zero and
// negative rates; NaN gets the 44100 Hz result, and a huge rate is capped so that it fits an int.
TEST(MeterReadings, HoldSamplesAreFiftyMillisecondsOfTheHostRate)
{
    const struct
    {
        double rate;
        int expected;
    } cases[] = {{44100.0, 2205},
                 {48000.0, 2400},
                 {96000.0, 4800},
                 {10.0, 1},
                 {0.0, 1},
                 {-5.0, 1},
                 {std::numeric_limits<double>::quiet_NaN(), 2205},
                 {1.0e300, 100000000}};
    for (const auto& c : cases)
        EXPECT_EQ(MeterReadings::holdSamplesFor(c.rate), c.expected) << c.rate;
}

TEST(MeterReadings, HeldValuesWaitForTheHoldThenFollowTheBlock)
{
    // 100-sample hold, 40-sample blocks: a peak stays for two more blocks, then the lower value takes over.
    MeterReadings meters;
    meters.setHoldSamples(100);
    // The hold is counted in samples: 40 and 80 samples after the peak are still within 100, 120
    // are not, so block 3 takes over 0.5. That value starts a hold of its own and covers the 0.25
    // of block 4, while the higher 0.75 replaces it at once.
    const float inputs[] = {1.0f, 0.5f, 0.5f, 0.5f, 0.25f, 0.75f};
    const float expected[] = {1.0f, 1.0f, 1.0f, 0.5f, 0.5f, 0.75f};
    for (size_t i = 0; i < std::size(inputs); ++i)
    {
        meters.publish(levels(inputs[i], inputs[i], inputs[i], 0.5f), 40);
        EXPECT_EQ(meters.getKeyLevel(), expected[i]) << "block " << i;
        EXPECT_EQ(meters.getInputPeak(), expected[i]) << "block " << i;
        EXPECT_EQ(meters.getOutputPeak(), expected[i]) << "block " << i;
    }
}

TEST(MeterReadings, ReductionIsTheLastGainAndTheHeldSmallestGain)
{
    MeterReadings meters;
    meters.setHoldSamples(100);
    // The two gains feed separate readings: the last gain of 0.5 gives 6.02 dB, the smallest gain
    // of 0.1 gives 20 dB.
    meters.publish(levels(0, 0, 0, 0.1f, 0.5f), 40);
    EXPECT_NEAR(meters.getReductionDb(), 6.0206f, 1e-3f);
    EXPECT_NEAR(meters.getReductionPeakDb(), 20.0f, 1e-4f);

    // Held for the hold time, then the block's own value.
    meters.publish(levels(0, 0, 0, 1.0f, 1.0f), 40);
    // The reading from the last gain has no hold and returns to 0 with the first open block.
    EXPECT_EQ(meters.getReductionDb(), 0.0f);
    EXPECT_NEAR(meters.getReductionPeakDb(), 20.0f, 1e-4f);
    meters.publish(levels(0, 0, 0, 1.0f, 1.0f), 40);
    // The third block at full gain brings the count to 120 samples, past the 100-sample hold.
    meters.publish(levels(0, 0, 0, 1.0f, 1.0f), 40);
    EXPECT_EQ(meters.getReductionPeakDb(), 0.0f);

    // Clearing the hold lets the next block publish its own reduction at once.
    meters.publish(levels(0, 0, 0, 0.1f, 1.0f), 40);
    // Without this call the held 20 dB would still cover the 6 dB of the next block.
    meters.clearReductionHold();
    meters.publish(levels(0, 0, 0, 0.5f, 1.0f), 40);
    EXPECT_NEAR(meters.getReductionPeakDb(), 6.0206f, 1e-3f);
}

// Reduction is -20 * log10(gain), kept within 0 to 100 dB: 1e-9 would give 180 and reads 100, and
// zero or negative gain counts as full reduction. Infinite gain would come out negative and reads
// 0. NaN passes through unchanged, so publish() has to deal with it before it reaches a reading.
TEST(MeterReadings, ReductionFromGain)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(MeterReadings::reductionFromGain(1.0f), 0.0f);
    EXPECT_NEAR(MeterReadings::reductionFromGain(0.01f), 40.0f, 1e-4f);
    EXPECT_EQ(MeterReadings::reductionFromGain(1e-9f), 100.0f);
    EXPECT_EQ(MeterReadings::reductionFromGain(0.0f), 100.0f);
    EXPECT_EQ(MeterReadings::reductionFromGain(-1.0f), 100.0f);
    EXPECT_EQ(MeterReadings::reductionFromGain(inf), 0.0f);
    EXPECT_TRUE(std::isnan(MeterReadings::reductionFromGain(nan)));
}

TEST(MeterReadings, NonFiniteValuesNeverReachTheMeters)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    MeterReadings meters;
    // A one-sample hold has run out by the next 10-sample block, so a value that survives there
    // was kept because the bad one was skipped, not because it was still held.
    meters.setHoldSamples(1);
    meters.publish(levels(0, 0, 0, 0.5f, 0.5f), 10);
    meters.publish(levels(nan, std::numeric_limits<float>::infinity(), nan, nan, nan), 10);
    // Non-finite levels are published as 0, and a NaN last gain reads as no reduction.
    EXPECT_EQ(meters.getKeyLevel(), 0.0f);
    EXPECT_EQ(meters.getInputPeak(), 0.0f);
    EXPECT_EQ(meters.getOutputPeak(), 0.0f);
    EXPECT_EQ(meters.getReductionDb(), 0.0f);
    // The non-finite peak is skipped: the held value stays.
    EXPECT_NEAR(meters.getReductionPeakDb(), 6.0206f, 1e-3f);
}

TEST(MeterReadings, CountersAndResetAndEmptyBlocks)
{
    MeterReadings meters;
    BlockResults r = levels(0.5f, 0.5f, 0.5f);
    r.hits = 3;
    r.hostBypassed = true;
    r.keyBusActive = true;
    meters.publish(r, 64);
    // Hits are a count per block and are added up, so a block without hits must leave the total at
    // 3.
    r.hits = 0;
    meters.publish(r, 64);
    EXPECT_EQ(meters.getHitCount(), 3);
    EXPECT_EQ(meters.getBlockCount(), 2);
    EXPECT_TRUE(meters.isHostBypassed());
    EXPECT_TRUE(meters.isKeyBusActive());

    // A block of zero samples is not counted, because no audio went through.
    meters.publish(r, 0);
    EXPECT_EQ(meters.getBlockCount(), 2);

    meters.reset();
    EXPECT_EQ(meters.getHitCount(), 0);
    // The block count survives a reset, so a reader that compares counts to spot new blocks never
    // sees it step back.
    EXPECT_EQ(meters.getBlockCount(), 2);
    EXPECT_EQ(meters.getInputPeak(), 0.0f);
    EXPECT_FALSE(meters.isHostBypassed());
    EXPECT_FALSE(meters.isKeyBusActive());
}

// Through the block process -------------------------------------------------------------------------------

TEST(MeterPublication, SilentInputReadsZero)
{
    test::Rig rig;
    test::Block block(512, 2, 1);
    rig.run(block, RawParameters{}, test::playingHost(120.0, 0.0));
    const MeterReadings& meters = rig.hub->meters();
    EXPECT_EQ(meters.getInputPeak(), 0.0f);
    EXPECT_EQ(meters.getOutputPeak(), 0.0f);
    EXPECT_EQ(meters.getKeyLevel(), 0.0f);
    // The count shows that the block was published, so the zeros above are real readings and not
    // just initial values.
    EXPECT_EQ(meters.getBlockCount(), 1);
}

TEST(MeterPublication, FullBypassOutputRepeatsTheInput)
{
    test::Rig rig;
    test::Block loud(512, 2, 1);
    loud.fillMain(0.8f);
    test::Block quiet(512, 2, 1);
    quiet.fillMain(0.2f);
    loud.fillKey(0.9f);
    quiet.fillKey(0.9f);

    // The first block after a reset is fully bypassed at once. The input's held peak (0.8) outlasts the
    // quiet block, and the output repeats it rather than measuring the quiet samples.
    const RawParameters kick = test::kickParameters(false);
    rig.run(loud, kick, test::playingHost(120.0, 0.0), true);
    const MeterReadings& meters = rig.hub->meters();
    EXPECT_EQ(meters.getOutputPeak(), meters.getInputPeak());
    // A block of 512 samples lasts about 10.7 ms at 48 kHz, well within the 50 ms hold, so the 0.8
    // peak is still there.
    rig.run(quiet, kick, test::playingHost(120.0, 0.0), true);
    EXPECT_EQ(meters.getInputPeak(), 0.8f);
    EXPECT_EQ(meters.getOutputPeak(), 0.8f);
    EXPECT_TRUE(meters.isHostBypassed());
    // The key is at 0.9 in both blocks, yet a bypassed block must show no reduction.
    EXPECT_EQ(meters.getReductionDb(), 0.0f);
}

TEST(MeterPublication, ReductionHoldIsClearedByBypassAndByModeChange)
{
    const struct
    {
        const char* name;
        RawParameters next;
        bool bypassed;
    } cases[] = {{"bypass", test::kickParameters(false), true}, {"kick to sync", RawParameters{}, false}};

    for (const auto& c : cases)
    {
        // A new rig for each case keeps the duck of one case from being held into the next.
        test::Rig rig;
        test::Block block(256, 2, 1);
        block.fillMain(0.5f);
        block.fillKey(0.9f);
        // A loud key ducks hard in Kick Follow.
        for (int i = 0; i < 8; ++i)
            rig.run(block, test::kickParameters(false), test::playingHost(120.0, 0.0));
        const MeterReadings& meters = rig.hub->meters();
        // The check below would prove nothing unless a clear duck is being held first.
        ASSERT_GT(meters.getReductionPeakDb(), 6.0f) << c.name;

        // Without clearing, a 50 ms hold would keep the duck on the readout for this 256-sample block.
        block.fillKey(0.0f);
        // The gain may still be recovering in this block, so the expected value is the block's own
        // smallest gain and not 0. If the hold had survived, the old duck would still show after
        // these 5.3 ms.
        const BlockResults r = rig.run(block, c.next, test::playingHost(120.0, 0.0), c.bypassed);
        EXPECT_FLOAT_EQ(meters.getReductionPeakDb(), MeterReadings::reductionFromGain(r.minGain)) << c.name;
    }
}

TEST(MeterPublication, HitsAreAddedOncePerBlockInKickModeOnly)
{
    test::Rig rig;
    test::Block block(480, 1, 1);
    block.fillMain(0.5f);
    int expected = 0;
    for (int b = 0; b < 40; ++b)
    {
        // A short burst every fourth block makes a fresh hit.
        block.fillKey(b % 4 == 0 ? 0.9f : 0.0f);
        // The kick variant switches every four blocks, in step with the bursts, so both variants
        // receive some. At 480 samples a block the bursts are 40 ms apart.
        const BlockResults r = rig.run(block, test::kickParameters(b % 8 < 4), test::playingHost(120.0, 0.0));
        // The expected total comes from the engine's own results: the test checks that each
        // block's hits are added exactly once, not how many hits are found.
        expected += r.hits;
        EXPECT_EQ(rig.hub->meters().getHitCount(), expected) << "block " << b;
    }
    // Guards against a pass in which no hit was ever found and both totals stayed at 0.
    EXPECT_GT(expected, 0);

    for (int b = 0; b < 8; ++b)
    {
        // The key is just as loud here, but the default parameters select sync mode, so the total
        // must not move.
        block.fillKey(b % 2 == 0 ? 0.9f : 0.0f);
        rig.run(block, RawParameters{}, test::playingHost(120.0, 0.0));
    }
    EXPECT_EQ(rig.hub->meters().getHitCount(), expected);
}

TEST(MeterPublication, EmptyBlocksChangeNothing)
{
    test::Rig rig;
    test::Block block(128, 2, 1);
    rig.run(block, RawParameters{}, test::playingHost(120.0, 0.0));
    test::Block empty(0, 2, 1);
    rig.run(empty, RawParameters{}, test::playingHost(120.0, 0.0));
    EXPECT_EQ(rig.hub->meters().getBlockCount(), 1);

    // A reset through the hub keeps the block count too, just as a reset of the readings alone
    // does.
    rig.hub->reset();
    EXPECT_EQ(rig.hub->meters().getBlockCount(), 1);
}

} // namespace
} // namespace quill
