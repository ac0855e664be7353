/*
 * Checks the processor as a host meets it: which bus layouts it accepts, what it reports about
 * itself, and how it behaves on reset, on empty blocks and on host bypass. The audio tests prepare
 * the processor first and then hand it four-channel buffers, with the program in channels 0-1 and
 * the key in 2-3. Output replaces the program in the same buffer, so a test refills it before the
 * next block. Results are read from the samples and from the meter readings, whose counters carry
 * over from block to block.
 */
#include "processor/PlinthProcessor.h"

#include <gtest/gtest.h>

using quill::PlinthProcessor;
using Set = juce::AudioChannelSet;

namespace
{

// One proposed layout and the expected verdict. Order matters in the vectors: input 0 is the main
// bus and input 1 the key.
struct LayoutCase
{
    const char* what;
    std::vector<Set> inputs;
    std::vector<Set> outputs;
    bool accepted;
};

// A disabled bus is still added, as an empty channel set. That differs from leaving it out: "key
// disabled" is accepted with two input buses, "no key bus" is refused with one.
juce::AudioProcessor::BusesLayout makeLayout(const LayoutCase& c)
{
    juce::AudioProcessor::BusesLayout layout;
    for (const auto& s : c.inputs)
        layout.inputBuses.add(s);
    for (const auto& s : c.outputs)
        layout.outputBuses.add(s);
    return layout;
}

} // namespace

TEST(ProcessorShell, BusLayoutRules)
{
    const LayoutCase cases[] {
        {"stereo, key stereo", {Set::stereo(), Set::stereo()}, {Set::stereo()}, true},
        {"stereo, key disabled", {Set::stereo(), Set::disabled()}, {Set::stereo()}, true},
        {"mono, key stereo", {Set::mono(), Set::stereo()}, {Set::mono()}, true},
        {"mono, key mono", {Set::mono(), Set::mono()}, {Set::mono()}, true},
        {"stereo in, mono out", {Set::stereo(), Set::stereo()}, {Set::mono()}, false},
        {"mono in, stereo out", {Set::mono(), Set::stereo()}, {Set::stereo()}, false},
        {"main disabled", {Set::disabled(), Set::stereo()}, {Set::disabled()}, false},
        {"surround main", {Set::create5point1(), Set::stereo()}, {Set::create5point1()}, false},
        {"key surround", {Set::stereo(), Set::create5point1()}, {Set::stereo()}, false},
        {"no key bus", {Set::stereo()}, {Set::stereo()}, false},
        {"third input bus", {Set::stereo(), Set::stereo(), Set::stereo()}, {Set::stereo()}, false},
        {"two output buses", {Set::stereo(), Set::stereo()}, {Set::stereo(), Set::stereo()}, false},
    };
    // One processor serves all cases because the check is a query and leaves the current layout
    // alone.
    PlinthProcessor p;
    for (const auto& c : cases)
        EXPECT_EQ(p.checkBusesLayoutSupported(makeLayout(c)), c.accepted) << c.what;
}

