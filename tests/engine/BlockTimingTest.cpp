#include "EngineTestSupport.h"

#include "engine/BlockTiming.h"

#include <gtest/gtest.h>

#include <limits>

namespace quill
{
namespace
{

using test::playingHost;
using test::testRate;

constexpr float eighth = 0.0f, quarter = 1.0f, half = 2.0f, bar = 3.0f;

TEST(BlockTiming, QuarterNotesAt120Bpm)
{
    const BlockTiming timing = deriveBlockTiming(playingHost(120.0, 0.0), testRate, quarter, 0.0f);
    EXPECT_TRUE(timing.synced);
    EXPECT_EQ(timing.cycleLength, 1.0);
    EXPECT_FLOAT_EQ(timing.cycleSeconds, 0.5f);
    EXPECT_DOUBLE_EQ(timing.beatsPerSample / timing.cycleLength, 1.0 / 24000.0);
    EXPECT_EQ(timing.blockStartPosition, 0.0);
    EXPECT_DOUBLE_EQ(timing.curveSeconds, 0.5);
}

TEST(BlockTiming, CycleLengthByDivisionAndTimeSignature)
{
    const struct
    {
        float division;
        int numerator, denominator;
        double cycleLength;
    } cases[] = {
        {eighth, 4, 4, 0.5}, {quarter, 4, 4, 1.0}, {half, 4, 4, 2.0},
        {bar, 4, 4, 4.0},    {bar, 6, 8, 3.0},     {bar, 3, 4, 3.0},
        {bar, 7, 8, 3.5},    {bar, 0, 4, 4.0},     {bar, 5, 0, 4.0}, // invalid: 4/4
        {2.5f, 4, 4, 2.0},                                           // ties to even
        {9.0f, 6, 8, 3.0},   {-2.0f, 4, 4, 0.5},   {std::numeric_limits<float>::quiet_NaN(), 4, 4, 1.0},
    };
    for (const auto& c : cases)
    {
        const BlockTiming timing = deriveBlockTiming(playingHost(120.0, 0.0, c.numerator, c.denominator),
                                                     testRate, c.division, 0.0f);
        EXPECT_DOUBLE_EQ(timing.cycleLength, c.cycleLength)
            << c.division << " " << c.numerator << "/" << c.denominator;
    }
}

TEST(BlockTiming, BarDivisionIsAnchoredAtTheLastBarStart)
{
    HostPosition host = playingHost(120.0, 13.5, 6, 8);
    host.hasLastBarStart = true;
    host.lastBarStart = 12.0;
    const BlockTiming barTiming = deriveBlockTiming(host, testRate, bar, 0.0f);
    EXPECT_EQ(barTiming.barOrigin, 12.0);
    EXPECT_DOUBLE_EQ(barTiming.blockStartPosition, 1.5);
    EXPECT_DOUBLE_EQ(barTiming.beatsPerBar, 3.0);

    const BlockTiming quarterTiming = deriveBlockTiming(host, testRate, quarter, 0.0f);
    EXPECT_EQ(quarterTiming.barOrigin, 0.0);
    EXPECT_DOUBLE_EQ(quarterTiming.blockStartPosition, 13.5);

    host.lastBarStart = std::numeric_limits<double>::infinity();
    EXPECT_EQ(deriveBlockTiming(host, testRate, bar, 0.0f).barOrigin, 0.0);
}

TEST(BlockTiming, OffsetMovesTheDuckLaterByAShareOfTheCycle)
{
    const struct
    {
        float offset;
        float division;
        double start;
    } cases[] = {{25.0f, quarter, 4.0 - 0.25},
                 {-50.0f, half, 4.0 + 1.0},
                 {10.0f, eighth, 4.0 - 0.05},
                 {std::numeric_limits<float>::quiet_NaN(), quarter, 4.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(
            deriveBlockTiming(playingHost(120.0, 4.0), testRate, c.division, c.offset).blockStartPosition,
            c.start, 1e-6)
            << c.offset;

    HostPosition stopped = playingHost(120.0, 4.0);
    stopped.playing = false;
    EXPECT_DOUBLE_EQ(deriveBlockTiming(stopped, testRate, quarter, 25.0f).blockStartPosition, -0.25);
}

TEST(BlockTiming, NotSyncedWithoutPlayingTempoOrPosition)
{
    HostPosition noPpq = playingHost(120.0, 0.0);
    noPpq.hasPpq = false;
    HostPosition nanPpq = playingHost(120.0, std::numeric_limits<double>::quiet_NaN());
    HostPosition noTempo = playingHost(120.0, 0.0);
    noTempo.hasBpm = false;
    HostPosition zeroTempo = playingHost(0.0, 0.0);
    HostPosition stopped = playingHost(120.0, 0.0);
    stopped.playing = false;
    HostPosition absent = playingHost(120.0, 0.0);
    absent.present = false;

    const struct
    {
        const char* name;
        HostPosition host;
        double rate;
    } cases[] = {{"no ppq", noPpq, testRate},
                 {"nan ppq", nanPpq, testRate},
                 {"no tempo", noTempo, testRate},
                 {"zero tempo", zeroTempo, testRate},
                 {"stopped", stopped, testRate},
                 {"absent", absent, testRate},
                 {"zero rate", playingHost(120.0, 0.0), 0.0},
                 {"nan rate", playingHost(120.0, 0.0), std::numeric_limits<double>::quiet_NaN()}};
    for (const auto& c : cases)
    {
        const BlockTiming timing = deriveBlockTiming(c.host, c.rate, quarter, 0.0f);
        EXPECT_FALSE(timing.synced) << c.name;
        EXPECT_EQ(timing.beatsPerSample, 0.0) << c.name;
    }
}

TEST(BlockTiming, CurveSecondsFallBackTo120Bpm)
{
    HostPosition noTempo = playingHost(120.0, 0.0);
    noTempo.hasBpm = false;
    const struct
    {
        HostPosition host;
        float division;
        double curveSeconds;
        float cycleSeconds;
    } cases[] = {
        {playingHost(120.0, 0.0), quarter, 0.5, 0.5f},
        {playingHost(90.0, 0.0), eighth, 1.0 / 3.0, 1.0f / 3.0f},
        {noTempo, bar, 2.0, 0.0f},
        {noTempo, quarter, 0.5, 0.0f},
    };
    for (const auto& c : cases)
    {
        const BlockTiming timing = deriveBlockTiming(c.host, testRate, c.division, 0.0f);
        EXPECT_DOUBLE_EQ(timing.curveSeconds, c.curveSeconds);
        EXPECT_FLOAT_EQ(timing.cycleSeconds, c.cycleSeconds);
    }
    EXPECT_EQ(deriveBlockTiming(noTempo, testRate, quarter, 0.0f).bpm, 0.0);
}

} // namespace
} // namespace quill
