// The Standalone's own transport, the play head it hands the processor, and the player that feeds the Kick
// Key from the second input pair, all without a window or an audio device.
#include "processor/StandaloneTransport.h"
#include "processor/PlinthProcessor.h"
#include "standalone/KeyedPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using quill::StandaloneTransport;
// At this rate and 120 BPM a beat is 24000 samples, which is why that block length recurs below.
constexpr double rate = 48000.0;

// A block as the processor sees it: the position is read at its start, the transport moves on after it.
juce::AudioPlayHead::PositionInfo block(StandaloneTransport& t, int numSamples)
{
    const auto info = *t.getPosition();
    // Advancing before reading would report the end of the block in place of its start.
    t.advance(numSamples, rate);
    return info;
}

// Covers the transport's own clock: standing still while stopped, counting beats while playing,
// and going back to the start on stop.
TEST(StandaloneTransport, PlaysAtItsTempoFromBarOneAndRewindsOnStop)
{
    StandaloneTransport t;
    t.setBpm(120.0);
    auto stopped = block(t, 512);
    EXPECT_FALSE(stopped.getIsPlaying());
    EXPECT_EQ(*stopped.getPpqPosition(), 0.0);
    EXPECT_EQ(*stopped.getBpm(), 120.0);

    t.setPlaying(true);
    EXPECT_EQ(*block(t, 24000).getPpqPosition(), 0.0) << "Play starts on bar 1";
    const auto second = block(t, 24000);
    EXPECT_TRUE(second.getIsPlaying());
    EXPECT_DOUBLE_EQ(*second.getPpqPosition(), 1.0) << "half a second at 120 BPM is one beat";
    EXPECT_EQ(*second.getTimeInSamples(), 24000);
    // These blocks start on beats 2, 3 and 4, so the next one reads 5, counted from 0. In 4/4 that
    // is inside the second bar, which starts at 4.
    for (int i = 0; i < 3; ++i)
        block(t, 24000);
    const auto fifthBeat = block(t, 24000);
    EXPECT_DOUBLE_EQ(*fifthBeat.getPpqPosition(), 5.0);
    EXPECT_DOUBLE_EQ(*fifthBeat.getPpqPositionOfLastBarStart(), 4.0);
    // The shown position is the one reached after the last block, 5 + 1, not the one that block
    // started with.
    EXPECT_DOUBLE_EQ(t.getShownPpq(), 6.0);

    t.setPlaying(false);
    EXPECT_FALSE(block(t, 512).getIsPlaying());
    t.setPlaying(true);
    EXPECT_EQ(*block(t, 512).getPpqPosition(), 0.0) << "stopping went back to bar 1";
}

TEST(StandaloneTransport, TempoAndMetreChangesKeepThePositionAndTheBarLines)
{
    StandaloneTransport t;
    t.setTimeSignature(6, 8);
    t.setPlaying(true);
    block(t, 24000); // beat 0..1 at 120
    // Changing the tempo must not reinterpret the time already played: 24000 samples counted
    // afresh at 60 BPM would be half a beat, but the position has to stay at 1.
    t.setBpm(60.0);
    const auto info = block(t, 48000);
    EXPECT_DOUBLE_EQ(*info.getPpqPosition(), 1.0);
    EXPECT_DOUBLE_EQ(*block(t, 48000 * 2).getPpqPosition(), 2.0) << "one beat per second at 60 BPM";
    const auto third = block(t, 1);
    // The last block was 96000 samples, two beats at 60 BPM, taking the position from 2 to 4. Bars
    // start at 0, 3 and 6, so the current one began at 3.
    EXPECT_DOUBLE_EQ(*third.getPpqPosition(), 4.0);
    EXPECT_DOUBLE_EQ(*third.getPpqPositionOfLastBarStart(), 3.0) << "6/8 is three quarter notes a bar";
    EXPECT_EQ(third.getTimeSignature()->numerator, 6);
    EXPECT_EQ(third.getTimeSignature()->denominator, 8);
}

