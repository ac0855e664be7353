// The display's plain models: the Kick status decision, the playhead, the cycle ruler.
#include "editor/display/KickStatus.h"
#include "editor/display/WaveformLanePainter.h"
#include "editor/look/ThemeHelpers.h"
#include "editor/sync/CycleRuler.h"
#include "editor/sync/OffsetCaption.h"
#include "editor/sync/PlayheadTracker.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace quill::display
{
namespace
{

TEST(KickStatusDecision, EveryRowOfTheTable)
{
    auto base = []
    {
        KickStatusInputs in;
        in.audioFlowing = true;
        in.keyActive = true;
        in.keyLevelDb = -40.0f;
        in.thresholdDb = -30.0f;
        in.depthDb = 12.0f;
        in.inputLevelDb = -20.0f;
        return in;
    };
    struct Case
    {
        const char* name;
        KickStatusInputs in;
        int state;
        const char* status;
        const char* hint;
    };
    auto with = [&](auto change)
    {
        auto in = base();
        change(in);
        return in;
    };
    const Case cases[] = {
        {"stopped",
         with(
             [](auto& i)
             {
                 i.audioFlowing = false;
                 i.gateShown = true;
             }),
         0, "Waiting for audio", "Start playback to check Kick Key."},
        {"bypassed", with([](auto& i) { i.bypassShown = true; }), 1, "Bypassed",
         "Enable the effect in your host to apply ducking."},
        {"key bus off", with([](auto& i) { i.keyActive = false; }), 2, "Key input inactive", ""},
        {"gate and ducking", with([](auto& i) { i.gateShown = i.duckingShown = true; }), 9, "Ducking",
         "Return starts when the key falls below the close line."},
        {"gate, depth", with([](auto& i) { i.gateShown = true; }), 8, "Holding duck",
         "Key is holding the duck. Raise Threshold for shorter holds."},
        {"gate, no depth",
         with(
             [](auto& i)
             {
                 i.gateShown = true;
                 i.depthDb = 0.0f;
             }),
         7, "Gate open", "Raise Depth to apply a cut."},
        {"returning", with([](auto& i) { i.duckingShown = true; }), 10, "Returning",
         "Key is quiet. Return sets how fast the audio opens."},
        {"hit flash", with([](auto& i) { i.hitFlash = 0.2f; }), 6, "Kick detected", ""},
        {"below threshold", base(), 4, "Waiting for hit", "Lower Threshold if the kick is not triggering."},
        {"above threshold", with([](auto& i) { i.keyLevelDb = -20.0f; }), 5, "Recent key signal", ""},
        {"silent key", with([](auto& i) { i.keyLevelDb = -72.0f; }), 3, "Key input silent", ""},
        // Between two hits the meter falls below the Threshold or to silence while the detector triggers on
        // every beat: the key is described as triggering while a hit is recent.
        {"below threshold, hit 400 ms ago", with([](auto& i) { i.msSinceHit = 400.0; }), 5,
         "Recent key signal", ""},
        {"silent, hit 1.9 s ago",
         with(
             [](auto& i)
             {
                 i.keyLevelDb = -72.0f;
                 i.msSinceHit = 1900.0;
             }),
         5, "Recent key signal", ""},
        {"below threshold, last hit 2.1 s ago", with([](auto& i) { i.msSinceHit = 2100.0; }), 4,
         "Waiting for hit", "Lower Threshold if the kick is not triggering."},
        {"one kick a bar at 60 BPM, 3.9 s after a hit",
         with(
             [](auto& i)
             {
                 i.msSinceHit = 3900.0;
                 i.hitIntervalMs = 4000.0;
             }),
         5, "Recent key signal", ""},
    };
    for (const auto& c : cases)
    {
        const auto s = decideKickStatus(c.in);
        EXPECT_EQ(s.state, c.state) << c.name;
        const auto t = describeKickStatus(s, false, false, c.in.depthDb, false, c.in.duckingShown);
        EXPECT_EQ(t.status, c.status) << c.name;
        EXPECT_EQ(t.hint, c.hint) << c.name;
        EXPECT_EQ(t.routingLines, c.state == 2 || c.state == 3) << c.name;
    }

    // A key heard since audio started and silent now (a gap in the kick track, the playhead past the kick)
    // is a silent key, not a missing connection: no routing steps, and no hint in their place.
    auto gap = with(
        [](auto& i)
        {
            i.keyLevelDb = -72.0f;
            i.keyHeardBefore = true;
        });
    const auto quiet = decideKickStatus(gap);
    EXPECT_EQ(quiet.state, 3);
    EXPECT_NE(quiet, decideKickStatus(with([](auto& i) { i.keyLevelDb = -72.0f; })))
        << "the row repaints when the routing steps go";
    const auto quietText = describeKickStatus(quiet, false, false, 12.0f, false, false);
    EXPECT_EQ(quietText.status, "Key input silent");
    EXPECT_EQ(quietText.colour, Palette::stone);
    EXPECT_FALSE(quietText.routingLines);
    EXPECT_EQ(quietText.hint, "");
    EXPECT_TRUE(describeKickStatus(decideKickStatus(with([](auto& i) { i.keyActive = false; })), false, false,
                                   12.0f, false, false)
                    .routingLines)
        << "an inactive key bus always shows the steps";

    // The memory of a hit: two seconds, or two and a half of the last intervals, at most six seconds.
    EXPECT_DOUBLE_EQ(hitMemoryMs(0.0), 2000.0);
    EXPECT_DOUBLE_EQ(hitMemoryMs(500.0), 2000.0);
    EXPECT_DOUBLE_EQ(hitMemoryMs(1200.0), 3000.0);
    EXPECT_DOUBLE_EQ(hitMemoryMs(60000.0), 6000.0);
    EXPECT_DOUBLE_EQ(hitMemoryMs(std::numeric_limits<double>::quiet_NaN()), 2000.0);

    // Readouts: the key peak and the threshold, rounded to 0.1.
    auto above = with(
        [](auto& i)
        {
            i.keyLevelDb = -20.04f;
            i.thresholdDb = -30.06f;
        });
    const auto s = decideKickStatus(above);
    EXPECT_TRUE(s.keyPeakShown);
    EXPECT_FLOAT_EQ(s.keyPeak, -20.0f);
    EXPECT_FLOAT_EQ(s.thresholdShown, -30.1f);

    // A heard key over a silent program says so instead.
    auto silentProgram = with(
        [](auto& i)
        {
            i.keyLevelDb = -20.0f;
            i.inputLevelDb = -72.0f;
        });
    const auto p = decideKickStatus(silentProgram);
    EXPECT_TRUE(p.programSilent);
    EXPECT_FALSE(p.keyPeakShown);
    EXPECT_EQ(describeKickStatus(p, false, false, 12.0f, false, false).hint, "Program input is silent.");
}

TEST(KickStatusDecision, CurveBehaviourSpeaksOfTheCurve)
{
    KickStatus s;
    s.state = 4;
    struct Case
    {
        float depth;
        bool playing, ducking;
        const char* status;
        const char* hint;
    };
    const Case cases[] = {
        {0.0f, true, true, "No depth", "Raise Depth to apply a cut."},
        {12.0f, true, false, "Playing curve", "Target and duration changes apply on the next kick hit."},
        {12.0f, false, true, "Finishing", "Target and duration changes apply on the next kick hit."},
        {12.0f, false, false, "Waiting", "Target and duration changes apply on the next kick hit."},
    };
    for (const auto& c : cases)
    {
        const auto t = describeKickStatus(s, true, false, c.depth, c.playing, c.ducking);
        EXPECT_EQ(t.status, c.status);
        EXPECT_EQ(t.hint, c.hint);
        EXPECT_EQ(t.colour, Palette::steelBlue);
    }
    // Not for a stopped host, an inactive key or a host bypass.
    for (int state : {0, 2})
    {
        s.state = state;
        EXPECT_NE(describeKickStatus(s, true, false, 12.0f, false, false).status, "Waiting");
    }
    s.state = 4;
    EXPECT_EQ(describeKickStatus(s, true, true, 12.0f, false, false).status, "Waiting for hit");
}

struct Playhead : testing::Test
{
    // A host sending blocks of n samples at a rate, 120 BPM, one cycle of 0.5 s.
    CyclePositionSnapshot blockAt(double timeMs, double phase, int samples = 2048, double rate = 44100.0,
                                  int epoch = 1)
    {
        CyclePositionSnapshot s;
        s.valid = true;
        s.timeMs = timeMs;
        s.cyclePhase = (float)phase;
        s.cycleSeconds = 0.5f;
        s.blockSeconds = (float)(samples / rate);
        s.epoch = epoch;
        return s;
    }
    sync::PlayheadTracker tracker;
};

TEST_F(Playhead, KeepsMovingBetweenLongBlocks)
{
    // 2048 samples at 44.1 kHz: a block every 46 ms, ticks every 16.7 ms in between.
    const double blockMs = 2048.0 / 44.1;
    double previous = -1.0;
    int moved = 0;
    for (int tick = 0; tick < 60; ++tick)
    {
        const double now = 1000.0 + tick * 1000.0 / 60.0;
        const int block = (int)((now - 1000.0) / blockMs);
        const double blockTime = 1000.0 + block * blockMs;
        const auto s = blockAt(blockTime, std::fmod(block * blockMs / 500.0, 1.0));
        tracker.update(s, now, 976.0);
        const double phase = tracker.getPhase();
        ASSERT_GE(phase, 0.0) << "tick " << tick;
        if (previous >= 0.0 && phase != previous)
            ++moved;
        // Never far from the true position of the moment.
        const double truth = std::fmod((now - 1000.0) / 500.0, 1.0);
        double error = std::abs(phase - truth);
        error = std::min(error, 1.0 - error);
        EXPECT_LT(error, 0.05) << "tick " << tick;
        previous = phase;
    }
    EXPECT_GT(moved, 55) << "it moves on almost every tick, not only when a block arrives";
    EXPECT_DOUBLE_EQ(tracker.getTrailWidth(), sync::PlayheadTracker::maxTrail)
        << "a full trail while playing";
}

TEST_F(Playhead, StaleOrUnknownPositionsHideIt)
{
    tracker.update(blockAt(1000.0, 0.25), 1010.0, 976.0);
    ASSERT_GE(tracker.getPhase(), 0.0);
    // Tolerance for 46 ms blocks: max(46 + 23, 70) ms.
    tracker.update(blockAt(1000.0, 0.25), 1060.0, 976.0);
    EXPECT_GE(tracker.getPhase(), 0.0);
    const auto r = tracker.update(blockAt(1000.0, 0.25), 1100.0, 976.0);
    EXPECT_TRUE(r.changed);
    EXPECT_LT(tracker.getPhase(), 0.0);
    EXPECT_EQ(tracker.getTrailWidth(), 0.0);

    auto unknown = blockAt(1200.0, 0.25);
    unknown.cyclePhase = -1.0f;
    tracker.update(unknown, 1201.0, 976.0);
    EXPECT_LT(tracker.getPhase(), 0.0);
}

TEST_F(Playhead, AJumpOfTheHostIsReported)
{
    tracker.update(blockAt(1000.0, 0.25, 512, 48000.0, 1), 1001.0, 976.0);
    EXPECT_FALSE(tracker.update(blockAt(1010.0, 0.27, 512, 48000.0, 1), 1011.0, 976.0).epochChanged);
    const auto r = tracker.update(blockAt(1020.0, 0.80, 512, 48000.0, 2), 1021.0, 976.0);
    EXPECT_TRUE(r.epochChanged);
    EXPECT_NEAR(tracker.getPhase(), 0.80 + 0.001 / 0.5, 1e-6) << "a jump is shown at once, not eased";
    EXPECT_EQ(tracker.getTrailWidth(), 0.0);
}

TEST(CycleRuler, LabelsForMetersAndDivisions)
{
    auto labels = [](int division, int num, int den)
    {
        juce::StringArray out;
        for (const auto& t : sync::cycleRulerTicks(division, num, den))
            out.add((t.emphasised ? "*" : "") + (t.label.isEmpty() ? juce::String("-") : t.label));
        return out.joinIntoString(" ");
    };
    EXPECT_EQ(labels(3, 4, 4), "+1/4 +2/4 +3/4");
    EXPECT_EQ(labels(3, 6, 8), "+1/8 +2/8 *+3/8 +4/8 +5/8");
    EXPECT_EQ(labels(3, 7, 8), "+1/8 +2/8 +3/8 +4/8 +5/8 +6/8");
    EXPECT_EQ(labels(3, 12, 8), "- +2/8 *- +4/8 - *+6/8 - +8/8 *- +10/8 -");
    EXPECT_EQ(labels(0, 4, 4), "+1/32 +1/16 +3/32");
    EXPECT_EQ(labels(1, 4, 4), "+1/16 +1/8 +3/16");
    EXPECT_EQ(labels(2, 4, 4), "+1/8 +1/4 +3/8");
    EXPECT_EQ(sync::cycleRulerTicks(3, 4, 4)[1].phase, 0.5);
}

} // namespace
} // namespace quill::display

