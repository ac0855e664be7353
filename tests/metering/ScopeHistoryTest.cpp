/*
 * Feeds synthetic samples into a ScopeHistory and checks the frames that come back. The scope is
 * given a threshold and a reset, then takes one sample at a time, cuts the stream into 120 frames
 * per second of eight bins each, and numbers the frames with a rising sequence. readScopeFrames
 * decodes a window of them: slot 239 is the end frame and lower slots are older. With the last
 * argument false the window ends at the latest frame, with true at the sequence passed in. A slot
 * whose frame is not held comes back invalid.
 */
#include "metering/ScopeHistory.h"
#include "metering/TaggedWord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace quill
{
namespace
{

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// The defaults describe a silent sample with unity gain, no hit, a closed gate and levels
// recorded, so a test sets just the fields it is about. The many adjacent floats and bools convert
// silently, so write() has to keep their order in step with writeScopeSample.
struct Sample
{
    float keyEnvelope = 0.0f;
    float gain = 1.0f;
    bool hit = false;
    bool gate = false;
    float hitValue = 0.0f;
    bool levels = true;
    float inL = 0.0f, inR = 0.0f, keyL = 0.0f, keyR = 0.0f, outL = 0.0f, outR = 0.0f;
};

void write(ScopeHistory& scope, const Sample& s)
{
    scope.writeScopeSample(s.keyEnvelope, s.gain, s.hit, s.gate, s.hitValue, s.levels, s.inL, s.inR, s.keyL,
                           s.keyR, s.outL, s.outR);
}

// Gives a scope with an empty history whose next sample opens a new frame. The tests count sample
// positions from there, so index 0 of a loop is the first sample of a frame.
std::unique_ptr<ScopeHistory> preparedScope(double rate)
{
    auto scope = std::make_unique<ScopeHistory>();
    scope->setFrameThreshold(ScopeHistory::frameThresholdFor(rate));
    scope->resetScopeHistory();
    return scope;
}

// A frame's length is not read directly but summed from its bins. This works because bins count
// their samples even when their levels or gain are invalid.
int frameLength(const ScopeFrameView& frame)
{
    int total = 0;
    for (const auto& bin : frame.bins)
        total += bin.count;
    return total;
}

TEST(ScopeHistory, FrameThreshold)
{
    EXPECT_EQ(ScopeHistory::frameThresholdFor(44100.0), 44100);
    EXPECT_EQ(ScopeHistory::frameThresholdFor(48000.4), 48000);
    // Rates too low or negative are raised to 120, so the threshold stays positive. An infinite
    // rate cannot be converted to an integer and gives 44100 instead.
    EXPECT_EQ(ScopeHistory::frameThresholdFor(50.0), 120);
    EXPECT_EQ(ScopeHistory::frameThresholdFor(-1.0), 120);
    EXPECT_EQ(ScopeHistory::frameThresholdFor(std::numeric_limits<double>::infinity()), 44100);
}

TEST(ScopeHistory, FramesAreExactlyOneHundredTwentiethOfASecond)
{
    const struct
    {
        double rate;
        // A frame lasts rate / 120 samples, and the fraction is carried on instead of dropped. At
        // 44100 that is 367.5, so lengths alternate between 368 and 367. At 22050 it is 183.75, so
        // three frames of 184 are followed by one of 183, which makes 735 samples for four frames.
        std::vector<int> lengths; // the first frames after a reset, repeating
    } cases[] = {{44100.0, {368, 367}}, {48000.0, {400}}, {96000.0, {800}}, {22050.0, {184, 184, 184, 183}}};

    for (const auto& c : cases)
    {
        auto scope = preparedScope(c.rate);
        // The reset has already moved the sequence on, so frames are counted from here and not
        // from zero.
        const std::uint64_t start = scope->latestFrameSeq();
        const int oneSecond = static_cast<int>(c.rate);
        for (int i = 0; i < 2 * oneSecond; ++i)
            write(*scope, Sample{});
        EXPECT_EQ(scope->latestFrameSeq() - start, 240u) << c.rate;

        auto window = std::make_unique<ScopeWindow>();
        // Two seconds fill exactly the 240 slots, so slot 0 is the first frame after the reset and
        // the length pattern lines up with k.
        scope->readScopeFrames(*window, 0, false);
        for (int k = 0; k < ScopeWindow::numFrames; ++k)
        {
            ASSERT_TRUE((*window)[k].valid) << c.rate << " frame " << k;
            EXPECT_EQ(frameLength((*window)[k]), c.lengths[static_cast<size_t>(k) % c.lengths.size()])
                << c.rate << " frame " << k;
        }
    }
}

TEST(ScopeHistory, BinsSplitTheFrameIntoEighths)
{
    auto scope = preparedScope(48000.0);
    for (int i = 0; i < 400; ++i)
    {
        Sample s;
        // A ramp makes each bin's extrema predictable: bin 3 holds samples 150 to 199, so its
        // input runs from 150 to 199. The output is negated so that a bin's last sample gives its
        // minimum, which catches a swap of minimum and maximum.
        s.inL = s.inR = static_cast<float>(i);
        s.outL = s.outR = -static_cast<float>(i);
        s.gain = 1.0f - static_cast<float>(i) / 1000.0f;
        write(*scope, s);
    }
    auto window = std::make_unique<ScopeWindow>();
    scope->readScopeFrames(*window, 0, false);
    const ScopeFrameView& frame = (*window)[239];
    for (int b = 0; b < 8; ++b)
    {
        const auto& bin = frame.bins[static_cast<size_t>(b)];
        EXPECT_EQ(bin.count, 50);
        EXPECT_TRUE(bin.binValid);
        EXPECT_EQ(bin.inputMin, 50.0f * b);
        EXPECT_EQ(bin.inputMax, 50.0f * b + 49.0f);
        EXPECT_EQ(bin.outputMin, -(50.0f * b + 49.0f));
        EXPECT_TRUE(bin.gainValid);
        EXPECT_FLOAT_EQ(bin.minGain, 1.0f - (50.0f * b + 49.0f) / 1000.0f);
    }
    EXPECT_TRUE(frame.levelsValid);
    EXPECT_EQ(frame.inputMin, 0.0f);
    EXPECT_EQ(frame.inputMax, 399.0f);
    EXPECT_EQ(frame.outputMin, -399.0f);
    EXPECT_EQ(frame.outputMax, 0.0f);
    // The reduction comes from the lowest gain in the frame, that of sample 399: 1 - 0.399 =
    // 0.601, or about 4.42 dB.
    EXPECT_NEAR(frame.reductionDb, -20.0f * std::log10(0.601f), 1e-4f);
}

TEST(ScopeHistory, TwoHitsInOneFrameKeepTheFirst)
{
    auto scope = preparedScope(48000.0);
    for (int i = 0; i < 400; ++i)
    {
        Sample s;
        // Two hits compete for one frame. The first one supplies both value and position, and
        // sample 100 of 400 lies at 0.25 of the frame. The second, with value 0.5, must not
        // overwrite either.
        s.hit = i == 100 || i == 300;
        s.hitValue = i == 100 ? 0.25f : 0.5f;
        s.gate = i == 399;
        s.keyEnvelope = i == 200 ? 0.7f : 0.1f;
        write(*scope, s);
    }
    auto window = std::make_unique<ScopeWindow>();
    scope->readScopeFrames(*window, 0, false);
    const ScopeFrameView& frame = (*window)[239];
    EXPECT_TRUE(frame.valid);
    EXPECT_TRUE(frame.hit);
    EXPECT_EQ(frame.hitValue, 0.25f);
    EXPECT_EQ(frame.hitPosition, 0.25f);
    EXPECT_TRUE(frame.gateOpen); // the gate as passed with the frame's last sample
    // The envelope is 0.1 except at sample 200, so the peak has to be held to the end of the frame
    // and not replaced by later samples.
    EXPECT_EQ(frame.keyPeak, 0.7f);
    EXPECT_FALSE((*window)[238].hit);
}

TEST(ScopeHistory, LevelsOffKeepEverythingButTheExtrema)
{
    auto scope = preparedScope(48000.0);
    for (int i = 0; i < 400; ++i)
    {
        Sample s;
        s.levels = false;
        s.inL = s.outL = s.keyL = 0.5f;
        s.gain = 0.5f;
        s.keyEnvelope = 0.3f;
        s.hit = i == 10;
        write(*scope, s);
    }
    auto window = std::make_unique<ScopeWindow>();
    scope->readScopeFrames(*window, 0, false);
    const ScopeFrameView& frame = (*window)[239];
    EXPECT_TRUE(frame.valid);
    EXPECT_FALSE(frame.levelsValid);
    EXPECT_EQ(frame.keyPeak, 0.3f);
    // Gain is still tracked with levels off: 0.5 is 6.02 dB of reduction. The output extrema read
    // as zero although 0.5 was passed in, so a reader must look at levelsValid before using them.
    EXPECT_NEAR(frame.reductionDb, 6.0206f, 1e-3f);
    EXPECT_TRUE(frame.hit);
    EXPECT_EQ(frame.outputMin, 0.0f);
    EXPECT_EQ(frame.outputMax, 0.0f);
    for (const auto& bin : frame.bins)
    {
        EXPECT_EQ(bin.count, 50);
        EXPECT_FALSE(bin.binValid);
        EXPECT_TRUE(bin.gainValid);
        EXPECT_EQ(bin.minGain, 0.5f);
    }
}

TEST(ScopeHistory, LevelsSwitchedOffMidFrameLoseTheFrameLevelsOnly)
{
    auto scope = preparedScope(48000.0);
    for (int i = 0; i < 400; ++i)
    {
        Sample s;
        // The switch falls on a bin boundary: samples 0 to 199 fill bins 0 to 3 and stay valid.
        // The frame's own levels need the switch on for the whole frame, so they are lost.
        s.levels = i < 200;
        s.inL = s.inR = 0.5f;
        write(*scope, s);
    }
    auto window = std::make_unique<ScopeWindow>();
    scope->readScopeFrames(*window, 0, false);
    const ScopeFrameView& frame = (*window)[239];
    EXPECT_TRUE(frame.valid);
    EXPECT_FALSE(frame.levelsValid);
    for (int b = 0; b < 8; ++b)
        EXPECT_EQ(frame.bins[static_cast<size_t>(b)].binValid, b < 4) << b;
}

TEST(ScopeHistory, NonFiniteSamplesInvalidateTheirBinOnly)
{
    Sample good;
    good.inL = good.inR = 0.5f;
    good.keyL = good.keyR = 0.5f;
    good.outL = good.outR = 0.25f;
    good.gain = 0.5f;

    // samplesValid tells which of the two validity flags the bad value leaves alone. A bad input,
    // key or output clears binValid and keeps gainValid, while a bad gain does the reverse.
    const struct
    {
        const char* name;
        float Sample::*field;
        float value;
        bool samplesValid;
    } cases[] = {
        {"input", &Sample::inR, nan, false},
        {"key", &Sample::keyL, std::numeric_limits<float>::infinity(), false},
        {"output", &Sample::outL, nan, false},
        {"gain", &Sample::gain, nan, true},
    };
    for (const auto& c : cases)
    {
        Sample bad = good;
        // The member pointer picks the field to spoil, so one loop covers all four cases. It
        // parses as bad.*(c.field).
        bad.*c.field = c.value;
        auto scope = preparedScope(48000.0);
        for (int i = 0; i < 400; ++i)
            write(*scope, i == 120 ? bad : good); // sample 120 lies in bin 2
        auto window = std::make_unique<ScopeWindow>();
        scope->readScopeFrames(*window, 0, false);
        const ScopeFrameView& frame = (*window)[239];
        EXPECT_TRUE(frame.valid) << c.name;
        for (int b = 0; b < 8; ++b)
        {
            const auto& bin = frame.bins[static_cast<size_t>(b)];
            EXPECT_EQ(bin.count, 50) << c.name;
            EXPECT_EQ(bin.binValid, b != 2 || c.samplesValid) << c.name << " bin " << b;
            EXPECT_EQ(bin.gainValid, b != 2 || !c.samplesValid) << c.name << " bin " << b;
            if (bin.binValid)
            {
                EXPECT_EQ(bin.outputMax, 0.25f) << c.name << " bin " << b;
            }
        }
        // The frame's output extrema need every bin; its input and key extrema just skip the bad value.
        EXPECT_EQ(frame.outputMax, c.samplesValid ? 0.25f : 0.0f) << c.name;
        EXPECT_TRUE(frame.levelsValid) << c.name;
        EXPECT_EQ(frame.inputMax, 0.5f) << c.name;
        EXPECT_EQ(frame.keyMax, 0.5f) << c.name;
        // The 399 good gains of 0.5 still set the reduction, so one NaN does not spread to the
        // frame's value.
        EXPECT_NEAR(frame.reductionDb, 6.0206f, 1e-3f) << c.name;
    }
}

TEST(ScopeHistory, FreshHistoryDecodesAsMissingFrames)
{
    auto scope = std::make_unique<ScopeHistory>();
    auto window = std::make_unique<ScopeWindow>();
    // Before the first reset the sequence is 0. The reset then moves it to 300, one full ring, so
    // no slot can be mistaken for a recorded frame.
    EXPECT_EQ(scope->readScopeFrames(*window, 0, false), 0u);
    scope->setFrameThreshold(48000);
    scope->resetScopeHistory();
    (*window)[5].valid = true;
    // Slot 5 was marked valid by hand beforehand, so this also shows that a read overwrites stale
    // contents of the caller's window.
    EXPECT_EQ(scope->readScopeFrames(*window, 0, false), 300u);
    for (int k = 0; k < ScopeWindow::numFrames; ++k)
    {
        EXPECT_FALSE((*window)[k].valid) << k;
        EXPECT_FALSE((*window)[k].levelsValid) << k;
        EXPECT_EQ((*window)[k].hitPosition, -1.0f) << k;
    }
}

TEST(ScopeHistory, ResetMakesEveryStoredFrameUnreachable)
{
    auto scope = preparedScope(48000.0);
    for (int i = 0; i < 400 * 500; ++i)
        write(*scope, Sample{});
    auto window = std::make_unique<ScopeWindow>();
    scope->readScopeFrames(*window, 0, false);
    ASSERT_TRUE((*window)[0].valid);

    const std::uint64_t before = scope->latestFrameSeq();
    scope->resetScopeHistory();
    EXPECT_EQ(scope->latestFrameSeq(), before + 300);
    // After the reset the range still held is before + 1 to before + 300, and none of it has been
    // written. An end of before is thus just out of reach, while before + 150 gives a window that
    // straddles old and skipped numbers. Neither may show an old frame.
    for (std::uint64_t end : {scope->latestFrameSeq(), before, before + 150})
    {
        scope->readScopeFrames(*window, end, true);
        for (int k = 0; k < ScopeWindow::numFrames; ++k)
            ASSERT_FALSE((*window)[k].valid) << "end " << end << " frame " << k;
    }

    // New frames are numbered on from the reset and decode normally.
    for (int i = 0; i < 400; ++i)
        write(*scope, Sample{});
    scope->readScopeFrames(*window, 0, false);
    EXPECT_TRUE((*window)[239].valid);
    EXPECT_FALSE((*window)[238].valid);
}

TEST(ScopeHistory, OnlyRetainedFramesOfARequestedWindowDecode)
{
    auto scope = preparedScope(48000.0);
    for (int i = 0; i < 400 * 700; ++i)
        write(*scope, Sample{});
    const std::uint64_t latest = scope->latestFrameSeq();
    auto window = std::make_unique<ScopeWindow>();

    // Slot k holds frame end - 239 + k, and the ring keeps latest - 299 to latest. For an end of
    // latest - 100, slot 40 is frame latest - 299, the oldest one left. For latest + 40, slot 199
    // is the latest frame and the 40 after it are still to come.
    const struct
    {
        std::uint64_t end;
        int firstValid; // -1: none
        int lastValid;
    } cases[] = {
        {latest, 0, 239},         {latest - 100, 40, 239},
        {latest - 200, 140, 239}, // frames older than latest - 299 have left the ring
        {latest - 350, -1, -1},   // the end itself is gone: the window is cleared
        {latest + 40, 0, 199},    // frames not written yet
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(scope->readScopeFrames(*window, c.end, true), c.end);
        for (int k = 0; k < ScopeWindow::numFrames; ++k)
        {
            const bool expected = c.firstValid >= 0 && k >= c.firstValid && k <= c.lastValid;
            ASSERT_EQ((*window)[k].valid, expected) << "end " << c.end << " frame " << k;
        }
    }
}

TEST(ScopeHistory, LevelsSwitchIsReadAsIs)
{
    ScopeHistory scope;
    // Levels are off until switched on. The switch is separate from the levels argument of
    // writeScopeSample, which the tests above pass themselves.
    EXPECT_FALSE(scope.areLevelsEnabled());
    scope.setLevelsEnabled(true);
    EXPECT_TRUE(scope.areLevelsEnabled());
}

} // namespace
} // namespace quill
