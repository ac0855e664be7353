// The views of the face: what a frame costs them (layers drawn once, blitted after), what they repaint,
// and the legend, ruler and routing texts that must stay readable.
#include "ContentFixture.h"
#include "editor/display/MeterPainter.h"
#include "editor/face/DisplayGeometry.h"
#include "editor/look/ThemeHelpers.h"
#include "editor/sync/LegendChip.h"

#include <vector>

namespace quill
{
namespace
{

// Records what a component asks to repaint, in its own coordinates (JUCE hands every repaint of a component
// with a cached image to that image first).
struct RepaintRecorder : juce::CachedComponentImage
{
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        all = true;
        return true;
    }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        areas.push_back(area);
        return true;
    }
    void releaseResources() override {}
    bool covers(juce::Rectangle<int> area) const
    {
        if (all)
            return true;
        for (const auto& a : areas)
            if (a.contains(area))
                return true;
        return false;
    }
    void clear()
    {
        areas.clear();
        all = false;
    }
    std::vector<juce::Rectangle<int>> areas;
    bool all = false;
};

struct EditorViews : testsupport::ContentFixture
{
    void SetUp() override
    {
        ContentFixture::SetUp();
        processor.setPlayHead(&transport);
        processor.prepareToPlay(48000.0, 512);
    }

    void play(float program, float key, bool bypassed = false)
    {
        juce::AudioBuffer<float> buffer(processor.getTotalNumInputChannels(), 512);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            juce::FloatVectorOperations::fill(buffer.getWritePointer(ch), ch < 2 ? program : key, 512);
        juce::MidiBuffer midi;
        if (bypassed)
            processor.processBlockBypassed(buffer, midi);
        else
            processor.processBlock(buffer, midi);
        transport.ppq += 512 * 120.0 / (60.0 * 48000.0);
    }

    void frame()
    {
        play(0.5f, 0.0f);
        c().tick(now += 1000.0 / 60.0);
        c().updatePlayhead(now);
    }

    juce::Image paint()
    {
        juce::Image image(juce::Image::ARGB, 1120, 776, true);
        juce::Graphics g(image);
        c().paintEntireComponent(g, false);
        return image;
    }

    testsupport::PlayingTransport transport;
    double now = 100000.0;
};

TEST_F(EditorViews, APlayheadFrameBlitsTheCurveLayerInsteadOfDrawingIt)
{
    auto& view = c().getSyncPanel().getView();
    frame();
    paint();
    const int rendered = view.getCurveLayerRenders();
    EXPECT_GE(rendered, 1);
    for (int i = 0; i < 20; ++i)
    {
        frame();
        paint();
    }
    EXPECT_GT(c().getSyncPanel().getView().getPlayhead().getPhase(), 0.0) << "the playhead moved";
    EXPECT_EQ(view.getCurveLayerRenders(), rendered) << "the curve did not change";

    automate("depth", 18.0f);
    paint();
    EXPECT_EQ(view.getCurveLayerRenders(), rendered + 1) << "a new Depth draws the curve again, once";
    paint();
    EXPECT_EQ(view.getCurveLayerRenders(), rendered + 1);
}

TEST_F(EditorViews, TheCurveLayerKeepsItsColoursWhateverWasDrawnBeforeIt)
{
    // The node's guides are drawn in a translucent colour just before the curve layer: the layer must not
    // take on that colour's opacity.
    click(c().getSyncPanel().getShapeButton(3));  // Custom
    click(c().getSyncPanel().getAddNodeButton()); // with its recovery node and guides
    frame();
    const auto image = paint();
    const auto under = image.getPixelAt(display::plot.getX() + 30, display::plot.getY() + 12);
    EXPECT_GT(under.getRed(), under.getBlue() + 12) << "the amber wash under the full cut";
}

