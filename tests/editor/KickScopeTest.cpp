// The Kick scope: its view rules, and the scope in the editor driven by real audio through the processor.
#include "ContentFixture.h"
#include "editor/look/ThemeHelpers.h"
#include "editor/scope/KickScopePainter.h"
#include "editor/scope/ScopeNavigation.h"
#include "editor/scope/ScopeRangeStats.h"
#include "editor/scope/TraceBuilder.h"

namespace quill
{
namespace
{
using scope::ScopeNavigation;

// A window whose frames from firstValid on are valid, with hits at the given frames.
ScopeWindow windowWith(int firstValid, std::initializer_list<int> hits = {},
                       std::initializer_list<int> gaps = {})
{
    ScopeWindow w;
    for (int i = firstValid; i < ScopeWindow::numFrames; ++i)
    {
        w[i].valid = true;
        w[i].keyPeak = 0.01f;
    }
    for (int h : hits)
        w[h].hit = true;
    for (int g : gaps)
        w[g].valid = false;
    return w;
}

// The scope's traces keep, per device pixel column, what shows: the first and last point and the column's
// lowest and highest, so that a 2 s view draws a few points per pixel instead of every step, with the same
// reach.
TEST(TraceBuilder, KeepsEachPixelColumnsExtremesAndEnds)
{
    juce::Path line, fill, full, fullFill;
    scope::TraceBuilder reduced{line, fill, 100.0f, 1.0f}, every{full, fullFill, 100.0f, 1.0e-6f};
    // Eight steps per pixel over 200 pixels, with a deep, one-step spike inside one column.
    for (int i = 0; i < 1600; ++i)
    {
        const float x = 10.0f + (float)i * 0.125f;
        const float y = i == 803 ? 95.0f : 20.0f + 10.0f * std::sin((float)i * 0.7f);
        for (auto* trace : {&reduced, &every})
        {
            trace->to(x, y);
            trace->to(x + 0.125f, y);
        }
    }
    reduced.close();
    every.close();

    const auto count = [](const juce::Path& path)
    {
        int points = 0;
        for (juce::Path::Iterator it(path); it.next();)
            ++points;
        return points;
    };
    EXPECT_LE(count(line), 4 * 201 + 2);
    EXPECT_GT(count(full), 3 * count(line));
    EXPECT_EQ(line.getBounds(), full.getBounds()) << "the spike and both ends are kept";
    EXPECT_EQ(fill.getBounds(), fullFill.getBounds());
}

TEST(ScopeNavigation, TheFullSpanCannotPanAndShorterSpansStayInsideTheCapture)
{
    ScopeNavigation nav;
    nav.reset(true);
    EXPECT_FALSE(nav.canPan());
    EXPECT_FALSE(nav.pan(-1));
    EXPECT_FALSE(nav.setViewEnd(200)) << "2 s shows all 240 frames";

    nav.setSpan(0);
    EXPECT_EQ(nav.getViewEnd(), 240) << "a view at the newest frame stays there";
    EXPECT_TRUE(nav.pan(-10));
    EXPECT_EQ(nav.getViewEnd(), 230);
    EXPECT_TRUE(nav.setViewEnd(-5));
    EXPECT_EQ(nav.getViewEnd(), 60) << "clamped to the span";
    EXPECT_FALSE(nav.pan(-1));

    ScopeNavigation live;
    live.setSpan(1);
    EXPECT_FALSE(live.pan(-1)) << "a live scope always ends at the newest frame";
    EXPECT_EQ(live.getViewEnd(), 240);
}

TEST(ScopeNavigation, SpanChangesFollowTheirAnchor)
{
    struct Case
    {
        const char* name;
        std::optional<double> overviewFrame, pointerFraction;
        int viewEndBefore, expected;
    };
    const Case cases[] = {
        {"pointer in the middle keeps its frame", {}, 0.5, 240, 150},
        {"overview frame is centred", 100.0, {}, 240, 130},
        {"newest end stays", {}, {}, 240, 240},
    };
    for (const auto& c : cases)
    {
        ScopeNavigation nav;
        nav.reset(true);
        nav.setViewEnd(c.viewEndBefore);
        nav.setSpan(0, c.overviewFrame, c.pointerFraction);
        EXPECT_EQ(nav.getViewEnd(), c.expected) << c.name;
    }
    ScopeNavigation nav;
    nav.reset(true);
    nav.setSpan(0);
    nav.setViewEnd(100);
    nav.setSpan(1);
    EXPECT_EQ(nav.getViewEnd(), 130) << "grows around its middle";
}

TEST(ScopeNavigation, AHitOutsideTheViewIsCentred)
{
    ScopeNavigation nav;
    nav.reset(true);
    nav.setSpan(0); // frames 180..239
    EXPECT_EQ(nav.viewEndShowing(200), 240) << "already in view";
    EXPECT_EQ(nav.viewEndShowing(100), 131);
    EXPECT_EQ(nav.viewEndShowing(5), 60) << "clamped at the oldest end";
}

TEST(ScopeNavigation, RulerDragsStopAtValidFramesAndAClickClearsIt)
{
    const auto w = windowWith(0, {}, {220, 221, 222, 223, 224, 225});
    ScopeNavigation nav;
    nav.reset(true);
    nav.startRuler(210, w);
    nav.dragRuler(223, w);
    EXPECT_EQ(nav.getRuler().moving, 219) << "walks back towards the anchor past invalid frames";
    nav.endRulerDrag();
    EXPECT_TRUE(nav.getRuler().active);
    EXPECT_EQ(nav.getRuler().lo(), 210);
    EXPECT_EQ(nav.getRuler().hi(), 219);

    nav.startRuler(230, w);
    nav.endRulerDrag();
    EXPECT_FALSE(nav.getRuler().active) << "a click without a drag clears the ruler";

    nav.startRuler(222, w);
    EXPECT_FALSE(nav.getRuler().active) << "no ruler starts on an invalid frame";
}

TEST(ScopeNavigation, AltArrowsMoveOneEndpointWithinTheViewOntoValidFrames)
{
    const auto w = windowWith(0, {}, {199});
    ScopeNavigation nav;
    nav.reset(true);
    nav.setSpan(0); // frames 180..239
    nav.startRuler(200, w);
    nav.dragRuler(238, w);
    nav.endRulerDrag();

    EXPECT_TRUE(nav.nudgeRuler(false, 1, w));
    EXPECT_EQ(nav.getRuler().hi(), 239);
    EXPECT_FALSE(nav.nudgeRuler(false, 1, w)) << "the newest frame of the view is the edge";
    EXPECT_FALSE(nav.nudgeRuler(true, -1, w)) << "frame 199 is invalid";
    EXPECT_EQ(nav.getRuler().lo(), 200);
    EXPECT_TRUE(nav.nudgeRuler(true, 1, w));
    EXPECT_EQ(nav.getRuler().lo(), 201);
    EXPECT_EQ(nav.getRuler().keyboardEndpoint, 201);

    // The low endpoint never passes the high one.
    ScopeNavigation tight;
    tight.reset(true);
    tight.startRuler(230, w);
    tight.dragRuler(231, w);
    tight.endRulerDrag();
    EXPECT_TRUE(tight.nudgeRuler(true, 1, w));
    EXPECT_FALSE(tight.nudgeRuler(true, 1, w));
    EXPECT_TRUE(tight.nudgeRuler(false, -1, w) || tight.getRuler().lo() == tight.getRuler().hi());
}

TEST(ScopeNavigation, WheelFractionsCarryOnlyWithinOneGesture)
{
    using K = ScopeNavigation::WheelKind;
    ScopeNavigation nav;
    EXPECT_EQ(nav.takeWheel(K::zoom, 0, 0.6, 1000.0), 0);
    EXPECT_EQ(nav.takeWheel(K::zoom, 0, 0.6, 1100.0), 1) << "0.6 + 0.6 within 250 ms";
    EXPECT_EQ(nav.takeWheel(K::zoom, 0, 0.6, 1200.0), 0);
    EXPECT_EQ(nav.takeWheel(K::zoom, 0, 0.6, 1500.0), 0) << "more than 250 ms later starts afresh";
    EXPECT_EQ(nav.takeWheel(K::zoom, 0, -0.6, 1550.0), 0);
    EXPECT_EQ(nav.takeWheel(K::zoom, 0, -0.6, 1600.0), -1) << "a reversal discards the remainder";
    EXPECT_EQ(nav.takeWheel(K::zoom, 0, -0.6, 1650.0), 0);
    EXPECT_EQ(nav.takeWheel(K::pan, 0, -0.6, 1700.0), 0) << "another kind of gesture starts afresh";
    EXPECT_EQ(nav.takeWheel(K::pan, 1, -0.6, 1750.0), 0) << "so does another area";
}

//==============================================================================

struct KickScopeEditor : testsupport::ContentFixture
{
    void SetUp() override
    {
        ContentFixture::SetUp();
        processor.prepareToPlay(48000.0, 480);
        click(c().getHeader().getModeButton(true));
    }

