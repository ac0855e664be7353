// NaN, infinities, denormals and absurd levels in the program and the key: the gain stays finite, the
// detector comes back once the key is sane again, and the meters do not stick.
#include "ConformanceSupport.h"
#include "processor/PlinthProcessor.h"

#include <cmath>
#include <limits>

using namespace conformance;

namespace
{

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float denormal = 1.0e-40f;

struct Hostile
{
    const char* what;
    float values[4]; // cycled through the hostile samples
};

const Hostile hostiles[] {
    {"NaN", {nan, nan, nan, nan}},
    {"+Inf", {inf, inf, inf, inf}},
    {"-Inf", {-inf, -inf, -inf, -inf}},
    {"denormals", {denormal, -denormal, denormal, -denormal}},
    {"1e30", {1.0e30f, -1.0e30f, 1.0e30f, -1.0e30f}},
    {"mixed", {nan, inf, denormal, -1.0e30f}},
};

// Program channel 0 carries the hostile samples (or DC), channel 1 always DC 1.0: its output is the gain.
void fill(juce::AudioBuffer<float>& b, const Hostile* program, const Hostile* key, int64_t start, double rate)
{
    for (int i = 0; i < b.getNumSamples(); ++i)
    {
        b.setSample(0, i, program != nullptr ? program->values[i % 4] : 1.0f);
        b.setSample(1, i, 1.0f);
    }
    writeKick(b, start, rate);
    if (key != nullptr)
        for (int c = 2; c < 4; ++c)
            for (int i = 0; i < b.getNumSamples(); ++i)
                b.setSample(c, i, key->values[(i + c) % 4]);
}

} // namespace

TEST(HostileAudio, GainStaysFiniteAndTheDetectorRecovers)
{
    for (const char* behaviour : {"Follow", "Curve"})
        for (const auto& h : hostiles)
            for (const bool inKey : {true, false})
            {
                SCOPED_TRACE(juce::String(behaviour) + ", " + h.what + (inKey ? " in the key" : " in the program"));
                auto plugin = loadPlugin(48000.0, 480);
                ASSERT_NE(plugin, nullptr);
                MovingTransport transport;
                plugin->setPlayHead(&transport);
                setParameter(*plugin, "mode", 1.0f);
                setParameter(*plugin, "kickBehavior", behaviour[0] == 'C' ? 1.0f : 0.0f);
                plugin->prepareToPlay(48000.0, 480);

                juce::AudioBuffer<float> buffer(4, 480);
                bool gainFinite = true;
                // Half a second of abuse.
                for (int block = 0; block < 50; ++block, transport.sample += 480)
                {
                    fill(buffer, inKey ? nullptr : &h, inKey ? &h : nullptr, transport.sample, 48000.0);
                    processGuarded(*plugin, buffer, false);
                    for (int i = 0; i < 480; ++i)
                        gainFinite = gainFinite && std::isfinite(buffer.getSample(1, i))
                                     && buffer.getSample(1, i) <= 1.0f && buffer.getSample(1, i) >= 0.0f;
                }
                EXPECT_TRUE(gainFinite);

                // Then a clean kick train: it must duck again, and return to unity between kicks. A key of
                // 1e30 takes about a second to decay through the 12 ms release, so judge the third second.
                float lowest = 1.0f, highest = 0.0f;
                for (int block = 0; block < 300; ++block, transport.sample += 480)
                {
                    fill(buffer, nullptr, nullptr, transport.sample, 48000.0);
                    processGuarded(*plugin, buffer, false);
                    for (int i = 0; i < 480 && block >= 200; ++i)
                    {
                        lowest = std::min(lowest, buffer.getSample(1, i));
                        highest = std::max(highest, buffer.getSample(1, i));
                    }
                }
                EXPECT_LT(lowest, 0.1f);
                EXPECT_EQ(highest, 1.0f);
                plugin->releaseResources();
            }
}

TEST(HostileAudio, MetersReturnToNormalAfterAbuse)
{
    quill::PlinthProcessor p;
    p.parameters.getParameter("mode")->setValueNotifyingHost(1.0f);
    p.prepareToPlay(48000.0, 480);
    juce::AudioBuffer<float> buffer(4, 480);
    juce::MidiBuffer midi;
    int64_t sample = 0;
    for (const auto& h : hostiles)
        for (int block = 0; block < 10; ++block, sample += 480)
        {
            fill(buffer, &h, &h, sample, 48000.0);
            p.processBlock(buffer, midi);
        }
    // Silence for three seconds (a 1e30 key needs about two to decay to nothing): every held value rests.
    for (int block = 0; block < 300; ++block)
    {
        buffer.clear();
        p.processBlock(buffer, midi);
    }
    const auto& m = p.getMeterReadings();
    EXPECT_EQ(m.getKeyLevel(), 0.0f);
    EXPECT_EQ(m.getInputPeak(), 0.0f);
    EXPECT_EQ(m.getOutputPeak(), 0.0f);
    EXPECT_EQ(m.getReductionDb(), 0.0f);
    EXPECT_EQ(m.getReductionPeakDb(), 0.0f);
    EXPECT_FALSE(m.isFollowGateOpen());
    EXPECT_FALSE(m.isDuckingNow());
}