TEST(StandaloneTransport, RejectsWhatNoTransportCanDo)
{
    StandaloneTransport t;
    t.setBpm(1000.0);
    EXPECT_EQ(t.getBpm(), StandaloneTransport::maximumBpm);
    // Out-of-range tempos are clamped, but not-a-number is ignored, so the maximum set just before
    // remains.
    t.setBpm(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(t.getBpm(), StandaloneTransport::maximumBpm);
    t.setBpm(1.0);
    EXPECT_EQ(t.getBpm(), StandaloneTransport::minimumBpm);
    // A denominator that is no power of two, zeros, and values too large are all refused whole,
    // leaving the default 4/4.
    for (const auto& [n, d] : {std::pair{7, 3}, {0, 4}, {4, 0}, {40, 4}, {3, 64}})
    {
        t.setTimeSignature(n, d);
        EXPECT_EQ(t.getTimeSignature(), (std::pair{4, 4})) << n << "/" << d;
    }
}

// Builds a processor that takes itself for the Standalone's. The wrapper type is a setting that
// JUCE reads while a processor is constructed, so it is set just before and put back right after;
// otherwise later processors would count as standalone too.
std::unique_ptr<quill::PlinthProcessor> standaloneProcessor()
{
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Standalone);
    auto p = std::make_unique<quill::PlinthProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    return p;
}

// The lowest gain a block of a steady 0.5 input came out with, in dB.
float lowestGainDb(const juce::AudioBuffer<float>& out)
{
    // Starts at unity and only goes down, so a gain above unity is reported as 0 dB. Only the
    // first channel is measured.
    float lowest = 1.0f;
    for (int i = 0; i < out.getNumSamples(); ++i)
        lowest = std::min(lowest, std::abs(out.getSample(0, i)) / 0.5f);
    return juce::Decibels::gainToDecibels(lowest, -100.0f);
}

// Takes one processor through stopped, playing and stopped again, and checks both the audio and
// what the editor can read.
TEST(StandaloneProcessor, ItsPlayHeadIsTheTransportAndSyncDucksOnlyWhilePlaying)
{
    auto p = standaloneProcessor();
    auto* transport = p->getStandaloneTransport();
    ASSERT_NE(transport, nullptr);
    EXPECT_EQ(p->getPlayHead(), transport);
    EXPECT_EQ(quill::PlinthProcessor().getStandaloneTransport(), nullptr) << "a plug-in keeps its host's";

    p->prepareToPlay(rate, 512);
    // Two program channels and two for the key, which stays silent here, so any ducking comes from
    // the beat grid.
    juce::AudioBuffer<float> buffer(4, 512);
    juce::MidiBuffer midi;
    const auto run = [&](int blocks)
    {
        float lowest = 0.0f;
        for (int b = 0; b < blocks; ++b)
        {
            // The output has replaced the input, so the steady signal is written again for each
            // block.
            buffer.clear();
            for (int c = 0; c < 2; ++c)
                juce::FloatVectorOperations::fill(buffer.getWritePointer(c), 0.5f, 512);
            p->processBlock(buffer, midi);
            lowest = std::min(lowest, lowestGainDb(buffer));
        }
        return lowest;
    };

    // Fifty blocks are 25600 samples, longer than one beat at 120 BPM, so a running grid would
    // have shown a duck.
    EXPECT_GT(run(50), -0.01f) << "stopped: no beat grid, no ducking";
    EXPECT_LT(p->getCyclePosition().cyclePhase, 0.0f) << "no position to show";

    transport->setPlaying(true);
    EXPECT_LT(run(100), -20.0f) << "playing at 120 BPM, 1/4, Smooth, 24 dB: the beats duck";
    EXPECT_GE(p->getCyclePosition().cyclePhase, 0.0f) << "the editor has a playhead to draw";
    EXPECT_EQ(p->getHostBpm(), 120.0f);
    // 100 blocks of 512 samples at 120 BPM come to about 2.133 beats.
    EXPECT_NEAR(transport->getShownPpq(), 100 * 512 * 120.0 / (60.0 * rate), 1.0e-9);

    transport->setPlaying(false);
    // The result is dropped: these blocks, about 213 ms, give the gain time to recover before it
    // is measured.
    run(20);
    EXPECT_GT(run(10), -0.01f) << "stopped again: back to unity";
    EXPECT_LT(p->getCyclePosition().cyclePhase, 0.0f) << "no position to show";
}