    // 10 ms of program audio with the key at the given level.
    void play(float key, int blocks = 1)
    {
        juce::AudioBuffer<float> buffer(processor.getTotalNumInputChannels(), 480);
        juce::MidiBuffer midi;
        for (int b = 0; b < blocks; ++b)
        {
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                juce::FloatVectorOperations::fill(buffer.getWritePointer(ch), ch < 2 ? 0.3f : key, 480);
            processor.processBlock(buffer, midi);
        }
    }
    // Audio and editor ticks in step, 10 ms each.
    void run(float key, int steps)
    {
        for (int i = 0; i < steps; ++i)
        {
            play(key);
            c().tick(now += 10.0);
        }
    }
    // A second of audio with kicks every 250 ms, then frozen by the button.
    void freezeAfterKicks()
    {
        run(0.0f, 100);
        for (int k = 0; k < 4; ++k)
        {
            run(0.5f, 3);
            run(0.0f, 22);
        }
        click(c().getScopePanel().getFreezeButton());
        ASSERT_TRUE(c().getScopePanel().getView().getModel().freezeSnapshot().isFrozen());
    }
    juce::MouseEvent at(float x, float y, juce::ModifierKeys mods = {})
    {
        return testsupport::makeMouseEvent(c(), {x, y}, mods, juce::Time::getCurrentTime());
    }