namespace quill::display
{
namespace
{
TEST(WaveformLane, ScaleInQuarterSteps)
{
    const std::pair<float, float> cases[] = {{0.0f, 1.0f},  {0.05f, 0.25f},       {0.1f, 0.25f},
                                             {0.2f, 0.25f}, {0.7f, 0.75f},        {0.8f, 1.0f},
                                             {1.6f, 1.75f}, {std::nanf(""), 1.0f}};
    for (const auto& [peak, scale] : cases)
        EXPECT_FLOAT_EQ(waveformLaneScale(peak), scale) << peak;
}
// A repaint of a few columns draws only the points under them, and those columns come out as in a full
// repaint: the band's closing edges and the lines' ends lie outside the clip. (The framework's rendering at
// a clip's right edge may round one level differently, whatever is drawn.)
TEST(WaveformLane, AFewColumnsPaintAsInAFullRepaint)
{
    WaveformSnapshot snapshot;
    for (int i = 0; i < WaveformSnapshot::numPoints; ++i)
        for (auto lane : {WaveformSnapshot::inputLane, WaveformSnapshot::outputLane})
        {
            const float v = 0.6f * std::sin((float)i * (lane == WaveformSnapshot::inputLane ? 0.21f : 0.05f));
            auto& p = snapshot.lanes[lane][(size_t)i];
            p = {std::min(v, -0.1f * v), std::max(v, 0.3f), i % 97 != 50, 0.4f * v};
        }
    const auto paint = [&](std::optional<juce::Rectangle<int>> clip)
    {
        juce::Image image(juce::Image::ARGB, 1120, 340, true);
        juce::Graphics g(image);
        if (clip)
            g.reduceClipRegion(*clip);
        paintWaveformLane(g, snapshot, 5);
        return image;
    };
    const auto full = paint({});
    for (const auto& [first, last] :
         {std::pair{0, 12}, std::pair{300, 340}, std::pair{47, 55}, std::pair{1000, 1023}})
    {
        const auto columns = waveformLaneColumns(first, last);
        const auto part = paint(columns);
        int differing = 0, worst = 0;
        for (int y = columns.getY(); y < columns.getBottom(); ++y)
            for (int x = columns.getX(); x < columns.getRight(); ++x)
            {
                const auto a = full.getPixelAt(x, y), b = part.getPixelAt(x, y);
                if (a == b)
                    continue;
                if (x < columns.getRight() - 1)
                    ++differing;
                worst =
                    std::max({worst, std::abs(a.getRed() - b.getRed()), std::abs(a.getGreen() - b.getGreen()),
                              std::abs(a.getBlue() - b.getBlue()), std::abs(a.getAlpha() - b.getAlpha())});
            }
        EXPECT_EQ(differing, 0) << first << ".." << last;
        EXPECT_LE(worst, 2) << first << ".." << last;
    }
}

TEST(OffsetCaption, SaysWhereTheDuckSitsInPercentAndTime)
{
    const struct
    {
        double percent, cycle;
        const char* text;
    } cases[] = {
        {0.0, 0.5, "On grid  /  0.0 ms"},          {0.04, 0.0, "On grid"},
        {12.5, 0.5, "Later  +12.5%  /  +62.5 ms"}, {-25.0, 8.0, "Earlier  -25.0%  /  -2.000 s"},
        {-10.0, 0.0, "Earlier  -10.0%"},           {std::numeric_limits<double>::quiet_NaN(), 0.0, "On grid"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sync::offsetCaptionText(c.percent, c.cycle), c.text) << c.percent;
}

} // namespace
} // namespace quill::display
