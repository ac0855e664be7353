// The Kick status row against hosted audio: the processor played the way the Standalone's device callback
// and a JUCE host call it, at block sizes from 32 to 4096, the editor ticking 60 times a second on the same
// clock, through the real refresh path.
#include "ContentFixture.h"
#include "editor/display/KickStatus.h"
#include "standalone/KeyedPlayer.h"

#include <cmath>
#include <set>

namespace quill
{
namespace
{

constexpr double rate = 48000.0;

enum class Caller
{
    standalone, // the Standalone's device callback, one device block cut into the prepared size
    juceHost    // processBlock per host block, some blocks split where a host splits at automation points
};

enum class Key
{
    kick,      // a 50 Hz kick every 500 ms, about -1 dBFS
    click,     // a 3 ms click every 500 ms at -14 dBFS, the Standalone report's click track
    quietKick, // the kick at -40 dBFS, under the -30 dBFS Threshold
    silent
};

float keySample(Key key, double t)
{
    const double sinceBeat = std::fmod(t, 0.5);
    switch (key)
    {
    case Key::kick:
    case Key::quietKick:
    {
        const double kick = 0.9 * std::exp(-sinceBeat * 30.0) *
                            std::sin(2.0 * juce::MathConstants<double>::pi * 50.0 * sinceBeat);
        return (float)(key == Key::kick ? kick : kick * 0.0111);
    }
    case Key::click:
        return sinceBeat < 0.003 ? 0.2f : 0.0f;
    case Key::silent:
        break;
    }
    return 0.0f;
}

struct HostedKick : testsupport::ContentFixture
{
    void start(Caller how, int blockSize)
    {
        caller = how;
        block = blockSize;
        click(c().getHeader().getModeButton(true));
        if (caller == Caller::standalone)
            player.prepare(rate, block);
        else
            processor.prepareToPlay(rate, block);
    }

    // The host delivers one block of `samples` with the key signal at the running audio time.
    void deliver(Key key, int samples)
    {
        const int channels = processor.getTotalNumInputChannels();
        juce::AudioBuffer<float> audio(juce::jmax(4, channels), samples);
        for (int i = 0; i < samples; ++i)
        {
            const double t = (double)(played + i) / rate;
            const float bass = 0.4f * (float)std::sin(2.0 * juce::MathConstants<double>::pi * 55.0 * t);
            const float k = keySample(key, t);
            for (int ch = 0; ch < audio.getNumChannels(); ++ch)
                audio.setSample(ch, i, ch < 2 ? bass : k);
        }
        played += samples;
        if (caller == Caller::standalone)
        {
            juce::AudioBuffer<float> out(2, samples);
            player.setInputMuted(false);
            player.audioDeviceIOCallbackWithContext(audio.getArrayOfReadPointers(), 4,
                                                    out.getArrayOfWritePointers(), 2, samples, {});
            return;
        }
        juce::AudioBuffer<float> view(audio.getArrayOfWritePointers(), channels, samples);
        juce::MidiBuffer midi;
        processor.processBlock(view, midi);
    }

    // `seconds` of audio in real time, the editor ticking at 60 Hz; the state after every tick.
    std::vector<display::KickStatus> run(Key key, double seconds)
    {
        std::vector<display::KickStatus> shown;
        const double tickMs = 1000.0 / 60.0;
        const double end = nowMs + seconds * 1000.0;
        while (nowMs + tickMs <= end)
        {
            nowMs += tickMs;
            // Every block whose audio has started by now has been called.
            while (startMs + (double)played * 1000.0 / rate <= nowMs)
            {
                if (caller == Caller::juceHost && ++calls % 3 == 0 && block > 17)
                {
                    deliver(key, block - 17);
                    deliver(key, 17);
                }
                else
                    deliver(key, block);
            }
            c().tick(nowMs);
            shown.push_back(c().getMeterView().getKickStatus());
        }
        return shown;
    }

    // The audio stops: the host calls no more blocks.
    void pause(double seconds)
    {
        const double tickMs = 1000.0 / 60.0;
        for (double t = 0.0; t < seconds * 1000.0; t += tickMs)
            c().tick(nowMs += tickMs);
        startMs = nowMs - (double)played * 1000.0 / rate;
    }

    bool routingShown()
    {
        return display::describeKickStatus(c().getMeterView().getKickStatus(), false, false, 24.0f, false,
                                           false)
            .routingLines;
    }