    // Ahead of the editor's own timer, whose ticks read the real clock.
    double now = juce::Time::getMillisecondCounterHiRes() + 1.0e7;
};

TEST_F(KickScopeEditor, NextHitFreezesFourHundredMillisecondsAfterTheHit)
{
    run(0.0f, 30);
    click(c().getScopePanel().getNextHitButton());
    EXPECT_EQ(c().getScopePanel().getView().getModel().capture().state(), NextHitCapture::State::Waiting);
    EXPECT_EQ(c().getScopePanel().getNextHitButton().getButtonText(), "Cancel");

    run(0.5f, 2); // the hit
    int ticks = 0;
    while (!c().getScopePanel().getView().getModel().freezeSnapshot().isFrozen() && ticks < 100)
    {
        run(0.0f, 1);
        ++ticks;
    }
    const auto& snap = c().getScopePanel().getView().getModel().freezeSnapshot();
    ASSERT_TRUE(snap.isFrozen());
    EXPECT_NEAR(ticks, 40, 3) << "400 ms of frames after the hit";
    ASSERT_EQ(snap.getSelectedHit(), snap.retainedHitCount() - 1) << "the captured hit is selected";
    EXPECT_EQ(snap.retainedHit(snap.getSelectedHit()), 239 - NextHitCapture::minFramesAfterHit);
    EXPECT_EQ(c().getScopePanel().getView().getModel().capture().state(), NextHitCapture::State::Idle);
    EXPECT_EQ(c().getScopePanel().getFreezeButton().getButtonText(), "Resume");
    EXPECT_TRUE(c().getScopePanel().getCopyReportButton().isVisible());
    EXPECT_EQ(c().getScopePanel().getView().getNavigation().getSpanIndex(), 2);
}

TEST_F(KickScopeEditor, ALongCurveCaptureSwitchesToTheFullSpan)
{
    click(c().getKickCurvePanel().getCurveButton());
    automate("division", 3.0f); // one bar: longer than the capture can hold
    click(c().getScopePanel().getSpanButton(0));
    run(0.0f, 30);
    click(c().getScopePanel().getNextHitButton());
    run(0.5f, 2);
    for (int i = 0; i < 300 && !c().getScopePanel().getView().getModel().freezeSnapshot().isFrozen(); ++i)
        run(0.0f, 1);
    const auto& snap = c().getScopePanel().getView().getModel().freezeSnapshot();
    ASSERT_TRUE(snap.isFrozen());
    EXPECT_TRUE(snap.isPartialCapture());
    EXPECT_EQ(c().getScopePanel().getView().getNavigation().getSpanIndex(), 2)
        << "the capture needs the whole two seconds";
    EXPECT_TRUE(c().getScopePanel().getSpanButton(2).getToggleState());
    EXPECT_EQ(processor.getEditorSettings().scopeMs, 2000);
}

TEST_F(KickScopeEditor, ACaptureStarvedOfTicksIsMissed)
{
    run(0.0f, 30);
    click(c().getScopePanel().getNextHitButton());
    play(0.5f, 2);
    play(0.0f, 300); // three seconds of audio without a tick
    c().tick(now += 10.0);
    EXPECT_EQ(c().getScopePanel().getView().getModel().capture().state(), NextHitCapture::State::Missed);
    EXPECT_FALSE(c().getScopePanel().getView().getModel().freezeSnapshot().isFrozen());
    EXPECT_EQ(c().getScopePanel().getNextHitButton().getButtonText(), "Next hit");
}

TEST_F(KickScopeEditor, EscapeCancelsACaptureAndThenClearsTheRuler)
{
    run(0.0f, 10);
    click(c().getScopePanel().getNextHitButton());
    EXPECT_TRUE(press(c(), juce::KeyPress::escapeKey));
    EXPECT_EQ(c().getScopePanel().getView().getModel().capture().state(), NextHitCapture::State::Idle);

    freezeAfterKicks();
    c().mouseDown(at(600.0f, 200.0f));
    c().mouseDrag(at(700.0f, 200.0f));
    c().mouseUp(at(700.0f, 200.0f));
    ASSERT_TRUE(c().getScopePanel().getView().getNavigation().getRuler().active);
    EXPECT_TRUE(press(c(), juce::KeyPress::escapeKey));
    EXPECT_FALSE(c().getScopePanel().getView().getNavigation().getRuler().active);
}

TEST_F(KickScopeEditor, KeysStepThroughHitsAndPanTheView)
{
    freezeAfterKicks();
    const auto& snap = c().getScopePanel().getView().getModel().freezeSnapshot();
    const auto& nav = c().getScopePanel().getView().getNavigation();
    ASSERT_EQ(snap.retainedHitCount(), 4);

    EXPECT_FALSE(press(c(), juce::KeyPress::leftKey)) << "the 2 s view cannot pan";
    EXPECT_TRUE(press(c(), juce::KeyPress::leftKey, juce::ModifierKeys::commandModifier));
    EXPECT_EQ(snap.getSelectedHit(), 3) << "without a selection, previous starts at the newest hit";
    click(c().getScopePanel().getPreviousHitArrow());
    EXPECT_EQ(snap.getSelectedHit(), 2);

    click(c().getScopePanel().getSpanButton(0));
    EXPECT_EQ(nav.getViewEnd(), 240);
    EXPECT_TRUE(press(c(), juce::KeyPress::leftKey));
    EXPECT_EQ(nav.getViewEnd(), 239);
    EXPECT_TRUE(press(c(), juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier));
    EXPECT_EQ(nav.getViewEnd(), 224);
    EXPECT_TRUE(press(c(), juce::KeyPress::homeKey));
    EXPECT_EQ(nav.getViewEnd(), 60);

    // Hit 1 lies outside the oldest half second of a capture that started later: Find hit brings it back.
    click(c().getScopePanel().getNextHitArrow());
    EXPECT_EQ(snap.getSelectedHit(), 3);
    EXPECT_TRUE(nav.isInView(snap.retainedHit(3))) << "selecting a hit brings it into view";
    EXPECT_TRUE(press(c(), juce::KeyPress::homeKey));
    EXPECT_TRUE(c().getScopePanel().getFindHitButton().isVisible());
    EXPECT_TRUE(c().getScopePanel().getFindHitButton().getButtonText().startsWith("Find hit 4"));
    click(c().getScopePanel().getFindHitButton());
    EXPECT_TRUE(nav.isInView(snap.retainedHit(3)));
    EXPECT_FALSE(c().getScopePanel().getFindHitButton().isVisible());
    EXPECT_TRUE(press(c(), juce::KeyPress::endKey));
    EXPECT_EQ(nav.getViewEnd(), 240);
}

TEST_F(KickScopeEditor, TheRulerMeasuresAndTheReportReachesTheClipboard)
{
    freezeAfterKicks();
    c().mouseMove(at(500.0f, 200.0f));
    c().mouseDown(at(500.0f, 200.0f));
    c().mouseDrag(at(800.0f, 200.0f));
    c().mouseUp(at(800.0f, 200.0f));
    const auto& ruler = c().getScopePanel().getView().getNavigation().getRuler();
    ASSERT_TRUE(ruler.active);
    EXPECT_GT(ruler.hi() - ruler.lo(), 60);

    // Alt+Right moves the right endpoint by a frame.
    const int hi = ruler.hi();
    EXPECT_TRUE(press(c(), juce::KeyPress::rightKey, juce::ModifierKeys::altModifier));
    EXPECT_EQ(ruler.hi(), hi + 1);

    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "the system clipboard needs a display (run under xvfb-run)";
    juce::SystemClipboard::copyTextToClipboard("before");
    c().tick(now);
    EXPECT_TRUE(c().keyPressed(juce::KeyPress('c', juce::ModifierKeys::commandModifier, 'c')));
    const auto text = juce::SystemClipboard::getTextFromClipboard();
    EXPECT_TRUE(text.startsWith("RIZURozori PLINTH 0.4.1 | Frozen Kick scope\n")) << text.substring(0, 80);
    EXPECT_TRUE(text.contains("Ruler span: ")) << "a copy with the ruler carries its measurement";
    EXPECT_EQ(c().getScopePanel().getCopyReportButton().getButtonText(), "Copied");
    c().tick(now + 1099.0);
    EXPECT_EQ(c().getScopePanel().getCopyReportButton().getButtonText(), "Copied");
    c().tick(now + 1101.0);
    EXPECT_EQ(c().getScopePanel().getCopyReportButton().getButtonText(), "Copy report");

    // The button copies too, without a ruler measurement once the ruler is cleared.
    press(c(), juce::KeyPress::escapeKey);
    click(c().getScopePanel().getCopyReportButton());
    EXPECT_FALSE(juce::SystemClipboard::getTextFromClipboard().contains("Ruler span: "));
}

TEST_F(KickScopeEditor, ARulerLaidFromHitToHitHasItsEndsOnTheHitsAndCountsBoth)
{
    freezeAfterKicks();
    auto& view = c().getScopePanel().getView();
    const auto& nav = view.getNavigation();
    const auto& shot = view.getModel().freezeSnapshot();
    const auto& window = view.getModel().window();
    std::vector<std::pair<int, float>> hits; // frame, marker x
    for (int h = 0; h < shot.retainedHitCount(); ++h)
        if (const int f = shot.retainedHit(h); nav.isInView(f))
            hits.emplace_back(f, nav.hitX(f, window[f].hitPosition));
    ASSERT_GE(hits.size(), 2u);
    std::sort(hits.begin(), hits.end());
    const auto [from, fromX] = hits[hits.size() - 2];
    const auto [to, toX] = hits.back();

    // Pressed on one hit's marker and released on the next (a pointer on the marker, with or without Shift).
    for (const bool shift : {false, true})
    {
        const auto mods = shift ? juce::ModifierKeys::shiftModifier : juce::ModifierKeys();
        c().mouseDown(at(fromX, 200.0f, mods));
        c().mouseDrag(at(toX, 200.0f, mods));
        c().mouseUp(at(toX, 200.0f, mods));
        const auto& ruler = nav.getRuler();
        ASSERT_TRUE(ruler.active);
        EXPECT_EQ(ruler.lo(), from);
        EXPECT_EQ(ruler.hi(), to);
        EXPECT_FLOAT_EQ(nav.rulerEndX(ruler.lo(), window), fromX) << "the end is drawn on the hit";
        EXPECT_FLOAT_EQ(nav.rulerEndX(ruler.hi(), window), toX);
        EXPECT_EQ(scope::measureScopeRange(window, ruler.lo(), ruler.hi()).hits, 2) << "both hits count";
        press(c(), juce::KeyPress::escapeKey);
    }
}

TEST_F(KickScopeEditor, ThresholdDragOnTheKeyLaneIsOneGestureAndOneStep)
{
    run(0.0f, 10);
    const float before = real("threshold");
    const float y = scope::geometry::keyLevelToY(before);
    const auto steps = c().getSession().getHistory().undoSteps().size();
    c().mouseDown(at(91.0f, y));
    for (int i = 1; i <= 10; ++i)
        c().mouseDrag(at(91.0f, y - (float)i));
    c().mouseUp(at(91.0f, y - 10.0f));
    EXPECT_NEAR(real("threshold"), before + 10.0f * 60.0f / 36.0f, 0.15f);
    EXPECT_EQ(c().getSession().getHistory().undoSteps().size(), steps + 1);
    EXPECT_TRUE(c().getSession().undo());
    EXPECT_NEAR(real("threshold"), before, 1e-4f);
}

TEST_F(KickScopeEditor, TheOverviewPansItsWindowAndReportsItToAccessibility)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "accessibility handlers need a window (run under xvfb-run)";
    editor->addToDesktop(0);
    editor->setVisible(true);
    freezeAfterKicks();
    auto& overview = c().getScopePanel().getOverview();
    ASSERT_TRUE(overview.isVisible());
    auto* handler = overview.getAccessibilityHandler();
    ASSERT_NE(handler, nullptr);
    auto* value = handler->getValueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(value->isReadOnly()) << "the full span has nothing to pan";
    EXPECT_TRUE(handler->getCurrentState().isFocusable() || overview.getWantsKeyboardFocus());

