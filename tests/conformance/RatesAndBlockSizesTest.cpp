// Every sample rate and block size a host may use, in every mode, with a moving transport and parameters
// jumping between blocks: the output stays finite, never above unity, and never clicks.
#include "ConformanceSupport.h"

#include <cmath>

using namespace conformance;

namespace
{

struct Jump
{
    const char* id;
    float low, high;
};

// Parameters that change the gain, jumped to random values between blocks.
const Jump jumps[] {
    {"depth", 0.0f, 36.0f},        {"shape", 0.0f, 2.0f},          {"division", 0.0f, 3.0f},
    {"syncHold", 0.2f, 98.5f},     {"syncReturn", 1.2f, 99.5f},    {"syncOffset", -50.0f, 50.0f},
    {"syncInvert", 0.0f, 1.0f},    {"syncNodeDepth", 0.0f, 100.0f}, {"threshold", -60.0f, -6.0f},
    {"recovery", 20.0f, 500.0f},   {"kickBehavior", 0.0f, 1.0f},   {"patternP3Cut", 0.0f, 100.0f},
};

class RatesAndBlockSizes : public testing::TestWithParam<double>
{
};

// Renders a quarter of a second with DC on the program, so the output is the applied gain itself.
void renderAndCheck(double rate, int maxBlock, bool varyBlockSize, const ModeSetup& mode)
{
    SCOPED_TRACE(juce::String(mode.name) + " at " + juce::String(rate) + " Hz, block " + juce::String(maxBlock)
                 + (varyBlockSize ? " (varying)" : ""));
    auto plugin = loadPlugin(rate, maxBlock);
    ASSERT_NE(plugin, nullptr);
    MovingTransport transport;
    transport.sampleRate = rate;
    transport.loopLength = (int64_t) (rate * 0.2); // a host loop: the position jumps back every 200 ms
    plugin->setPlayHead(&transport);
    for (const auto& [id, value] : mode.parameters)
        setParameter(*plugin, id, value);
    plugin->prepareToPlay(rate, maxBlock);

    juce::Random random(1234);
    juce::AudioBuffer<float> buffer(4, maxBlock);
    const auto total = (int64_t) (rate * 0.25);
    const double bound = largestGainStep(rate);
    float previous = 1.0f;
    double largestStep = 0.0;
    int64_t nextJump = 0;
    bool allFinite = true, neverAboveUnity = true;

    while (transport.sample < total)
    {
        const int n = varyBlockSize ? 1 + random.nextInt(maxBlock) : maxBlock;
        buffer.setSize(4, n, false, false, true);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill(buffer.getWritePointer(c), 1.0f, n);
        writeKick(buffer, transport.sample, rate);

        if (transport.sample >= nextJump)
        {
            const auto& j = jumps[random.nextInt((int) std::size(jumps))];
            setParameter(*plugin, j.id, j.low + (j.high - j.low) * random.nextFloat());
            nextJump = transport.sample + (int64_t) (rate * 0.03);
        }

        processGuarded(*plugin, buffer, false);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
            {
                const float g = buffer.getSample(c, i);
                allFinite = allFinite && std::isfinite(g);
                neverAboveUnity = neverAboveUnity && g <= 1.0f;
                if (c == 0)
                {
                    largestStep = std::max(largestStep, (double) std::abs(g - previous));
                    previous = g;
                }
            }
        transport.sample += n;
    }
    plugin->releaseResources();
    EXPECT_TRUE(allFinite);
    EXPECT_TRUE(neverAboveUnity);
    EXPECT_LE(largestStep, bound);
}

} // namespace

TEST_P(RatesAndBlockSizes, EveryModeStaysFiniteBelowUnityAndClickFree)
{
    const double rate = GetParam();
    for (const auto& mode : allModes())
    {
        for (const int block : {1, 7, 64, 511, 4096})
            renderAndCheck(rate, block, false, mode);
        renderAndCheck(rate, 1024, true, mode);
    }
}

INSTANTIATE_TEST_SUITE_P(Conformance, RatesAndBlockSizes,
                         testing::Values(22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 384000.0),
                         [](const testing::TestParamInfo<double>& rateInfo) {
                             return "Rate" + std::to_string((int) rateInfo.param);
                         });