TEST(StandalonePlayer, DeviceInputsThreeAndFourAreTheKickKey)
{
    auto p = standaloneProcessor();
    // The key input is a bus of its own and must be enabled before the player prepares the
    // processor.
    p->enableAllBuses();
    p->parameters.getParameter("mode")->setValueNotifyingHost(1.0f); // Kick
    quill::KeyedPlayer player(*p);
    player.prepare(rate, 512);

    std::vector<std::vector<float>> in(4, std::vector<float>(512, 0.0f)),
        out(2, std::vector<float>(512, 0.0f));
    // The player gets raw channel pointers as from a device, so the vectors must not be resized
    // after this.
    const float* inputs[4]{in[0].data(), in[1].data(), in[2].data(), in[3].data()};
    float* outputs[2]{out[0].data(), out[1].data()};
    // Plays 40 blocks, about 427 ms, of steady program with or without a key, and returns the
    // lowest output gain in dB.
    const auto run = [&](bool kick)
    {
        float lowest = 0.0f;
        for (int b = 0; b < 40; ++b)
        {
            for (int i = 0; i < 512; ++i)
            {
                in[0][(size_t)i] = in[1][(size_t)i] = 0.5f;
                // The key is a sine of about 55 Hz. Its phase counts on across blocks, as a
                // restart in each would add clicks.
                in[2][(size_t)i] = in[3][(size_t)i] =
                    kick ? 0.9f * std::sin(0.0072f * (float)(b * 512 + i)) : 0.0f;
            }
            player.audioDeviceIOCallbackWithContext(inputs, 4, outputs, 2, 512, {});
            for (int i = 0; i < 512; ++i)
                lowest = std::min(
                    lowest, juce::Decibels::gainToDecibels(std::abs(out[0][(size_t)i]) / 0.5f, -100.0f));
        }
        return lowest;
    };

    player.setInputMuted(false);
    EXPECT_GT(run(false), -0.01f) << "no key, no duck";
    EXPECT_LT(run(true), -20.0f) << "a loud key on inputs 3-4 ducks the program on 1-2";

    player.setInputMuted(true);
    run(true);
    // The buffer still holds the last block. The program was fed in at 0.5 all along, so exact
    // zeros can only come from muting.
    for (float v : out[0])
        EXPECT_EQ(v, 0.0f) << "muted inputs: silence in, silence out";
}

// ---------------------------------------------------------------------------------------------------------
// Following another transport (JACK's, in the Standalone on JACK)

struct FixedSource : StandaloneTransport::Source
{
    StandaloneTransport::ExternalPosition position;
    // Set to false, it plays a transport that is there but has no position to give.
    bool answers = true;
    bool query(StandaloneTransport::ExternalPosition& out) const noexcept override
    {
        // The position is written even when the answer is no, so the transport has to go by the
        // return value.
        out = position;
        return answers;
    }
};

// Builds a rolling position at frame 96000, two seconds in. Bars and beats count from 1 and ticks
// from 0, with 1920 to a beat, so tick 960 is half a beat. The frame is fixed whatever the bar
// says, which shows which of the two a result came from.
StandaloneTransport::ExternalPosition barBeat(double bpm, double beatsPerBar, double beatType, int bar,
                                              int beat, double tick)
{
    StandaloneTransport::ExternalPosition p;
    p.rolling = true;
    p.frame = 96000;
    p.frameRate = rate;
    p.hasBarBeat = true;
    p.bpm = bpm;
    p.beatsPerBar = beatsPerBar;
    p.beatType = beatType;
    p.bar = bar;
    p.beat = beat;
    p.tick = tick;
    p.ticksPerBeat = 1920.0;
    return p;
}