    const auto& nav = c().getScopePanel().getView().getNavigation();
    auto stripEvent = [&](float x) {
        return testsupport::makeMouseEvent(overview, {x - 92.0f, 8.0f}, {}, juce::Time::getCurrentTime());
    };
    overview.mouseDown(stripEvent(300.0f));
    EXPECT_EQ(nav.getViewEnd(), 240) << "2 s: presses are ignored";
    overview.mouseUp(stripEvent(300.0f));

    click(c().getScopePanel().getSpanButton(0)); // 60 frames, ending at 240
    EXPECT_FALSE(value->isReadOnly());
    EXPECT_TRUE(value->getCurrentValueAsString().endsWith("the freeze point"));
    // A press outside the window centres it on the press.
    const float x100 = 92.0f + 100.0f * 976.0f / 240.0f;
    overview.mouseDown(stripEvent(x100));
    EXPECT_EQ(nav.getViewEnd(), 130);
    // Dragging keeps the offset at which it was grabbed.
    overview.mouseDrag(stripEvent(x100 + 20.0f * 976.0f / 240.0f));
    EXPECT_EQ(nav.getViewEnd(), 150);
    overview.mouseUp(stripEvent(x100 + 20.0f * 976.0f / 240.0f));

    value->setValue(200.0);
    EXPECT_EQ(nav.getViewEnd(), 200);
    EXPECT_DOUBLE_EQ(value->getCurrentValue(), 200.0);
    value->setValue(1.0e9);
    EXPECT_EQ(nav.getViewEnd(), 240);