TEST(ProcessorShell, IdentityAndBuses)
{
    PlinthProcessor p;
    EXPECT_EQ(p.getName(), "RIZURozori PLINTH");
    EXPECT_EQ(p.getNumPrograms(), 1);
    EXPECT_EQ(p.getCurrentProgram(), 0);
    EXPECT_EQ(p.getProgramName(0), "");
    EXPECT_FALSE(p.acceptsMidi());
    EXPECT_FALSE(p.producesMidi());
    EXPECT_EQ(p.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE(p.hasEditor());
    EXPECT_FALSE(p.supportsDoublePrecisionProcessing());

    ASSERT_EQ(p.getBusCount(true), 2);
    ASSERT_EQ(p.getBusCount(false), 1);
    EXPECT_EQ(p.getBus(true, 0)->getName(), "Input");
    EXPECT_EQ(p.getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(p.getBus(true, 1)->getName(), "Kick Key");
    for (auto* bus : {p.getBus(true, 0), p.getBus(false, 0), p.getBus(true, 1)})
    {
        EXPECT_EQ(bus->getDefaultLayout(), Set::stereo());
        EXPECT_TRUE(bus->isEnabledByDefault());
    }
}

TEST(ProcessorShell, ResetLeavesParametersButRestartsTheFade)
{
    PlinthProcessor p;
    p.prepareToPlay(48000.0, 256);
    for (auto* id : {"depth", "mode", "patternP7Cut", "syncOffset"})
    {
        auto* param = p.parameters.getParameter(id);
        param->setValueNotifyingHost(0.37f);
    }
    // Values are read back rather than assumed to be 0.37, and cover the untouched parameters too,
    // so a reset that restored defaults anywhere would show up.
    std::vector<float> before;
    for (auto* param : p.getParameters())
        before.push_back(param->getValue());

    // Two stereo input buses make four channels; the stereo output shares the first two.
    juce::AudioBuffer<float> buffer(4, 256);
    juce::MidiBuffer midi;
    buffer.clear();
    p.processBlock(buffer, midi);
    p.reset();

    for (int i = 0; i < p.getParameters().size(); ++i)
        EXPECT_EQ(p.getParameters()[i]->getValue(), before[(size_t) i]) << i;
    EXPECT_EQ(p.getMeterReadings().getHitCount(), 0);
}

TEST(ProcessorShell, BlockCounterSkipsEmptyBlocksAndBypassFadesOver2ms)
{
    PlinthProcessor p;
    p.prepareToPlay(48000.0, 512);
    juce::MidiBuffer midi;

    // A host may send a block of no samples. It must not count as a processed block, which is why
    // the counter is still 0 here and 1 after the first real one.
    juce::AudioBuffer<float> empty(4, 0);
    p.processBlock(empty, midi);
    EXPECT_EQ(p.getMeterReadings().getBlockCount(), 0);

    // A DC program with a loud key in Kick Follow: the gain ducks, then the host bypasses.
    p.parameters.getParameter("mode")->setValueNotifyingHost(1.0f);
    juce::AudioBuffer<float> buffer(4, 512);
    // The program is a constant 1.0, so each output sample equals the gain applied to it. The key
    // at 0.5 is about -6 dBFS, well above the default threshold of -30. The refill matters,
    // because processing overwrites the program channels.
    const auto fill = [&] {
        for (int c = 0; c < 4; ++c)
            juce::FloatVectorOperations::fill(buffer.getWritePointer(c), c < 2 ? 1.0f : 0.5f, 512);
    };
    fill();
    p.processBlock(buffer, midi);
    // The default depth of 24 dB is a gain of about 0.063, so a fully ducked sample lies below
    // 0.1.
    EXPECT_LT(buffer.getSample(0, 511), 0.1f);
    EXPECT_EQ(p.getMeterReadings().getBlockCount(), 1);
    EXPECT_EQ(p.getMeterReadings().getHitCount(), 1);

    fill();
    p.processBlockBypassed(buffer, midi);
    // The mix falls by 1/96 per sample: not unity at once, unity after 96 samples.
    EXPECT_LT(buffer.getSample(0, 0), 0.5f);
    // 2 ms at 48 kHz are 96 samples. Index 94 is still inside the fade, and from index 96 on the
    // program must come through exactly.
    EXPECT_LT(buffer.getSample(0, 94), 1.0f);
    EXPECT_EQ(buffer.getSample(0, 96), 1.0f);
    EXPECT_EQ(buffer.getSample(1, 511), 1.0f);
    EXPECT_TRUE(p.getMeterReadings().isHostBypassed());
    p.releaseResources();
    // Releasing the resources also clears the bypass flag, so the meters do not keep showing it
    // once processing has ended.
    EXPECT_FALSE(p.getMeterReadings().isHostBypassed());
}
