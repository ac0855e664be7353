/*
 * Drives the fall and hold logic of the meters with made-up clock times in milliseconds and
 * elapsed times in seconds, so no result depends on real time. Single lanes and the reduction hold
 * are tested on their own first, then together through tick(), which uses the block count to tell
 * fresh readings from repeated ones. State carries over from one update to the next, so the order
 * of calls within a test matters.
 */
#include "metering/MeterBallistics.h"
#include "metering/LiveReductionHold.h"
#include "metering/PeakLane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quill
{
namespace
{

TEST(PeakLane, StartsSilentAndNotOver)
{
    PeakLane lane;
    EXPECT_EQ(lane.getLevel(), -72.0f);
    EXPECT_EQ(lane.getHeld(), -72.0f);
    EXPECT_FALSE(lane.isOver());
    // A silent lane already rests on its -72 dB floor, so more silence leaves nothing to repaint.
    const auto update = lane.update(0.0f, 16.0, 0.016, true);
    EXPECT_FALSE(update.needsRepaint);
    EXPECT_FALSE(update.overChanged);
}

// Half scale is 20 * log10(0.5) = -6.0206 dB. 1e-6 would be -120 dB and is lifted to the -72 dB
// floor, where zero, negative and NaN levels end as well.
TEST(PeakLane, DisplayDecibels)
{
    EXPECT_EQ(PeakLane::toDisplayDb(1.0f), 0.0f);
    EXPECT_NEAR(PeakLane::toDisplayDb(0.5f), -6.0206f, 1e-4f);
    EXPECT_EQ(PeakLane::toDisplayDb(1e-6f), -72.0f);
    EXPECT_EQ(PeakLane::toDisplayDb(0.0f), -72.0f);
    EXPECT_EQ(PeakLane::toDisplayDb(-1.0f), -72.0f);
    EXPECT_EQ(PeakLane::toDisplayDb(std::numeric_limits<float>::quiet_NaN()), -72.0f);
}

TEST(PeakLane, LevelFallsAt64DbPerSecondAndHeldReleasesAfter620Ms)
{
    PeakLane lane;
    lane.update(0.5f, 1000.0, 0.016, true); // -6 dB
    const float peak = PeakLane::toDisplayDb(0.5f);
    EXPECT_FLOAT_EQ(lane.getLevel(), peak);
    EXPECT_FLOAT_EQ(lane.getHeld(), peak);
    // The hold end is an absolute time: 1000 ms plus the 620 ms hold.
    EXPECT_EQ(lane.getHoldUntil(), 1620.0);

    // The level loses 64 dB per second of dt, so 0.1 s costs 6.4 dB. The held peak counts only
    // time past 1620 ms: at 1700 that is 80 ms, or 2.88 dB, although dt is 100 ms. The next 100 ms
    // add 3.6 dB, which gives 6.48.
    const struct
    {
        double now;
        double dt;
        float level;
        float held;
    } ticks[] = {
        {1100.0, 0.1, peak - 6.4f, peak},          // falling level, held peak stays
        {1600.0, 0.5, peak - 38.4f, peak},         // still within the hold
        {1700.0, 0.1, peak - 44.8f, peak - 2.88f}, // 80 ms into the release at 36 dB/s
        {1800.0, 0.1, peak - 51.2f, peak - 6.48f}, {5000.0, 5.0, -72.0f, -72.0f}, // both floored
    };
    for (const auto& t : ticks)
    {
        lane.update(0.0f, t.now, t.dt, true);
        EXPECT_NEAR(lane.getLevel(), t.level, 1e-4f) << t.now;
        EXPECT_NEAR(lane.getHeld(), t.held, 1e-4f) << t.now;
    }
}

TEST(PeakLane, OverStateOnlyOnOverCapableLanes)
{
    for (const bool overCapable : {true, false})
    {
        PeakLane lane;
        const auto up = lane.update(1.2f, 0.0, 0.016, overCapable);
        EXPECT_TRUE(lane.isOver());
        // Both kinds of lane go over, but only an over-capable one reports the change.
        EXPECT_EQ(up.overChanged, overCapable);
        EXPECT_TRUE(up.needsRepaint);
        // A full second at 2000 ms is past the hold and long enough for level and held peak to
        // drop well below 0 dB from about +1.6 dB.
        const auto down = lane.update(0.0f, 2000.0, 1.0, overCapable);
        EXPECT_FALSE(lane.isOver());
        EXPECT_EQ(down.overChanged, overCapable);
    }
}

TEST(PeakLane, ABackwardClockDoesNotRaiseTheMeter)
{
    PeakLane lane;
    lane.update(0.5f, 1000.0, 0.016, true);
    const float level = lane.getLevel();
    // With dt = -0.1 a plain fall of 64 * dt would lift the level by 6.4 dB.
    lane.update(0.0f, 900.0, -0.1, true);
    EXPECT_LE(lane.getLevel(), level);
}

TEST(LiveReductionHold, HoldsAPeakFor620MsThenReleases)
{
    LiveReductionHold hold;
    EXPECT_TRUE(hold.update(6.0f, 6.0f, true, true, 1000.0, 0.016));
    EXPECT_EQ(hold.getShownReduction(), 6.0f);
    EXPECT_TRUE(hold.isHeldActive());

    // The duck ends; the held peak stays until 1620 ms, then falls at 36 dB/s.
    hold.update(0.0f, 0.0f, true, true, 1100.0, 0.1);
    EXPECT_EQ(hold.getShownReduction(), 0.0f);
    EXPECT_EQ(hold.getHeldReduction(), 6.0f);
    EXPECT_TRUE(hold.isHeldActive());
    EXPECT_TRUE(hold.update(0.0f, 0.0f, true, true, 1700.0, 0.1));
    EXPECT_NEAR(hold.getHeldReduction(), 6.0f - 2.88f, 1e-4f);
    // Held active covers the hold time only: it is already false here while 3.12 dB are still
    // being released.
    EXPECT_FALSE(hold.isHeldActive());
    // 0.3 s of release is worth 10.8 dB, more than the 3.12 dB left, so the value stops at 0 and
    // the next update has no change to report.
    hold.update(0.0f, 0.0f, true, true, 2000.0, 0.3);
    EXPECT_EQ(hold.getHeldReduction(), 0.0f);
    EXPECT_FALSE(hold.update(0.0f, 0.0f, true, true, 2100.0, 0.1));
}

TEST(LiveReductionHold, NoNewBlockOnlyTheFlowingValueCounts)
{
    LiveReductionHold hold;
    // The third argument says whether a new block came in. Without one the block peak of 9 is
    // ignored and the current 3 is held.
    hold.update(3.0f, 9.0f, false, true, 5.0, 0.016);
    EXPECT_EQ(hold.getHeldReduction(), 3.0f);
    // Once audio no longer flows the shown value drops to 0, even though 3 is still passed in.
    hold.update(3.0f, 9.0f, false, false, 2000.0, 0.016);
    EXPECT_EQ(hold.getShownReduction(), 0.0f);
}

TEST(MeterBallistics, MetersFallWhenBlocksStopArriving)
{
    MeterBallistics meters;
    MeterBallistics::Readings r;
    r.blockCount = 10;
    r.inputPeak = r.outputPeak = r.keyLevel = 0.5f;
    r.reductionDb = r.reductionPeakDb = 4.0f;
    meters.tick(r, 1000.0);
    EXPECT_NEAR(meters.inputLane().getLevel(), -6.0206f, 1e-4f);
    EXPECT_NEAR(meters.keyLane().getLevel(), -6.0206f, 1e-4f);
    EXPECT_EQ(meters.reduction().getShownReduction(), 4.0f);

    // Same block count: the values are not fed again, the meters fall, and 200 ms later the readout is 0.
    meters.tick(r, 1100.0);
    EXPECT_NEAR(meters.inputLane().getLevel(), -6.0206f - 6.4f, 1e-3f);
    EXPECT_EQ(meters.reduction().getShownReduction(), 4.0f);
    // This is 250 ms after the last new block, past the 200 ms limit; the tick at 1100 was only
    // 100 ms after it and still showed 4 dB.
    meters.tick(r, 1250.0);
    EXPECT_EQ(meters.reduction().getShownReduction(), 0.0f);
    EXPECT_FALSE(meters.isAudioFlowing(1250.0));

    r.blockCount = 11;
    // A changed count is enough to feed the same values again, and the lanes jump up to them at
    // once.
    meters.tick(r, 1260.0);
    EXPECT_TRUE(meters.isAudioFlowing(1260.0));
    EXPECT_NEAR(meters.outputLane().getLevel(), -6.0206f, 1e-4f);
}

} // namespace
} // namespace quill