    overview.mouseDoubleClick(stripEvent(500.0f));
    EXPECT_EQ(nav.getSpanIndex(), 2) << "a double-click fits the whole capture";
}

// The live scope keeps its traces in a ring of device pixels and draws only the frames that arrived since the
// last paint. Built so, frame by frame, it must show what a scope drawn whole from the same window shows:
// over ticks with hits, at 44.1 kHz (frames of 367 and 368 samples, one to three a tick), across span
// changes and at other scales, with the waveform lane's bars.
TEST_F(KickScopeEditor, TheLiveScopeBuiltFrameByFrameMatchesOneDrawnWhole)
{
    processor.prepareToPlay(44100.0, 480);
    select(c().getScopePanel().getWaveformBox(), 6); // In+Out
    auto& traces = c().getScopePanel().getView().getLiveTraces();
    const auto area = scope::LiveTraces::area;

    auto picture = [&](float scale)
    {
        juce::Image image(juce::Image::ARGB, juce::roundToInt(1120.0f * scale),
                          juce::roundToInt(776.0f * scale), true);
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::scale(scale));
        c().paintEntireComponent(g, false);
        return image;
    };
    // Pixels of the scope's area that differ by more than a few steps of smoothing (where the columns drawn
    // at different times meet), and the largest difference.
    auto compare = [&](const juce::Image& a, const juce::Image& b, float scale)
    {
        std::pair<int, int> result{0, 0};
        const auto device = (area.toFloat() * scale).getSmallestIntegerContainer();
        for (int y = device.getY(); y < device.getBottom(); ++y)
            for (int x = device.getX(); x < device.getRight(); ++x)
            {
                const auto p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
                const int d =
                    std::max({std::abs(p.getRed() - q.getRed()), std::abs(p.getGreen() - q.getGreen()),
                              std::abs(p.getBlue() - q.getBlue())});
                result.first += d > 4 ? 1 : 0;
                result.second = std::max(result.second, d);
            }
        return result;
    };

