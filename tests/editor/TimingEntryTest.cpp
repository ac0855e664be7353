// Typed timing entry in the two timing labels: percent, ms or s, converted at the host tempo of the moment.
#include "ContentFixture.h"

namespace quill
{
namespace
{

struct FixedTransport : juce::AudioPlayHead
{
    double bpm = 120.0;
    int numerator = 4, denominator = 4;
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        if (bpm > 0.0)
            info.setBpm(bpm);
        info.setTimeSignature(TimeSignature{numerator, denominator});
        info.setPpqPosition(0.0);
        info.setPpqPositionOfLastBarStart(0.0);
        info.setIsPlaying(true);
        return info;
    }
};

struct TimingEntry : testsupport::ContentFixture
{
    // One audio block, so that the processor knows the host's tempo and bar.
    void playBlock(double bpm, int numerator = 4, int denominator = 4)
    {
        transport.bpm = bpm;
        transport.numerator = numerator;
        transport.denominator = denominator;
        processor.setPlayHead(&transport);
        processor.prepareToPlay(48000.0, 512);
        juce::AudioBuffer<float> buffer(processor.getTotalNumInputChannels(), 512);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock(buffer, midi);
        tick();
    }

    void type(bool fullVolume, const juce::String& text)
    {
        auto& label = c().getSyncPanel().getTiming().getLabel(fullVolume);
        label.showEditor();
        auto* field = label.getCurrentTextEditor();
        ASSERT_NE(field, nullptr);
        field->setText(text, false);
        label.hideEditor(false);
    }

    juce::String shown(bool fullVolume)
    {
        return c().getSyncPanel().getTiming().getLabel(fullVolume).getText();
    }

    FixedTransport transport;
};

TEST_F(TimingEntry, TypedTimesBecomePercentagesOfTheCycle)
{
    click(c().getSyncPanel().getShapeButton(3));
    playBlock(120.0); // 1/4 at 120 BPM: a cycle of 0.5 s
    EXPECT_EQ(shown(false), "7.0%  /  35 ms");

    struct Case
    {
        const char* text;
        bool fullVolume;
        float expected; // percent
    };
    const Case cases[] = {
        {"125 ms", false, 25.0f}, {"0.125 s", false, 25.0f},
        {"125", false, 71.0f}, // no unit: percent, limited
        {"0.1", false, 0.2f},     {"40 %", true, 40.0f},
        {"5", true, 8.0f}, // at least 1 % after Hold
    };
    for (const auto& k : cases)
    {
        automate("syncHold", 7.0f);
        automate("syncReturn", 72.0f);
        const auto steps = c().getSession().getHistory().undoSteps().size();
        type(k.fullVolume, k.text);
        EXPECT_NEAR(real(k.fullVolume ? "syncReturn" : "syncHold"), k.expected, 1e-3f) << k.text;
        EXPECT_EQ(c().getSession().getHistory().undoSteps().size(), steps + 1) << k.text << ": one undo step";
    }
    automate("syncHold", 25.0f);
    EXPECT_EQ(shown(false), "25.0%  /  125 ms");
}

TEST_F(TimingEntry, RejectedEntriesSayWhyAndKeepTheValue)
{
    click(c().getSyncPanel().getShapeButton(3));
    EXPECT_EQ(shown(false), "7.0%") << "no tempo: the percentage alone";
    type(false, "25 ms");
    EXPECT_EQ(shown(false), "Host tempo needed");
    EXPECT_NEAR(real("syncHold"), 7.0f, 1e-4f);
    c().tick(juce::Time::getMillisecondCounterHiRes() + 1500.0);
    EXPECT_EQ(shown(false), "7.0%");

    type(true, "x");
    EXPECT_EQ(shown(true), "Enter %, ms, or s");
    EXPECT_TRUE(c().getSyncPanel().getTiming().getLabel(true).isInvalid());
    EXPECT_NEAR(real("syncReturn"), 72.0f, 1e-4f);
}

TEST_F(TimingEntry, KickCurveUses120BpmAndMakesTheShapeCustomInOneStep)
{
    click(c().getHeader().getModeButton(true));
    click(c().getKickCurvePanel().getCurveButton());
    ASSERT_EQ(real("customShape"), 0.0f);
    type(false, "25 ms"); // 120 BPM at 1/4: 0.5 s, so 5 %
    EXPECT_NEAR(real("syncHold"), 5.0f, 1e-3f);
    EXPECT_EQ(real("customShape"), 1.0f);
    EXPECT_NEAR(real("syncReturn"), 72.0f, 1e-3f) << "the Smooth shape's return, kept";
    EXPECT_EQ(c().getSession().getHistory().undoSteps().size(), 1u);
    EXPECT_TRUE(c().getSession().undo());
    EXPECT_EQ(real("customShape"), 0.0f);
}

TEST_F(TimingEntry, ABarInThreeFourIsOneAndAHalfSeconds)
{
    click(c().getSyncPanel().getShapeButton(3));
    select(c().getSyncPanel().getDivisionBox(), 4);
    automate("syncReturn", 50.0f);
    playBlock(120.0, 3, 4);
    EXPECT_EQ(shown(true), "50.0%  /  750 ms");
}

} // namespace
} // namespace quill