TEST_F(EditorViews, TheLiveWashGivesWayToTheComparisonWhileTheReferenceShows)
{
    frame();
    const auto before = paint().getPixelAt(display::plot.getX() + 30, display::plot.getY() + 12);
    click(c().getHeader().getSlotButton(true)); // B becomes a copy of A: the same curve, nothing to compare
    click(c().getHistoryPanel().getReferenceButton());
    ASSERT_TRUE(c().getSession().getReferenceCurve().has_value());
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_FLOAT_EQ(c().getSyncPanel().getView().getReferenceFade(), 1.0f);
    const auto shown = paint().getPixelAt(display::plot.getX() + 30, display::plot.getY() + 12);
    EXPECT_LT(shown.getRed(), before.getRed() - 8) << "the amber wash under the cut is dimmed";
    click(c().getHistoryPanel().getReferenceButton());
    c().tick(now += 16.0);
    EXPECT_EQ(c().getSyncPanel().getView().getReferenceFade(), 0.0f);
}

TEST_F(EditorViews, TheRulerLabelsAreDrawnOverTheWaveformLane)
{
    select(c().getSyncPanel().getWaveformBox(), 4); // "Kick + Output"
    for (int i = 0; i < 8; ++i)
        frame();
    // "Next cycle" (1/4) and "Next bar" (1 Bar) at the ruler's right end: if the lane hid the labels,
    // the two pictures would be the same there.
    const juce::Rectangle<int> label{963, 308, 105, 14};
    const auto quarter = paint();
    select(c().getSyncPanel().getDivisionBox(), 4); // 1 Bar
    const auto bar = paint();
    int differing = 0;
    for (int y = label.getY(); y < label.getBottom(); ++y)
        for (int x = label.getX(); x < label.getRight(); ++x)
            differing += quarter.getPixelAt(x, y) != bar.getPixelAt(x, y) ? 1 : 0;
    EXPECT_GT(differing, 30);
    // Every label sits on a dark backing of its own over the lane: "Start" is readable.
    float darkest = 1.0f, brightest = 0.0f;
    for (int x = 92; x < 130; ++x)
    {
        darkest = std::min(darkest, bar.getPixelAt(x, 315).getBrightness());
        brightest = std::max(brightest, bar.getPixelAt(x, 315).getBrightness());
    }
    EXPECT_LT(darkest, 0.2f);
    EXPECT_GT(brightest, 0.45f);
}

TEST_F(EditorViews, TheLegendMakesWayForTheOffsetFlagAtEveryOffset)
{
    for (bool reference : {false, true})
    {
        if (reference)
        {
            click(c().getHeader().getSlotButton(true)); // B becomes a copy of A
            automate("syncHold", 20.0f);
            click(c().getHistoryPanel().getReferenceButton());
            ASSERT_TRUE(c().getSession().getReferenceCurve().has_value());
        }
        for (float offset : {0.0f, 1.0f, 2.5f, 5.0f, 9.0f, 12.0f, 20.0f, 27.5f, 35.0f, 49.9f, -50.0f, -10.0f})
        {
            automate("syncOffset", offset);
            const auto flag = sync::offsetFlagBounds(offset / 100.0);
            const auto chips = c().getSyncPanel().getView().legendChips();
            float previousEnd = 0.0f;
            for (const auto& chip : chips)
            {
                SCOPED_TRACE(chip.text + " at offset " + juce::String(offset));
                EXPECT_GE(chip.x, 84.0f) << "clear of the dB unit, which ends at x 81";
                EXPECT_TRUE(chip.x >= flag.getRight() || chip.x + chip.width() <= flag.getX())
                    << "the chip sits under the flag";
                EXPECT_GE(chip.x, previousEnd) << "chips overlap";
                previousEnd = chip.x + chip.width();
            }
        }
    }
}