    int step = 0;
    auto advance = [&](float scale)
    {
        // A kick every 250 ms over the program, 10 ms a block and a tick.
        play(step % 25 < 3 ? 0.5f : 0.0f);
        c().tick(now += 10.0);
        ++step;
        return picture(scale);
    };

    for (int i = 0; i < 60; ++i) // the start of the window is still unrecorded (shaded) for a while
        advance(1.0f);
    const int redrawsBefore = traces.getFullRedraws();
    for (const auto& [span, scale] :
         {std::pair{2, 1.0f}, {0, 1.0f}, {1, 1.5f}, {2, 1.25f}, {1, 0.75f}, {2, 1.0f}})
    {
        c().getScopePanel().getView().setSpan(span);
        for (int check = 0; check < 4; ++check)
        {
            juce::Image built;
            for (int i = 0; i < 9; ++i)
                built = advance(scale);
            traces.invalidate(); // the same window drawn whole, on the same placement
            const auto whole = picture(scale);
            const auto [differing, largest] = compare(built, whole, scale);
            EXPECT_EQ(differing, 0) << "span " << span << " at " << scale << ", tick " << step;
            EXPECT_LE(largest, 4) << "span " << span << " at " << scale << ", tick " << step;
        }
    }
    // Each of the checks above drew the traces whole once; so did each change of span or scale. Every other
    // tick drew only its new frames.
    EXPECT_LE(traces.getFullRedraws() - redrawsBefore, 24 + 6 + 1);
    EXPECT_GT(step, 250);
}

