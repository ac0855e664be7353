/*
 * Drives WaveformLanes block by block and reads its lanes back, then does the same through the
 * WaveformPoller that an editor uses. A choice of mode comes first; each block is then begun, fed
 * with samples while recording, and ended. Samples land on one of 1024 points by their phase in
 * the cycle, and a point keeps their minimum, maximum and mean. A sequence number guards the
 * lanes: it is odd while a block is open and even otherwise, and a read returns it, or 0 with an
 * emptied snapshot when there is nothing consistent to copy.
 */
#include "metering/WaveformLanes.h"
#include "metering/WaveformPoller.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quill
{
namespace
{

// The phase width of one of the 1024 points. It is a power of two, so multiples of it and its
// quarters and eighths are exact in a double and samples fall on the expected points.
constexpr double pointStep = 1.0 / 1024.0;

// Both functions take the sample index within the block, so they start again from 0 in every
// block. The two flags say whether the program and the key are present.
struct Signal
{
    std::function<float(int)> input = [](int) { return 0.5f; };
    std::function<float(int)> key = [](int) { return 0.25f; };
    bool hasMain = true;
    bool hasKey = true;
};

// One block of numSamples samples starting at phase, four samples per point unless told otherwise. The
// output is the input halved.
void runBlock(WaveformLanes& lanes, double phase, int numSamples, int epoch = 1,
              const Signal& signal = Signal{}, double phasePerSample = pointStep / 4.0)
{
    // A changed epoch marks a transport jump and restarts the lanes, so calls that should add to
    // earlier points must pass the same one.
    lanes.beginWaveformBlock(phase, phasePerSample, signal.hasMain, signal.hasKey, epoch);
    if (lanes.isRecording())
        for (int i = 0; i < numSamples; ++i)
        {
            const float in = signal.input(i);
            const float key = signal.key(i);
            // The key's right channel is the negated left one. Its extrema are then -0.25 and 0.25
            // and its mean is 0, which holds only if both channels are counted.
            lanes.accumulateWaveformSample(in, in, false, in * 0.5f, in * 0.5f, key, -key, signal.hasKey,
                                           signal.hasKey);
        }
    // Called even when the block was not recording, so that begin and end stay paired.
    lanes.endWaveformBlock();
}

int validPoints(const WaveformSnapshot::Lane& lane)
{
    int n = 0;
    for (const auto& p : lane)
        n += p.valid ? 1 : 0;
    return n;
}

// GoogleTest builds a new fixture for every test, so each starts with no mode chosen and a
// sequence of 0.
struct Fixture : ::testing::Test
{
    std::unique_ptr<WaveformLanes> lanes = std::make_unique<WaveformLanes>();
    std::unique_ptr<WaveformSnapshot> snapshot = std::make_unique<WaveformSnapshot>();
};

using WaveformLanesTest = Fixture;

TEST_F(WaveformLanesTest, PointsHoldTheExtremaAndMeanOfTheirSamples)
{
    lanes->setWaveformMode(WaveformMode::kickPlusOutput);
    Signal signal;
    // A ramp at four samples per point: point 5 takes samples 20 to 23, so its minimum is 20, its
    // maximum 23 and its mean 21.5.
    signal.input = [](int i) { return static_cast<float>(i); };
    runBlock(*lanes, 0.0, 64, 1, signal);

    ASSERT_NE(lanes->readWaveforms(*snapshot), 0u);
    const auto& input = snapshot->lanes[WaveformSnapshot::inputLane];
    const auto& output = snapshot->lanes[WaveformSnapshot::outputLane];
    const auto& key = snapshot->lanes[WaveformSnapshot::keyLane];
    for (int p = 0; p < 16; ++p)
    {
        const auto& point = input[static_cast<size_t>(p)];
        ASSERT_TRUE(point.valid) << p;
        EXPECT_EQ(point.minimum, 4.0f * p);
        EXPECT_EQ(point.maximum, 4.0f * p + 3.0f);
        EXPECT_EQ(point.mean, 4.0f * p + 1.5f); // the mono program counts once per sample
        EXPECT_EQ(output[static_cast<size_t>(p)].maximum, (4.0f * p + 3.0f) * 0.5f);
        EXPECT_EQ(key[static_cast<size_t>(p)].minimum, -0.25f); // both key channels
        EXPECT_EQ(key[static_cast<size_t>(p)].mean, 0.0f);
    }
    EXPECT_EQ(validPoints(input), 16);
}

TEST_F(WaveformLanesTest, EachChoiceCapturesItsLanes)
{
    // Any mode that needs the program captures both input and output, even if it shows just one of
    // them. The primary lane is a copy of the lane named last in each row.
    const struct
    {
        WaveformMode mode;
        bool program;
        bool key;
        WaveformSnapshot::LaneIndex primary;
    } cases[] = {
        {WaveformMode::programIn, true, false, WaveformSnapshot::inputLane},
        {WaveformMode::kickKey, false, true, WaveformSnapshot::primaryLane},
        {WaveformMode::kickPlusOutput, true, true, WaveformSnapshot::outputLane},
        {WaveformMode::output, true, false, WaveformSnapshot::outputLane},
        {WaveformMode::inputPlusOutput, true, false, WaveformSnapshot::inputLane},
        {WaveformMode::outputPlusKey, true, true, WaveformSnapshot::outputLane},
    };
    for (const auto& c : cases)
    {
        WaveformLanes fresh;
        fresh.setWaveformMode(c.mode);
        runBlock(fresh, 0.25, 64);
        ASSERT_NE(fresh.readWaveforms(*snapshot), 0u) << static_cast<int>(c.mode);
        const auto& l = snapshot->lanes;
        EXPECT_EQ(validPoints(l[WaveformSnapshot::inputLane]), c.program ? 16 : 0);
        EXPECT_EQ(validPoints(l[WaveformSnapshot::outputLane]), c.program ? 16 : 0);
        EXPECT_EQ(validPoints(l[WaveformSnapshot::keyLane]), c.key ? 16 : 0);
        EXPECT_EQ(l[WaveformSnapshot::primaryLane], l[c.primary]) << static_cast<int>(c.mode);
        // Phase 0.25 times 1024 is point 256, where the block begins.
        EXPECT_TRUE(l[WaveformSnapshot::inputLane][256].valid == c.program);
    }
}

TEST_F(WaveformLanesTest, KickPlusOutputAndOutputPlusKeyCaptureTheSameLanes)
{
    auto other = std::make_unique<WaveformLanes>();
    auto otherSnapshot = std::make_unique<WaveformSnapshot>();
    lanes->setWaveformMode(WaveformMode::kickPlusOutput);
    other->setWaveformMode(WaveformMode::outputPlusKey);
    for (int b = 0; b < 8; ++b)
    {
        // 256 samples at four per point cover 64 points, or 1/16 of the cycle, so the eight blocks
        // follow one another without a gap and fill points 0 to 511.
        runBlock(*lanes, b / 16.0, 256);
        runBlock(*other, b / 16.0, 256);
    }
    ASSERT_NE(lanes->readWaveforms(*snapshot), 0u);
    ASSERT_NE(other->readWaveforms(*otherSnapshot), 0u);
    EXPECT_TRUE(snapshot->lanes == otherSnapshot->lanes);
}

TEST_F(WaveformLanesTest, RestartsInvalidateTheLanes)
{
    // The first block fills points 0 to 63 and the second points 512 to 527. After a restart just
    // the second block's 16 points may remain. Changing the mode and changing it back must count
    // as a restart too, although the mode ends up the same.
    const struct
    {
        const char* name;
        std::function<void(WaveformLanes&)> change;
        int epoch;
    } cases[] = {
        {"choice change", [](WaveformLanes& l) { l.setWaveformMode(WaveformMode::output); }, 1},
        {"changed and changed back",
         [](WaveformLanes& l)
         {
             l.setWaveformMode(WaveformMode::output);
             l.setWaveformMode(WaveformMode::programIn);
         },
         1},
        {"transport jump", [](WaveformLanes&) {}, 2},
    };
    for (const auto& c : cases)
    {
        WaveformLanes l;
        l.setWaveformMode(WaveformMode::programIn);
        runBlock(l, 0.0, 256);
        c.change(l);
        runBlock(l, 0.5, 64, c.epoch);
        ASSERT_NE(l.readWaveforms(*snapshot), 0u) << c.name;
        const auto& input = snapshot->lanes[WaveformSnapshot::inputLane];
        EXPECT_FALSE(input[0].valid) << c.name;
        EXPECT_TRUE(input[512].valid) << c.name;
        EXPECT_EQ(validPoints(input), 16) << c.name;
    }

    // Without a restart the earlier points stay.
    WaveformLanes l;
    l.setWaveformMode(WaveformMode::programIn);
    runBlock(l, 0.0, 256);
    runBlock(l, 0.5, 64);
    ASSERT_NE(l.readWaveforms(*snapshot), 0u);
    // 64 points from the first block and 16 from the second.
    EXPECT_EQ(validPoints(snapshot->lanes[WaveformSnapshot::inputLane]), 80);
}

TEST_F(WaveformLanesTest, AChoiceChangeNotYetCapturedReadsNothing)
{
    lanes->setWaveformMode(WaveformMode::programIn);
    runBlock(*lanes, 0.0, 64);
    lanes->setWaveformMode(WaveformMode::kickKey);
    (*snapshot).lanes[1][3].valid = true;
    // The old capture belongs to the previous mode, so the read fails until a block has run in the
    // new one. The point set by hand just before shows that a failed read also clears the
    // snapshot.
    EXPECT_EQ(lanes->readWaveforms(*snapshot), 0u);
    EXPECT_FALSE(snapshot->hasValidPoint());
}

TEST_F(WaveformLanesTest, AReadOverlappingABlockIsDropped)
{
    lanes->setWaveformMode(WaveformMode::programIn);
    runBlock(*lanes, 0.0, 64);
    const std::uint64_t before = lanes->waveformSeq();
    EXPECT_EQ(before % 2, 0u);

    // Leaves the block open on purpose to stand in for a reader that arrives in the middle of a
    // write. The sequence is then odd and the read must give nothing.
    lanes->beginWaveformBlock(0.1, pointStep, true, true, 1);
    EXPECT_EQ(lanes->waveformSeq() % 2, 1u);
    EXPECT_EQ(lanes->readWaveforms(*snapshot), 0u);
    EXPECT_FALSE(snapshot->hasValidPoint());
    lanes->accumulateWaveformSample(1, 1, false, 1, 1, 0, 0, false, false);
    lanes->endWaveformBlock();

    // One step for opening the block and one for closing it, so the number is even again and
    // differs from the one before.
    EXPECT_EQ(lanes->waveformSeq(), before + 2);
    EXPECT_EQ(lanes->readWaveforms(*snapshot), before + 2);
}

TEST_F(WaveformLanesTest, NothingIsWrittenBeforeAChoiceIsMade)
{
    runBlock(*lanes, 0.0, 64);
    // Without a chosen mode a block does not even move the sequence, and so 0 can mean that
    // nothing was captured.
    EXPECT_EQ(lanes->waveformSeq(), 0u);
    EXPECT_EQ(lanes->readWaveforms(*snapshot), 0u);
}

TEST_F(WaveformLanesTest, StoppingRetiresTheBuffersOnce)
{
    lanes->setWaveformMode(WaveformMode::programIn);
    runBlock(*lanes, 0.0, 64);
    // A negative phase means that the transport is stopped. The first such block invalidates the
    // points and publishes that as a new sequence, so the read succeeds but finds them empty.
    runBlock(*lanes, -1.0, 64);
    const std::uint64_t afterStop = lanes->waveformSeq();
    ASSERT_NE(lanes->readWaveforms(*snapshot), 0u);
    EXPECT_FALSE(snapshot->hasValidPoint());

    runBlock(*lanes, -1.0, 64);
    // Further stopped blocks have nothing left to invalidate. Keeping the sequence still spares
    // readers a copy of unchanged lanes.
    EXPECT_EQ(lanes->waveformSeq(), afterStop);
}

TEST_F(WaveformLanesTest, MissingBusesCaptureNothingForThem)
{
    lanes->setWaveformMode(WaveformMode::outputPlusKey);
    Signal noKey;
    noKey.hasKey = false;
    runBlock(*lanes, 0.0, 64, 1, noKey);
    ASSERT_NE(lanes->readWaveforms(*snapshot), 0u);
    EXPECT_EQ(validPoints(snapshot->lanes[WaveformSnapshot::keyLane]), 0);
    EXPECT_EQ(validPoints(snapshot->lanes[WaveformSnapshot::outputLane]), 16);

    // The key arrives: its buffer joins without disturbing the program lanes.
    runBlock(*lanes, 16 * pointStep, 64);
    // The second block covers points 16 to 31. The output lane then holds 32 points, which shows
    // that the late key did not restart it.
    ASSERT_NE(lanes->readWaveforms(*snapshot), 0u);
    EXPECT_EQ(validPoints(snapshot->lanes[WaveformSnapshot::keyLane]), 16);
    EXPECT_EQ(validPoints(snapshot->lanes[WaveformSnapshot::outputLane]), 32);
}

TEST_F(WaveformLanesTest, ResetInvalidatesAndTheNextBlockRefills)
{
    lanes->setWaveformMode(WaveformMode::programIn);
    runBlock(*lanes, 0.0, 64);
    const std::uint64_t before = lanes->waveformSeq();
    lanes->resetWaveformCapture();
    // The reset is published like a block, in two steps, so a reader can tell that the lanes have
    // changed.
    EXPECT_EQ(lanes->waveformSeq(), before + 2);
    ASSERT_NE(lanes->readWaveforms(*snapshot), 0u);
    EXPECT_FALSE(snapshot->hasValidPoint());

    runBlock(*lanes, 0.5, 64);
    ASSERT_NE(lanes->readWaveforms(*snapshot), 0u);
    EXPECT_EQ(validPoints(snapshot->lanes[WaveformSnapshot::inputLane]), 16);
}

TEST_F(WaveformLanesTest, PointsContinueAcrossBlocksAndWrapAtTheCycleEnd)
{
    lanes->setWaveformMode(WaveformMode::programIn);
    Signal first;
    first.input = [](int) { return 1.0f; };
    Signal second;
    second.input = [](int) { return -1.0f; };
    // Eight samples per point; the first block ends in the middle of point 1023.
    const double step = pointStep / 8.0;
    // Twelve samples fill point 1022 and half of point 1023.
    runBlock(*lanes, 1022.0 * pointStep, 12, 1, first, step);
    // The first four samples complete point 1023 and the other eight wrap round to point 0. Point
    // 1023 thus has four samples of 1 and four of -1: extrema 1 and -1, mean 0. A block that
    // restarted its first point would lose the earlier half.
    runBlock(*lanes, 1022.0 * pointStep + 12 * step, 12, 1, second, step);
    ASSERT_NE(lanes->readWaveforms(*snapshot), 0u);
    const auto& input = snapshot->lanes[WaveformSnapshot::inputLane];
    EXPECT_EQ(input[1022].maximum, 1.0f);
    EXPECT_EQ(input[1023].minimum, -1.0f);
    EXPECT_EQ(input[1023].maximum, 1.0f);
    EXPECT_EQ(input[1023].mean, 0.0f);
    EXPECT_TRUE(input[0].valid); // wrapped
    EXPECT_EQ(input[0].minimum, -1.0f);
}

TEST_F(WaveformLanesTest, ModeWordCountsChanges)
{
    EXPECT_EQ(lanes->waveformModeWord(), 0u);
    lanes->setWaveformMode(WaveformMode::output);
    // The word is eight times the number of changes plus the mode, so one change to mode 4 gives
    // 12. Because the count is part of it, a change there and back still gives a different word.
    EXPECT_EQ(lanes->waveformModeWord(), 8u + 4u);
    lanes->setWaveformMode(WaveformMode::output);
    // Setting the same mode again is not a change, so it causes no restart.
    EXPECT_EQ(lanes->waveformModeWord(), 12u);
    lanes->setWaveformMode(static_cast<WaveformMode>(9));
    // A value outside the range is stored as mode 0 but counts as a change: 2 * 8 + 0 = 16.
    EXPECT_EQ(lanes->waveformModeWord(), 16u);
}

// The editor's polling ------------------------------------------------------------------------------------

TEST(WaveformPoller, StatusFollowsTransportAndKey)
{
    // A stopped transport takes precedence over an inactive key, as the last row has both.
    // Stopping clears the lanes, while a missing key clears them only if the mode shows nothing
    // else.
    const struct
    {
        int choice;
        double phase;
        bool keyActive;
        LaneStatus status;
        bool keepsLanes;
    } cases[] = {
        {3, 0.1, false, LaneStatus::KeyInactive, true}, // the program lanes still show
        {6, 0.1, false, LaneStatus::KeyInactive, true},
        {2, 0.1, false, LaneStatus::KeyInactive, false}, // the key alone: nothing left to show
        {3, -1.0, true, LaneStatus::NotPlaying, false},
        {2, -1.0, false, LaneStatus::NotPlaying, false},
    };
    for (const auto& c : cases)
    {
        auto lanes = std::make_unique<WaveformLanes>();
        lanes->setWaveformMode(static_cast<WaveformMode>(c.choice));
        runBlock(*lanes, 0.0, 64);
        WaveformPoller poller;
        auto r = poller.poll(*lanes, c.choice, 0.1, true, 0.0);
        ASSERT_TRUE(r.lane);
        ASSERT_EQ(poller.status(), LaneStatus::Ready);

        // 100 ms after the first poll, so the polling interval plays no part in the result.
        r = poller.poll(*lanes, c.choice, c.phase, c.keyActive, 100.0);
        EXPECT_EQ(poller.status(), c.status) << c.choice;
        EXPECT_TRUE(r.legend) << c.choice;
        EXPECT_EQ(poller.snapshot().hasValidPoint(), c.keepsLanes) << c.choice;
        // The whole curve area needs a repaint just when the lanes vanish. Otherwise the legend
        // alone changes.
        EXPECT_EQ(r.curveArea, !c.keepsLanes) << c.choice;

        // Back to normal: the lanes come back from the capture.
        r = poller.poll(*lanes, c.choice, 0.1, true, 200.0);
        EXPECT_EQ(poller.status(), LaneStatus::Ready);
        EXPECT_TRUE(r.legend);
    }
}

TEST(WaveformPoller, ClearingReportsOnlyVisibleChanges)
{
    auto lanes = std::make_unique<WaveformLanes>();
    WaveformPoller poller;
    EXPECT_FALSE(poller.clear());
    lanes->setWaveformMode(WaveformMode::programIn);
    runBlock(*lanes, 0.0, 64);
    poller.poll(*lanes, 1, 0.0, true, 0.0);
    // The result says whether something visible went away, so a second call, like one on a new
    // poller, reports nothing to repaint.
    EXPECT_TRUE(poller.clear());
    EXPECT_FALSE(poller.clear());
}

TEST(WaveformPoller, PollsAtMostEvery33MsAndKeepsItsCopyOnATornRead)
{
    auto lanes = std::make_unique<WaveformLanes>();
    lanes->setWaveformMode(WaveformMode::inputPlusOutput);
    runBlock(*lanes, 0.0, 64);
    WaveformPoller poller;
    ASSERT_TRUE(poller.poll(*lanes, 5, 0.0, true, 1000.0).lane);

    runBlock(*lanes, 16 * pointStep, 64);
    // Just 20 ms have passed since the last poll, so the new points wait. At 1040 the interval is
    // over and they are picked up.
    EXPECT_FALSE(poller.poll(*lanes, 5, 0.0, true, 1020.0).lane);
    EXPECT_TRUE(poller.poll(*lanes, 5, 0.0, true, 1040.0).lane);
    EXPECT_EQ(validPoints(poller.snapshot().lanes[WaveformSnapshot::inputLane]), 32);

    // Mid-block: the read fails and the stored lanes stay.
    runBlock(*lanes, 32 * pointStep, 64);
    lanes->beginWaveformBlock(48 * pointStep, pointStep / 4.0, true, true, 1);
    // Enough time has passed, but the open block makes the sequence odd. A failed readWaveforms
    // clears the snapshot it is given, whereas the poller's visible lanes must survive, or the
    // curve would flicker.
    EXPECT_FALSE(poller.poll(*lanes, 5, 0.0, true, 1100.0).lane);
    EXPECT_EQ(validPoints(poller.snapshot().lanes[WaveformSnapshot::inputLane]), 32);
    lanes->endWaveformBlock();
    EXPECT_TRUE(poller.poll(*lanes, 5, 0.0, true, 1200.0).lane);
    // The points of the block that the failed poll missed, 32 to 47, arrive with the next good
    // one.
    EXPECT_EQ(validPoints(poller.snapshot().lanes[WaveformSnapshot::inputLane]), 48);
}

// Between polls the playhead passes a few dozen of the 1024 points; the poll says which, so that the editor
// repaints only their columns.
TEST(WaveformPoller, ReportsThePointsThatChanged)
{
    auto lanes = std::make_unique<WaveformLanes>();
    lanes->setWaveformMode(WaveformMode::inputPlusOutput);
    runBlock(*lanes, 0.0, 64);
    WaveformPoller poller;
    const auto first = poller.poll(*lanes, 5, 0.0, true, 1000.0);
    ASSERT_TRUE(first.lane);
    EXPECT_EQ(first.firstPoint, 0);
    // Both ends are inclusive: 64 samples at four per point change points 0 to 15.
    EXPECT_EQ(first.lastPoint, 15);

    runBlock(*lanes, 16 * pointStep, 64);
    const auto next = poller.poll(*lanes, 5, 0.0, true, 1040.0);
    ASSERT_TRUE(next.lane);
    // The first 16 points are the same as in the stored copy, so the range starts after them.
    EXPECT_EQ(next.firstPoint, 16);
    EXPECT_EQ(next.lastPoint, 31);
}

TEST(WaveformPoller, AChangeInTheOutputAloneIsShown)
{
    // "Input + Output" with a looped input: only the output moves when the depth changes.
    auto lanes = std::make_unique<WaveformLanes>();
    lanes->setWaveformMode(WaveformMode::inputPlusOutput);
    runBlock(*lanes, 0.0, 64);
    WaveformPoller poller;
    poller.poll(*lanes, 5, 0.0, true, 0.0);

    // Passes over the same points with the same input of 0.5, while the output falls from 0.25 to
    // 0.1. A poller that compared the input lane alone would see no change.
    lanes->beginWaveformBlock(0.0, pointStep / 4.0, true, true, 1);
    for (int i = 0; i < 64; ++i)
        lanes->accumulateWaveformSample(0.5f, 0.5f, false, 0.1f, 0.1f, 0, 0, false, false);
    lanes->endWaveformBlock();
    EXPECT_TRUE(poller.poll(*lanes, 5, 0.0, true, 100.0).lane);
    // The maximum has dropped, so a new pass replaces a point and does not merge with its old
    // extrema, which would have left 0.25.
    EXPECT_EQ(poller.snapshot().lanes[WaveformSnapshot::outputLane][0].maximum, 0.1f);
}

} // namespace
} // namespace quill