TEST(StandaloneTransport, FollowsWhatAnotherTransportPublishesAndNothingItCannotUse)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto framesOnly = barBeat(0.0, 4.0, 4.0, 1, 1, 0.0);
    framesOnly.hasBarBeat = false;
    auto noRate = framesOnly;
    noRate.frameRate = 0.0;
    // The expected positions are in quarter notes. Unusable bar and beat data is dropped as a
    // whole in favour of the frame, 2 s at 120 BPM being beat 4, while a tempo that is merely too
    // high is clamped and its bar and beat are kept.
    const struct
    {
        const char* what;
        StandaloneTransport::ExternalPosition position;
        double bpm;
        int numerator, denominator;
        double ppq, barStart;
    } cases[] = {
        // bar 3, beat 2 and a half in 3/4 at 100 BPM: two bars of three quarters, then 1.5 quarters
        {"bars and beats", barBeat(100.0, 3.0, 4.0, 3, 2, 960.0), 100.0, 3, 4, 7.5, 6.0},
        // 6/8: a beat is an eighth; bar 2 starts after three quarters
        {"eighths", barBeat(90.0, 6.0, 8.0, 2, 3, 0.0), 90.0, 6, 8, 4.0, 3.0},
        // frames only: two seconds at the Standalone's own 120 BPM, 4/4
        {"frames only", framesOnly, 120.0, 4, 4, 4.0, 4.0},
        {"no frame rate", noRate, 120.0, 4, 4, 0.0, 0.0},
        // what no metre or tempo can be: the Standalone's own tempo and metre, the frames' position
        {"tempo not a number", barBeat(nan, 4.0, 4.0, 2, 1, 0.0), 120.0, 4, 4, 4.0, 4.0},
        {"beat type 3", barBeat(100.0, 4.0, 3.0, 2, 1, 0.0), 120.0, 4, 4, 4.0, 4.0},
        {"tempo far too fast", barBeat(5000.0, 4.0, 4.0, 1, 1, 0.0), StandaloneTransport::maximumBpm, 4, 4,
         0.0, 0.0},
        {"no ticks per beat",
         []
         {
             auto p = barBeat(100.0, 4.0, 4.0, 2, 1, 0.0);
             // Without this number the tick cannot be turned into a fraction of a beat.
             p.ticksPerBeat = 0.0;
             return p;
         }(),
         120.0, 4, 4, 4.0, 4.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new transport for each case, so the fallback is always 120 BPM and 4/4.
        StandaloneTransport t;
        const auto info = t.positionFrom(c.position);
        EXPECT_DOUBLE_EQ(*info.getBpm(), c.bpm);
        EXPECT_EQ(info.getTimeSignature()->numerator, c.numerator);
        EXPECT_EQ(info.getTimeSignature()->denominator, c.denominator);
        EXPECT_NEAR(*info.getPpqPosition(), c.ppq, 1.0e-9);
        EXPECT_NEAR(*info.getPpqPositionOfLastBarStart(), c.barStart, 1.0e-9);
        EXPECT_TRUE(info.getIsPlaying());
        // The frame is handed on as it came, even where the missing frame rate leaves the musical
        // position at 0.
        EXPECT_EQ(*info.getTimeInSamples(), 96000);
    }
}

TEST(StandaloneTransport, FollowingHandsOverTheOtherPositionAndEndsBackAtBarOne)
{
    StandaloneTransport t;
    // Ten blocks of 4800 samples move our own transport to beat 2, so the return to bar 1 at the
    // end is a real change.
    t.setPlaying(true);
    for (int i = 0; i < 10; ++i)
        block(t, 4800);
    FixedSource source;
    source.position = barBeat(100.0, 3.0, 4.0, 5, 1, 0.0);
    // The transport asks the source again for each block, so the edits to it below take effect
    // with the next one.
    t.follow(&source);
    EXPECT_TRUE(t.isFollowing());
    const auto followed = block(t, 480);
    // Bar 5 in 3/4 starts after four bars of three quarters.
    EXPECT_DOUBLE_EQ(*followed.getPpqPosition(), 12.0);
    // While following, the shown position is the source's own; the 480 samples of the block are
    // not added to it.
    EXPECT_NEAR(t.getShownPpq(), 12.0, 1.0e-9);
    EXPECT_EQ(t.getShownTimeSignature(), std::make_pair(3, 4));
    EXPECT_DOUBLE_EQ(t.getShownBpm(), 100.0);
    EXPECT_TRUE(t.isShownTempoFollowed());

    // A source that cannot answer leaves the block to the Standalone's own transport.
    source.answers = false;
    // 120 and not 100 BPM shows that the source's position was not used.
    EXPECT_DOUBLE_EQ(*block(t, 480).getBpm(), 120.0);
    source.answers = true;

    source.position.rolling = false;
    EXPECT_FALSE(block(t, 480).getIsPlaying())
        << "the other transport stops us, our own play does not matter";
    EXPECT_NEAR(t.getShownPpq(), 12.0, 1.0e-9) << "stopped at bar 5, it shows bar 5";
    EXPECT_DOUBLE_EQ(t.getShownBpm(), 100.0);

    // A transport with frames only: its position at our own tempo, which stays ours to set.
    source.position.hasBarBeat = false;
    block(t, 480);
    EXPECT_FALSE(t.isShownTempoFollowed());
    EXPECT_DOUBLE_EQ(t.getShownBpm(), 120.0);
    source.position.hasBarBeat = true;

    // Passing null ends the following, and the tempo and metre shown are our own again.
    t.follow(nullptr);
    EXPECT_FALSE(t.isFollowing());
    EXPECT_DOUBLE_EQ(*block(t, 480).getPpqPosition(), 0.0) << "our own transport starts again at bar 1";
    EXPECT_EQ(t.getShownTimeSignature(), std::make_pair(4, 4));
    EXPECT_FALSE(t.isShownTempoFollowed());
    EXPECT_DOUBLE_EQ(t.getShownBpm(), 120.0);
}

} // namespace