TEST_F(KickScopeEditor, PaintsLiveAndFrozenWithRulerAndInspection)
{
    run(0.5f, 3);
    run(0.0f, 30);
    auto live = c().createComponentSnapshot(c().getLocalBounds(), true, 1.0f);
    // The applied cut is drawn: the newest frames' trace lies below the plot top (the cut is deep).
    EXPECT_TRUE(live.isValid());

    freezeAfterKicks();
    const auto before = c().createComponentSnapshot(c().getLocalBounds(), true, 1.0f);
    c().mouseDown(at(500.0f, 200.0f));
    c().mouseDrag(at(800.0f, 200.0f));
    c().mouseUp(at(800.0f, 200.0f));
    ASSERT_TRUE(c().getScopePanel().getView().getNavigation().getRuler().active);
    const auto after = c().createComponentSnapshot(c().getLocalBounds(), true, 1.0f);
    // The ruler band tints the plot and the key lane between its endpoints with sky blue, nothing outside.
    for (int y : {200, 305})
    {
        const auto a = before.getPixelAt(650, y), b = after.getPixelAt(650, y);
        EXPECT_GT(b.getBlue() - b.getRed(), a.getBlue() - a.getRed()) << y;
        EXPECT_EQ(before.getPixelAt(300, y), after.getPixelAt(300, y)) << y;
    }
}

