#include "EngineTestSupport.h"

#include "engine/BlockTiming.h"
#include "engine/CycleClock.h"

#include <gtest/gtest.h>

namespace quill
{
namespace
{

using test::playingHost;
using test::testRate;

constexpr int blockSize = 512;
constexpr float quarter = 1.0f, bar = 3.0f;

class CycleClockTest : public ::testing::Test
{
protected:
    // Runs one block through the clock and returns the phase it handed to the waveform lanes.
    double runBlock(const HostPosition& host, float division = quarter, bool syncMode = true,
                    float offset = 0.0f, int samples = blockSize)
    {
        const BlockTiming timing = deriveBlockTiming(host, testRate, division, offset);
        clock.publishTransport(timing);
        return clock.publishPosition(timing, syncMode, samples, testRate, nowMs += 10.0);
    }

    // The position after the previous block at 120 BPM and 48 kHz.
    static double nextPpq(double ppq, int samples = blockSize)
    {
        return ppq + samples * 120.0 / (testRate * 60.0);
    }

    CycleClock clock;
    double nowMs = 1000.0;
};

TEST_F(CycleClockTest, PublishesThePositionWhilePlayingInSync)
{
    EXPECT_EQ(runBlock(playingHost(120.0, 2.25)), 0.25);
    const CyclePositionSnapshot snapshot = clock.getCyclePosition();
    ASSERT_TRUE(snapshot.valid);
    EXPECT_EQ(snapshot.timeMs, 1010.0);
    EXPECT_FLOAT_EQ(snapshot.cyclePhase, 0.25f);
    EXPECT_FLOAT_EQ(snapshot.cycleSeconds, 0.5f);
    EXPECT_FLOAT_EQ(snapshot.blockSeconds, static_cast<float>(blockSize / testRate));
    EXPECT_EQ(snapshot.epoch, 1);
    EXPECT_EQ(clock.getHostBpm(), 120.0f);
}

TEST_F(CycleClockTest, OffsetDoesNotMoveThePublishedPhase)
{
    runBlock(playingHost(120.0, 3.0), quarter, true, 25.0f);
    EXPECT_EQ(clock.getCyclePosition().cyclePhase, 0.0f);
}

TEST_F(CycleClockTest, ContiguousBlocksKeepTheEpochAndJumpsIncrementIt)
{
    double ppq = 0.0;
    runBlock(playingHost(120.0, ppq));
    for (int block = 0; block < 20; ++block)
    {
        ppq = nextPpq(ppq);
        runBlock(playingHost(120.0, ppq));
    }
    EXPECT_EQ(clock.getCyclePosition().epoch, 1);

    runBlock(playingHost(120.0, 0.0)); // the host loops back to bar 1
    EXPECT_EQ(clock.getCyclePosition().epoch, 2);
    runBlock(playingHost(120.0, nextPpq(0.0)));
    EXPECT_EQ(clock.getCyclePosition().epoch, 2);

    // Within one millisecond of musical time (0.002 beats at 120 BPM) is not a jump; beyond it is.
    runBlock(playingHost(120.0, nextPpq(nextPpq(0.0)) + 0.0015));
    EXPECT_EQ(clock.getCyclePosition().epoch, 2);
    runBlock(playingHost(120.0, nextPpq(nextPpq(nextPpq(0.0)) + 0.0015) + 0.003));
    EXPECT_EQ(clock.getCyclePosition().epoch, 3);
}

TEST_F(CycleClockTest, ADivisionChangeIsAJump)
{
    runBlock(playingHost(120.0, 0.0), quarter);
    runBlock(playingHost(120.0, nextPpq(0.0)), 2.0f);
    EXPECT_EQ(clock.getCyclePosition().epoch, 2);
}

TEST_F(CycleClockTest, BarOriginAdvancingByWholeBarsIsNotAJump)
{
    // 4/4 "1 Bar", blocks of one beat (24000 samples at 120 BPM), the bar origin advancing at each bar line.
    constexpr int beatSamples = 24000;
    for (int beat = 0; beat < 12; ++beat)
    {
        HostPosition host = playingHost(120.0, beat);
        host.hasLastBarStart = true;
        host.lastBarStart = 4.0 * (beat / 4);
        runBlock(host, bar, true, 0.0f, beatSamples);
    }
    EXPECT_EQ(clock.getCyclePosition().epoch, 1);

    HostPosition moved = playingHost(120.0, 12.0);
    moved.hasLastBarStart = true;
    moved.lastBarStart = 10.0; // half a bar off the grid
    runBlock(moved, bar, true, 0.0f, beatSamples);
    EXPECT_EQ(clock.getCyclePosition().epoch, 2);
}

TEST_F(CycleClockTest, TurnsInvalidOnceWhenPublishingStops)
{
    HostPosition offline = playingHost(120.0, 0.0);
    offline.offline = true;
    HostPosition noPpq = playingHost(120.0, 0.0);
    noPpq.hasPpq = false;
    HostPosition stopped = playingHost(120.0, 0.0);
    stopped.playing = false;

    const struct
    {
        const char* name;
        HostPosition host;
        bool syncMode;
    } cases[] = {{"offline", offline, true},
                 {"no ppq", noPpq, true},
                 {"stopped", stopped, true},
                 {"kick mode", playingHost(120.0, 0.0), false}};
    for (const auto& c : cases)
    {
        clock.reset();
        runBlock(playingHost(120.0, 0.0));
        ASSERT_GE(clock.getCyclePosition().cyclePhase, 0.0f) << c.name;
        EXPECT_EQ(runBlock(c.host, quarter, c.syncMode), -1.0) << c.name;
        const CyclePositionSnapshot snapshot = clock.getCyclePosition();
        EXPECT_TRUE(snapshot.valid) << c.name;
        EXPECT_EQ(snapshot.cyclePhase, -1.0f) << c.name;
        EXPECT_EQ(snapshot.epoch, 0) << c.name;
        EXPECT_EQ(snapshot.timeMs, 0.0) << c.name;
    }
}

TEST_F(CycleClockTest, ResetPublishesDefaultsButKeepsCountingEpochs)
{
    runBlock(playingHost(97.0, 0.0, 6, 8));
    EXPECT_EQ(clock.getBeatsPerBar(), 3.0);
    EXPECT_EQ(clock.getTimeSignature(), std::make_pair(6, 8));
    EXPECT_EQ(clock.getHostBpm(), 97.0f);

    clock.reset();
    EXPECT_EQ(clock.getCyclePosition().cyclePhase, -1.0f);
    EXPECT_EQ(clock.getHostBpm(), 0.0f);
    EXPECT_EQ(clock.getBeatsPerBar(), 4.0);
    EXPECT_EQ(clock.getTimeSignature(), std::make_pair(4, 4));

    runBlock(playingHost(120.0, nextPpq(0.0)));
    EXPECT_EQ(clock.getCyclePosition().epoch, 2); // no previous block after a reset: a new position
}

} // namespace
} // namespace quill