    KeyedPlayer player{processor};
    Caller caller = Caller::juceHost;
    int block = 512, calls = 0;
    std::int64_t played = 0;
    double nowMs = 100000.0, startMs = 100000.0;
};

struct KickStatusWithHostedAudio : HostedKick, testing::WithParamInterface<std::tuple<Caller, int, Key>>
{
};

TEST_P(KickStatusWithHostedAudio, DescribesATriggeringKeyBetweenHitsAndAQuietOneWithoutRoutingSteps)
{
    const auto [how, blockSize, key] = GetParam();
    start(how, blockSize);
    const auto hitsBefore = processor.getMeterReadings().getHitCount();

    // Key loud and between hits: once the first kick has come, the row never says the key is missing or
    // below the Threshold, although the meter falls far under the Threshold between two kicks.
    run(key, 1.0);
    std::set<int> seen;
    for (const auto& s : run(key, 5.0))
    {
        seen.insert(s.state);
        EXPECT_NE(s.state, 3) << "\"Key input silent\" while kicks are accepted";
        EXPECT_NE(s.state, 4) << "\"Waiting for hit\" while kicks are accepted";
        EXPECT_NE(s.state, 0);
        EXPECT_NE(s.state, 2);
    }
    EXPECT_GE(processor.getMeterReadings().getHitCount() - hitsBefore, 11) << "a hit on every kick";
    EXPECT_TRUE(seen.count(5) != 0) << "\"Recent key signal\" between the hits";

    // The kick track has a gap: first still a recent hit, then a silent key, but never the routing steps of
    // a key that never arrived.
    const auto gap = run(Key::silent, 1.0);
    EXPECT_EQ(gap.back().state, 5);
    for (const auto& s : run(Key::silent, 3.0))
        EXPECT_FALSE(s.routingHelp) << "state " << s.state;
    EXPECT_EQ(c().getMeterView().getKickStatus().state, 3);
    EXPECT_FALSE(routingShown());
    EXPECT_EQ(
        display::describeKickStatus(c().getMeterView().getKickStatus(), false, false, 24.0f, false, false)
            .status,
        "Key input silent");

    // Playback stops and starts again on a key that stays silent: now the steps are what helps.
    pause(0.5);
    EXPECT_EQ(c().getMeterView().getKickStatus().state, 0);
    run(Key::silent, 0.5);
    EXPECT_EQ(c().getMeterView().getKickStatus().state, 3);
    EXPECT_TRUE(routingShown());
}

std::string caseName(const testing::TestParamInfo<std::tuple<Caller, int, Key>>& info)
{
    const auto [how, blockSize, key] = info.param;
    return std::string(how == Caller::standalone ? "Standalone" : "JuceHost") + "Block" +
           std::to_string(blockSize) + (key == Key::kick ? "Kick" : "Click");
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, KickStatusWithHostedAudio,
                         testing::Combine(testing::Values(Caller::standalone, Caller::juceHost),
                                          testing::Values(32, 64, 256, 512, 1024, 4096),
                                          testing::Values(Key::kick, Key::click)),
                         caseName);

struct KickStatusUntriggered : HostedKick, testing::WithParamInterface<int>
{
};

TEST_P(KickStatusUntriggered, ASilentKeyShowsTheStepsAndAKickUnderTheThresholdAsksToLowerIt)
{
    start(Caller::standalone, GetParam());
    for (const auto& s : run(Key::silent, 2.0))
        EXPECT_TRUE(s.state == 0 || s.state == 3) << s.state;
    EXPECT_TRUE(routingShown()) << "a key that never arrived: the routing steps";

    // The meter falls to silence just before each quiet kick: "Waiting for hit" with a moment of silence at
    // most, and no routing steps once the key was heard.
    run(Key::quietKick, 1.0);
    int waiting = 0;
    for (const auto& s : run(Key::quietKick, 3.0))
    {
        EXPECT_TRUE(s.state == 4 || (s.state == 3 && !s.routingHelp)) << s.state;
        waiting += s.state == 4 ? 1 : 0;
    }
    EXPECT_GT(waiting, 150);
    EXPECT_EQ(processor.getMeterReadings().getHitCount(), 0);
    EXPECT_EQ(
        display::describeKickStatus(c().getMeterView().getKickStatus(), false, false, 24.0f, false, false)
            .hint,
        "Lower Threshold if the kick is not triggering.");
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, KickStatusUntriggered, testing::Values(32, 512, 4096));

} // namespace
} // namespace quill