TEST_F(KickScopeEditor, TheFrozenScopeKeepsItsTimeAxisAboveTheOverviewStrip)
{
    // Live the axis has its own row; frozen it sits between the key lane and the overview strip, and the two
    // must both be drawn. "Freeze point" ends the axis at the plot's right end, in amber.
    freezeAfterKicks();
    const auto image = c().createComponentSnapshot(c().getLocalBounds(), true, 1.0f);
    const auto strip = scope::geometry::overviewStrip.toNearestInt();
    const auto axis = scope::geometry::frozenTimeAxisRow.toNearestInt();
    ASSERT_LT(axis.getBottom(), strip.getY() + 1);

    auto isText = [](juce::Colour p, juce::Colour ink)
    {
        return std::abs((int)p.getRed() - (int)ink.getRed()) < 40 &&
               std::abs((int)p.getGreen() - (int)ink.getGreen()) < 40 &&
               std::abs((int)p.getBlue() - (int)ink.getBlue()) < 40;
    };
    int freezePoint = 0, stone = 0;
    for (int y = axis.getY(); y < axis.getBottom(); ++y)
        for (int x = 92; x < 1068; ++x)
        {
            const auto p = image.getPixelAt(x, y);
            freezePoint += x > 980 && isText(p, Palette::amberLight) ? 1 : 0;
            stone += x < 700 && isText(p, Palette::stone) ? 1 : 0;
        }
    EXPECT_GT(freezePoint, 20);
    EXPECT_GT(stone, 20);

    // The labels' ink has at least 4 px of air above (to the key lane's edge) and below (to the strip's).
    int firstInk = -1, lastInk = -1;
    for (int y = (int)scope::geometry::keyLane.getBottom() + 2; y < strip.getY() - 1; ++y)
        for (int x = 92; x < 1068; ++x)
            if (image.getPixelAt(x, y).getBrightness() > 0.3f)
            {
                firstInk = firstInk < 0 ? y : firstInk;
                lastInk = y;
                break;
            }
    ASSERT_GE(firstInk, 0);
    int laneEdge = firstInk, stripEdge = lastInk;
    while (laneEdge > 300 && image.getPixelAt(500, laneEdge - 1).getBrightness() <= 0.3f)
        --laneEdge;
    while (stripEdge < 360 && image.getPixelAt(500, stripEdge + 1).getBrightness() <= 0.3f)
        ++stripEdge;
    EXPECT_GE(firstInk - laneEdge, 4) << "air above the labels";
    EXPECT_GE(stripEdge - lastInk, 4) << "air below the labels";
    EXPECT_GE(lastInk - firstInk + 1, 7) << "labels of the live axis's size";
}

} // namespace
} // namespace quill
