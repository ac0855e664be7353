// The living editor: the refresh tick against real audio through the processor, and the painted face.
#include "ContentFixture.h"
#include "editor/display/MeterPainter.h"
#include "editor/face/DisplayGeometry.h"

namespace quill
{
namespace
{

using testsupport::PlayingTransport;

struct LivingEditor : testsupport::ContentFixture
{
    void SetUp() override
    {
        ContentFixture::SetUp();
        processor.setPlayHead(&transport);
        processor.prepareToPlay(48000.0, 512);
    }

    // One block of program (and key) audio at the transport's position, which then moves on.
    void play(float program, float key, int samples = 512)
    {
        juce::AudioBuffer<float> buffer(processor.getTotalNumInputChannels(), samples);
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            juce::FloatVectorOperations::fill(buffer.getWritePointer(c), c < 2 ? program : key, samples);
        juce::MidiBuffer midi;
        processor.processBlock(buffer, midi);
        transport.ppq += samples * transport.bpm / (60.0 * 48000.0);
    }

    PlayingTransport transport;
    double now = 100000.0;
};

TEST_F(LivingEditor, MetersFallAndTheReadoutRestsWhenBlocksStop)
{
    for (int i = 0; i < 4; ++i)
    {
        play(0.5f, 0.0f);
        c().tick(now += 16.0);
    }
    EXPECT_TRUE(c().getMeterView().isAudioFlowing());
    const float input = c().getMeterView().getLane(1).getLevel();
    EXPECT_NEAR(input, -6.02f, 0.1f);
    EXPECT_GT(c().getMeterView().getLiveReductionHold().getShownReduction(), 1.0f)
        << "the Sync duck cuts at the cycle start";

    // The host stops calling: after 200 ms the readout reads 0.0 and the meters fall at 64 dB/s.
    for (int i = 0; i < 14; ++i)
        c().tick(now += 16.0);
    EXPECT_FALSE(c().getMeterView().isAudioFlowing());
    EXPECT_LT(c().getMeterView().getLiveReductionHold().getShownReduction(), 0.05f);
    const float fallen = c().getMeterView().getLane(1).getLevel();
    for (int i = 0; i < 30; ++i)
        c().tick(now += 1000.0 / 60.0);
    EXPECT_NEAR(c().getMeterView().getLane(1).getLevel(), fallen - 32.0f, 0.5f);
}

TEST_F(LivingEditor, EachHitRestartsTheFlash)
{
    click(c().getHeader().getModeButton(true));
    play(0.5f, 0.0f);
    c().tick(now += 16.0);
    play(0.5f, 0.5f); // a kick
    c().tick(now += 16.0);
    EXPECT_FLOAT_EQ(c().getMeterView().getHitFlash(), 1.0f);
    play(0.5f, 0.0f, 2048);
    c().tick(now += 100.0);
    EXPECT_NEAR(c().getMeterView().getHitFlash(), std::pow(1.0f - 100.0f / 260.0f, 2.0f), 1e-3f);
    play(0.5f, 0.5f); // the next kick, 100 ms later
    c().tick(now += 16.0);
    EXPECT_FLOAT_EQ(c().getMeterView().getHitFlash(), 1.0f);
    for (int i = 0; i < 20; ++i)
    {
        play(0.5f, 0.0f);
        c().tick(now += 16.0);
    }
    EXPECT_EQ(c().getMeterView().getHitFlash(), 0.0f);
    EXPECT_EQ(c().getMeterView().getKickStatus().state, 5) << "the flash is over, the hit is recent";
    for (int i = 0; i < 190; ++i)
    {
        play(0.5f, 0.0f);
        c().tick(now += 16.0);
    }
    EXPECT_EQ(c().getMeterView().getKickStatus().state, 3) << "the key went silent";
}

TEST_F(LivingEditor, APausedHostShowsNoPlayhead)
{
    play(0.5f, 0.0f);
    c().updatePlayhead(juce::Time::getMillisecondCounterHiRes());
    EXPECT_GE(c().getSyncPanel().getView().getPlayhead().getPhase(), 0.0);
    c().updatePlayhead(juce::Time::getMillisecondCounterHiRes() + 500.0);
    EXPECT_LT(c().getSyncPanel().getView().getPlayhead().getPhase(), 0.0);
}

TEST_F(LivingEditor, PaintsTheCurveThePlayheadAndTheMeters)
{
    // Half a cycle in: the Smooth curve is back near full volume, the playhead sits in the middle.
    for (int i = 0; i < 12; ++i)
        play(0.5f, 0.0f);
    c().tick(now += 16.0);
    c().updatePlayhead(juce::Time::getMillisecondCounterHiRes());
    const double phase = c().getSyncPanel().getView().getPlayhead().getPhase();
    ASSERT_GE(phase, 0.0);
    const auto image = c().createComponentSnapshot(c().getLocalBounds(), true, 1.0f);

    auto warm = [](juce::Colour c) { return c.getRed() > c.getBlue() + 12; };
    // Under the full cut near the cycle start, the amber wash fills from the top to the curve.
    EXPECT_TRUE(warm(image.getPixelAt(display::plot.getX() + 60, 200)));
    // Past the return the plot is dark.
    const auto dark = image.getPixelAt(display::plot.getRight() - 20, 250);
    EXPECT_LT(dark.getBrightness(), 0.2f);
    // The playhead's ivory line.
    const int x = juce::roundToInt(display::phaseToX(phase));
    // The line is 1.2 px wide and anti-aliased: the brightest of the three pixels around it.
    float line = 0.0f;
    for (int dx = -1; dx <= 1; ++dx)
        line = std::max(line, image.getPixelAt(x + dx, 260).getBrightness());
    EXPECT_GT(line, 0.45f) << "playhead at " << x;
    EXPECT_GT(line, image.getPixelAt(x + 12, 260).getBrightness() + 0.2f);
    // The input meter's bar, lit to about -6 dBFS, but not its top band.
    EXPECT_GT(image.getPixelAt(display::meterSlotX[0] + 3 + 200, 709).getBlue(), 120);
    EXPECT_LT(image.getPixelAt(display::meterSlotX[0] + 3 + 300, 709).getBlue(), 110);
}

TEST_F(LivingEditor, ARepaintOfTheReadoutAloneCostsLittle)
{
    // The static layer is built once per scale and mode and reused by every later paint.
    juce::Image image(juce::Image::ARGB, 1120, 776, true);
    {
        juce::Graphics g(image);
        c().paintEntireComponent(g, false);
    }
    const auto before = image.getPixelAt(500, 20);
    {
        juce::Graphics g(image);
        g.reduceClipRegion(display::readoutArea);
        c().paintEntireComponent(g, false);
    }
    EXPECT_EQ(image.getPixelAt(500, 20), before);
}

} // namespace
} // namespace quill