TEST_F(EditorViews, BothRoutingLinesAreWholeAndInsideTheMeterStrip)
{
    auto layout = processor.getBusesLayout(); // no key connected
    layout.inputBuses.getReference(1) = juce::AudioChannelSet::disabled();
    ASSERT_TRUE(processor.setBusesLayout(layout));
    processor.prepareToPlay(48000.0, 512);
    click(c().getHeader().getModeButton(true));
    for (int i = 0; i < 6; ++i)
        frame();
    const auto image = paint();
    // Text pixels (bright on the dark strip) right of the status, row by row.
    auto textIn = [&](int top, int bottom)
    {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 600; x < 1068; ++x)
                count += image.getPixelAt(x, y).getBrightness() > 0.5f ? 1 : 0;
        return count;
    };
    EXPECT_GT(textIn(726, 738), 40) << "the first line";
    EXPECT_GT(textIn(741, 750), 40) << "the second line, not cut to a sliver";
    EXPECT_EQ(textIn(751, 760), 0) << "nothing below the meter strip";

    // When the status changes, the repaint takes both lines, not the status row's height alone.
    auto& strip = c().getMeterView();
    auto* recorder = new RepaintRecorder; // the component owns its cached image
    strip.setCachedComponentImage(recorder);
    for (int i = 0; i < 20; ++i) // the host stops calling: the status leaves "Key input inactive"
        c().tick(now += 1000.0 / 60.0);
    EXPECT_TRUE(recorder->covers(juce::Rectangle<int>{227, 726, 841, 24} - strip.getPosition()));
    strip.setCachedComponentImage(nullptr);
}

// The long marks over "-48" and "-24" and the figures under them: at least 2 device pixels of air between the
// mark's ink and the figure's, at every zoom.
TEST(MeterScale, TheLongMarksStayClearOfTheirFigures)
{
    for (const float scale : {0.5f, 0.75f, 1.0f, 1.25f, 1.5f})
    {
        const int x = 28;
        juce::Image image(juce::Image::RGB, juce::roundToInt(360 * scale), juce::roundToInt(740 * scale),
                          true);
        {
            juce::Graphics g(image);
            g.addTransform(juce::AffineTransform::scale(scale));
            PeakLane lane;
            display::paintMeter(g, x, "Program In", Palette::steelBlue, lane, true, "Silent");
        }
        const auto ink = [&](int px, int py) { return image.getPixelAt(px, py).getBrightness() > 0.08f; };
        for (const float db : {-48.0f, -24.0f})
        {
            const float markX = (float)x + 3.0f + (db + 72.0f) / 72.0f * 310.0f;
            const int column = (int)std::floor(markX * scale);
            int markBottom = -1;
            for (int y = (int)(713 * scale); y < (int)(722 * scale); ++y)
                if (ink(column, y))
                    markBottom = y;
                else if (markBottom >= 0)
                    break;
            ASSERT_GE(markBottom, 0) << db << " at " << scale;
            int figureTop = -1;
            for (int y = markBottom + 1; y < (int)(730 * scale) && figureTop < 0; ++y)
                for (int px = column - juce::roundToInt(8 * scale);
                     px <= column + juce::roundToInt(8 * scale); ++px)
                    if (ink(px, y))
                    {
                        figureTop = y;
                        break;
                    }
            ASSERT_GT(figureTop, markBottom) << db << " at " << scale;
            EXPECT_GE(figureTop - markBottom - 1, 2)
                << "the " << db << " mark touches its figure at " << scale;
        }
    }
}

// The key peak figure changes with nearly every block: alone, it repaints itself, not the status row.
TEST_F(EditorViews, AKeyPeakMovingAloneRepaintsOnlyItsFigure)
{
    click(c().getHeader().getModeButton(true));
    auto& strip = c().getMeterView();
    auto* owned = new RepaintRecorder; // the component owns its cached image
    auto& recorder = *owned;
    strip.setCachedComponentImage(owned);
    const auto figure = display::keyPeakFigure - strip.getPosition();
    const auto statusText = juce::Rectangle<int>{227, 731, 250, 15} - strip.getPosition();
    int figureAlone = 0;
    for (int i = 0; i < 30; ++i)
    {
        const auto before = c().getMeterView().getKickStatus();
        recorder.clear();
        play(0.5f, 0.8f - 0.02f * (float)i);
        c().tick(now += 1000.0 / 60.0);
        const auto after = c().getMeterView().getKickStatus();
        if (after.state != before.state || !after.keyPeakShown || after.keyPeak == before.keyPeak)
            continue;
        ++figureAlone;
        EXPECT_TRUE(recorder.covers(figure)) << i;
        for (const auto& area : recorder.areas)
            EXPECT_FALSE(area.intersects(statusText)) << i << ": " << area.toString();
    }
    EXPECT_GE(figureAlone, 3);
    strip.setCachedComponentImage(nullptr);
}

