// Position sequences as LV2 hosts deliver them through JUCE's wrapper: an event only when the transport
// changes (Ardour, jalv), carrying frame, bar, tempo and metre but no time:beat.
#include "processor/Lv2PositionAdapter.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using quill::HostPosition;
using quill::Lv2PositionAdapter;
using quill::Lv2PositionReport;

namespace
{

constexpr double rate = 48000.0;
constexpr int block = 512;

Lv2PositionReport ardourEvent(int64_t frame, double bpm, bool rolling, int numerator = 4, int denominator = 4)
{
    Lv2PositionReport r;
    r.position.present = true;
    r.position.hasBpm = true;
    r.position.bpm = bpm;
    r.position.playing = rolling;
    r.position.hasTimeSignature = true;
    r.position.numerator = numerator;
    r.position.denominator = denominator;
    r.hasFrame = true;
    r.frame = frame;
    r.hasBar = true;
    r.bar = (int64_t) ((double) frame * bpm / (60.0 * rate) / (numerator * 4.0 / denominator));
    return r;
}

Lv2PositionReport noEvent()
{
    return {};
}

} // namespace

TEST(Lv2PositionAdapter, ArdourStartThenSilentBlocksAdvanceTheBeat)
{
    Lv2PositionAdapter adapter;
    // Transport starts at frame 0, 128 BPM; then ten blocks without any event.
    auto p = adapter.adapt(ardourEvent(0, 128.0, true), block, rate);
    ASSERT_TRUE(p.present && p.hasPpq && p.playing);
    EXPECT_DOUBLE_EQ(p.ppq, 0.0);
    for (int b = 1; b <= 10; ++b)
    {
        p = adapter.adapt(noEvent(), block, rate);
        ASSERT_TRUE(p.present && p.hasPpq);
        EXPECT_NEAR(p.ppq, b * block * 128.0 / (60.0 * rate), 1e-9) << b;
        EXPECT_TRUE(p.hasLastBarStart);
        EXPECT_DOUBLE_EQ(p.lastBarStart, 0.0);
    }
}

TEST(Lv2PositionAdapter, RelocationTakesTheNewFrame)
{
    Lv2PositionAdapter adapter;
    adapter.adapt(ardourEvent(0, 120.0, true), block, rate);
    adapter.adapt(noEvent(), block, rate);
    // Locate to 2.5 s: beat 5 at 120 BPM, inside bar 2 (which starts at beat 4).
    auto p = adapter.adapt(ardourEvent(120000, 120.0, true), block, rate);
    EXPECT_NEAR(p.ppq, 5.0, 1e-12);
    EXPECT_DOUBLE_EQ(p.lastBarStart, 4.0);
    p = adapter.adapt(noEvent(), block, rate);
    EXPECT_NEAR(p.ppq, 5.0 + block * 2.0 / rate, 1e-12);
}

TEST(Lv2PositionAdapter, StoppedTransportHoldsItsPosition)
{
    Lv2PositionAdapter adapter;
    adapter.adapt(ardourEvent(96000, 120.0, false), block, rate);
    for (int b = 0; b < 5; ++b)
    {
        const auto p = adapter.adapt(noEvent(), block, rate);
        EXPECT_FALSE(p.playing);
        EXPECT_NEAR(p.ppq, 4.0, 1e-12);
    }
}

TEST(Lv2PositionAdapter, SixEightBarsAreThreeQuarterNotes)
{
    Lv2PositionAdapter adapter;
    // 7 quarter notes in at 120 BPM: bar 3 of 6/8 starts at quarter 6.
    const auto p = adapter.adapt(ardourEvent(168000, 120.0, true, 6, 8), block, rate);
    EXPECT_NEAR(p.ppq, 7.0, 1e-12);
    EXPECT_DOUBLE_EQ(p.lastBarStart, 6.0);
}

TEST(Lv2PositionAdapter, HostsThatSendTheBeatPassThroughUnchanged)
{
    Lv2PositionAdapter adapter;
    Lv2PositionReport r = ardourEvent(48000, 120.0, true);
    r.position.hasPpq = true;
    r.position.ppq = 17.25; // the host's own musical time wins over the frame
    r.position.hasLastBarStart = true;
    r.position.lastBarStart = 16.0;
    const auto p = adapter.adapt(r, block, rate);
    EXPECT_DOUBLE_EQ(p.ppq, 17.25);
    EXPECT_DOUBLE_EQ(p.lastBarStart, 16.0);
}

TEST(Lv2PositionAdapter, JalvWithoutTempoOrBeforeAnyEventGivesNoMusicalTime)
{
    Lv2PositionAdapter adapter;
    EXPECT_FALSE(adapter.adapt(noEvent(), block, rate).present);

    // jalv with a JACK transport that has no BBT: frame and speed only.
    Lv2PositionReport r;
    r.position.present = true;
    r.position.playing = true;
    r.hasFrame = true;
    r.frame = 4800;
    const auto p = adapter.adapt(r, block, rate);
    EXPECT_TRUE(p.present);
    EXPECT_FALSE(p.hasPpq);

    adapter.reset();
    EXPECT_FALSE(adapter.adapt(noEvent(), block, rate).present);
}