TEST_F(EditorViews, ABypassToggledAloneUpdatesTheHostLine)
{
    auto& strip = c().getMeterView();
    for (int i = 0; i < 4; ++i)
        frame();
    auto* owned = new RepaintRecorder; // the component owns its cached image
    auto& recorder = *owned;
    strip.setCachedComponentImage(owned);
    recorder.clear();
    play(0.5f, 0.0f, true); // the host bypasses the plug-in
    c().tick(now += 1000.0 / 60.0);
    EXPECT_TRUE(strip.isBypassShown());
    const auto hostLine = juce::Rectangle<int>{747, 702, 210, 15} - strip.getPosition();
    EXPECT_TRUE(recorder.covers(hostLine)) << "\"Host bypass\" must reach the host line";
    recorder.clear();
    play(0.5f, 0.0f);
    c().tick(now += 1000.0 / 60.0);
    EXPECT_FALSE(strip.isBypassShown());
    EXPECT_TRUE(recorder.covers(hostLine));
    strip.setCachedComponentImage(nullptr);
}

} // namespace
// A switch between Sync and Kick fades the old face out over the new one instead of jumping, on screen
// only: a picture painted without a window shows the new face at once.
TEST_F(EditorViews, AModeSwitchFadesTheOldFaceOutOnScreenOnly)
{
    frame();
    click(c().getHeader().getModeButton(true));
    EXPECT_FALSE(c().getModeCrossFade().isRunning()) << "no window: nothing to fade from";
    click(c().getHeader().getModeButton(false));
    frame();

    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "the fade needs a window (run under xvfb-run)";
    editor->addToDesktop(0);
    editor->setVisible(true);
    pump(50);
    // From here the message loop does not run: the window's own frames (on the real clock) stay out, and
    // the test's frames go on from ahead of it.
    now = juce::Time::getMillisecondCounterHiRes() + 1000.0;
    frame();
    const auto sync = paint();
    automate("mode", 1.0f); // as the button does
    const auto& fade = c().getModeCrossFade();
    ASSERT_TRUE(fade.isRunning());
    const auto first = paint();

    float amount = fade.getAmount();
    int frames = 0;
    for (; fade.isRunning() && frames < 60; ++frames)
    {
        frame();
        EXPECT_LT(fade.getAmount(), amount);
        amount = fade.getAmount();
    }
    EXPECT_GE(frames, 8) << "about a fifth of a second at 60 frames a second";
    EXPECT_LE(frames, 14);
    const auto kick = paint();

    // Over the display, the first frame after the switch is the old face; the last, the new one.
    const auto distance = [](const juce::Image& a, const juce::Image& b)
    {
        double sum = 0.0;
        for (int y = display::plot.getY(); y < display::plot.getBottom(); y += 3)
            for (int x = display::plot.getX(); x < display::plot.getRight(); x += 3)
            {
                const auto p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
                sum += std::abs(p.getRed() - q.getRed()) + std::abs(p.getGreen() - q.getGreen()) +
                       std::abs(p.getBlue() - q.getBlue());
            }
        return sum;
    };
    const double apart = distance(sync, kick);
    ASSERT_GT(apart, 0.0);
    EXPECT_LT(distance(first, sync), 0.1 * apart);
    editor->removeFromDesktop();
}

} // namespace quill
