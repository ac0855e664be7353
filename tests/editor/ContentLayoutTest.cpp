// The whole editor surface: every control in its place, shown for the mode it belongs to, in Tab order.
#include "ContentFixture.h"

namespace quill
{
namespace
{
using testsupport::ContentFixture;

struct ContentLayout : ContentFixture
{
    // The explicit focus orders Tab visits, in the order it visits them (controls without one come last
    // and are left out).
    std::vector<int> tabOrders()
    {
        std::vector<int> orders;
        juce::KeyboardFocusTraverser traverser;
        for (auto* comp : traverser.getAllComponents(&c()))
            if (comp->getExplicitFocusOrder() > 0 && comp->isShowing())
                orders.push_back(comp->getExplicitFocusOrder());
        return orders;
    }

    void expectTabOrderAscends(const char* state)
    {
        const auto orders = tabOrders();
        EXPECT_TRUE(std::is_sorted(orders.begin(), orders.end())) << state;
        EXPECT_EQ(std::adjacent_find(orders.begin(), orders.end()), orders.end())
            << state << ": two visible controls share a focus order";
        EXPECT_FALSE(c().getKickCurvePanel().getBehaviorBox().isVisible()) << state;
    }
};

TEST_F(ContentLayout, ControlsSitWhereTheCanvasSays)
{
    const std::pair<juce::Component*, juce::Rectangle<int>> places[] = {
        {&c().getHeader().getPresetBox(), {407, 19, 290, 44}},
        {&c().getHeader().getModeButton(false), {868, 22, 110, 38}},
        {&c().getHeader().getModeButton(true), {982, 22, 110, 38}},
        {&c().getHeader().getSlotButton(false), {717, 22, 43, 39}},
        {&c().getHeader().getSlotButton(true), {763, 22, 43, 39}},
        {&c().getHeader().getCopySlotButton(), {814, 22, 40, 39}},
        {&c().getHistoryPanel().getReferenceButton(), {942, 326, 126, 18}},
        {&c().getHeader().getZoomSelector(), {942, 80, 126, 24}},
        {&c().getSyncPanel().getDivisionBox(), {966, 547, 102, 34}},
        {&c().getSyncPanel().getSnapBox(), {942, 415, 126, 27}},
        {&c().getSyncPanel().getShapeButton(3), {632, 398, 88, 62}},
        {&c().getSyncPanel().getTiming().getLabel(false), {594, 121, 114, 24}},
        {&c().getSyncPanel().getTiming().getLabel(true), {714, 121, 125, 24}},
        {&c().getHistoryPanel().getUndoButton(), {858, 365, 101, 25}},
        {&c().getHistoryPanel().getRedoButton(), {967, 365, 101, 25}},
        {&c().getKnobRow().getDepthKnob(), {84, 523, 234, 142}},
        {&c().getKnobRow().getOffsetSlider(), {735, 415, 176, 30}},
        {&c().getPatternPanel().getButton(), {416, 79, 116, 26}},
        {&c().getKickCurvePanel().getTargetEditor(), {48, 365, 1024, 106}},
        {&c().getPatternPanel().getPointDial(1), {735, 590, 183, 72}},
    };
    for (const auto& [comp, r] : places)
        EXPECT_EQ(comp->getBounds(), r) << comp->getTitle();
    EXPECT_EQ(c().getScopePanel().getNextHitButton().getBounds(),
              c().getScopePanel().getCopyReportButton().getBounds());
    EXPECT_EQ(c().getHeader().getPresetBox().getTitle(), "Factory preset");
    EXPECT_EQ(c().getHeader().getPresetBox().getTextWhenNothingSelected(), "Modified");
    EXPECT_EQ(c().getHeader().getSlotButton(true).getTitle(), "Compare settings B");
    EXPECT_EQ(c().getSyncPanel().getShapeButton(0).getTitle(), "Tight sync shape");
    EXPECT_EQ(c().getScopePanel().getSpanButton(0).getTitle(), "Show the last 0.5 s of Kick history.");
    EXPECT_EQ(c().getKnobRow().getDepthKnob().getName(), "Depth");
    EXPECT_TRUE(c().getKnobRow().getDepthKnob().getTooltip().startsWith(
        "Maximum amount of gain reduction. Press Home"));
    EXPECT_EQ(c().getSyncPanel().getSnapBox().getItemText(3), "Snap 1/16");
    EXPECT_EQ(c().getSyncPanel().getSnapBox().getItemId(3), 16);
}

TEST_F(ContentLayout, ModesShowTheirControls)
{
    // Sync with the ready shape (the defaults).
    EXPECT_TRUE(c().getSyncPanel().getShapeButton(0).isVisible());
    EXPECT_TRUE(c().getKnobRow().getOffsetSlider().isVisible());
    EXPECT_TRUE(c().getSyncPanel().getDivisionBox().isVisible());
    EXPECT_FALSE(c().getSyncPanel().getTiming().getLabel(false).isVisible())
        << "the timings belong to the Custom curve";
    EXPECT_FALSE(c().getKnobRow().getThresholdKnob().isVisible());
    EXPECT_TRUE(c().getHeader().getModeButton(false).getToggleState());
    expectTabOrderAscends("Sync ready");

    click(c().getSyncPanel().getShapeButton(3));
    EXPECT_TRUE(c().getSyncPanel().getInvertButton().isVisible());
    EXPECT_TRUE(c().getSyncPanel().getAddNodeButton().isVisible());
    EXPECT_TRUE(c().getSyncPanel().getTiming().getLabel(true).isVisible());
    expectTabOrderAscends("Sync Custom");

    // Kick with Follow: Threshold and Return.
    click(c().getHeader().getModeButton(true));
    EXPECT_EQ(real("mode"), 1.0f);
    EXPECT_TRUE(c().getKnobRow().getThresholdKnob().isVisible());
    EXPECT_TRUE(c().getKnobRow().getReturnKnob().isVisible());
    EXPECT_FALSE(c().getSyncPanel().getDivisionBox().isVisible());
    EXPECT_FALSE(c().getSyncPanel().getShapeButton(3).isVisible());
    EXPECT_FALSE(c().getPatternPanel().getButton().isVisible()) << "Follow follows the key, never a pattern";
    EXPECT_TRUE(c().getKickCurvePanel().getFollowButton().getToggleState());
    EXPECT_TRUE(c().getHistoryPanel().getUndoButton().isVisible());
    expectTabOrderAscends("Kick Follow");

    // Follow to Curve: Return goes; the duration, the dials and the target editor come; the timing labels
    // move to the lower right.
    click(c().getKickCurvePanel().getCurveButton());
    EXPECT_EQ(real("kickBehavior"), 1.0f);
    EXPECT_FALSE(c().getKnobRow().getReturnKnob().isVisible());
    EXPECT_TRUE(c().getKickCurvePanel().getDurationBox().isVisible());
    EXPECT_TRUE(c().getKickCurvePanel().getTimingDial(false).isVisible());
    EXPECT_TRUE(c().getKickCurvePanel().getTargetEditor().isVisible());
    EXPECT_TRUE(c().getPatternPanel().getButton().isVisible());
    EXPECT_EQ(c().getSyncPanel().getTiming().getLabel(false).getBounds(),
              juce::Rectangle<int>(810, 541, 108, 28));
    EXPECT_EQ(c().getSyncPanel().getTiming().getLabel(true).getBounds(),
              juce::Rectangle<int>(810, 612, 108, 28));
    EXPECT_TRUE(
        c().getSyncPanel().getTiming().getLabel(true).getTooltip().startsWith("Click to enter %, ms, or s."));
    EXPECT_TRUE(
        c().getKnobRow().getThresholdKnob().getTooltip().startsWith("Set which key hits start the curve."));
    expectTabOrderAscends("Kick Curve");

    // A frozen scope hides the target editor and shows the frozen-capture controls.
    click(c().getScopePanel().getFreezeButton());
    EXPECT_FALSE(c().getKickCurvePanel().getTargetEditor().isVisible());
    EXPECT_TRUE(c().getScopePanel().getCopyReportButton().isVisible());
    EXPECT_TRUE(c().getScopePanel().getOverview().isVisible());
    EXPECT_FALSE(c().getScopePanel().getNextHitButton().isVisible());
    expectTabOrderAscends("Kick Curve frozen");

    // The pattern while frozen stays hidden; unfrozen it shows.
    click(c().getPatternPanel().getButton());
    EXPECT_FALSE(c().getPatternPanel().getEditor().isVisible());
    click(c().getScopePanel().getFreezeButton());
    EXPECT_TRUE(c().getPatternPanel().getEditor().isVisible());
    EXPECT_TRUE(c().getPatternPanel().getPointDial(0).isVisible());
    EXPECT_FALSE(c().getSyncPanel().getTiming().getLabel(false).isVisible());
    expectTabOrderAscends("Kick Curve pattern");

    // Back to Sync: the pattern replaces the shape buttons, Offset and Snap until it is switched off.
    click(c().getHeader().getModeButton(false));
    EXPECT_FALSE(c().getSyncPanel().getShapeButton(0).isVisible());
    EXPECT_FALSE(c().getKnobRow().getOffsetSlider().isVisible());
    EXPECT_FALSE(c().getSyncPanel().getSnapBox().isVisible());
    EXPECT_TRUE(c().getPatternPanel().getEditor().isVisible());
    expectTabOrderAscends("Sync pattern");
    click(c().getPatternPanel().getButton());
    EXPECT_TRUE(c().getSyncPanel().getShapeButton(0).isVisible());
    EXPECT_TRUE(c().getKnobRow().getOffsetSlider().isVisible());
    EXPECT_TRUE(c().getSyncPanel().getSnapBox().isVisible());
    EXPECT_FALSE(c().getPatternPanel().getEditor().isVisible());
}

TEST_F(ContentLayout, HostAutomationOfTheModeRunsTheSameLogic)
{
    automate("mode", 1.0f);
    automate("kickBehavior", 1.0f);
    EXPECT_TRUE(c().getHeader().getModeButton(true).getToggleState());
    EXPECT_TRUE(c().getKickCurvePanel().getCurveButton().getToggleState());
    EXPECT_TRUE(c().getKickCurvePanel().getTargetEditor().isVisible());
    EXPECT_FALSE(c().getKickCurvePanel().getBehaviorBox().isVisible());
}

TEST_F(ContentLayout, BothDivisionBoxesAlwaysAgree)
{
    select(c().getSyncPanel().getDivisionBox(), 4);
    EXPECT_EQ(real("division"), 3.0f);
    EXPECT_EQ(c().getKickCurvePanel().getDurationBox().getSelectedId(), 4);
    select(c().getKickCurvePanel().getDurationBox(), 1);
    EXPECT_EQ(c().getSyncPanel().getDivisionBox().getSelectedId(), 1);
    automate("division", 2.0f);
    EXPECT_EQ(c().getSyncPanel().getDivisionBox().getSelectedId(), 3);
    EXPECT_EQ(c().getKickCurvePanel().getDurationBox().getSelectedId(), 3);
}

TEST_F(ContentLayout, WaveformChoicesReachTheProcessorAndTheSettings)
{
    select(c().getSyncPanel().getWaveformBox(), 4); // "Kick + Output"
    EXPECT_EQ(processor.getEditorSettings().waveform, 3);
    select(c().getScopePanel().getWaveformBox(), 3);
    EXPECT_EQ(processor.getEditorSettings().kickWaveform, 2);
    EXPECT_FALSE(processor.getMetering().scopeHistory().areLevelsEnabled())
        << "Kick levels only in Kick mode";
    click(c().getHeader().getModeButton(true));
    EXPECT_TRUE(processor.getMetering().scopeHistory().areLevelsEnabled());
    select(c().getSyncPanel().getSnapBox(), 8);
    click(c().getScopePanel().getSpanButton(0));
    const auto s = processor.getEditorSettings();
    EXPECT_EQ(s.snap, 8);
    EXPECT_EQ(s.scopeMs, 500);

    // Closing the editor leaves the audio thread no capture work.
    editor.reset();
    EXPECT_FALSE(processor.getMetering().scopeHistory().areLevelsEnabled());
}

TEST_F(ContentLayout, StoredSettingsComeBackWithTheEditor)
{
    EditorSettings s;
    s.snap = 16;
    s.scopeMs = 750; // not a span: the 2 s span
    s.waveform = 5;
    s.kickWaveform = 9; // clamped
    processor.setEditorSettings(s);
    editor = std::make_unique<PlinthEditor>(processor);
    content = &editor->getContent();
    EXPECT_EQ(c().getSyncPanel().getSnapBox().getSelectedId(), 16);
    EXPECT_TRUE(c().getScopePanel().getSpanButton(2).getToggleState());
    EXPECT_EQ(c().getSyncPanel().getWaveformBox().getSelectedId(), 6);
    EXPECT_EQ(c().getScopePanel().getWaveformBox().getSelectedId(), 7);
}

TEST_F(ContentLayout, WheelOverTheKnobStripReachesTheKnobBelow)
{
    const auto before = real("depth");
    const auto at = juce::Point<float>(100.0f, 660.0f); // under the Depth knob's text, inside the strip
    auto e = testsupport::makeMouseEvent(c(), at, {}, juce::Time(1000));
    c().mouseWheelMove(e, testsupport::wheel(0.234375f, true));
    EXPECT_GT(real("depth"), before);
    EXPECT_EQ(c().getSession().getHistory().undoSteps().size(), 1u) << "a wheel notch is one undo step";
}

TEST_F(ContentLayout, PaintsWithoutAnyDisplay)
{
    const auto image = c().createComponentSnapshot(c().getLocalBounds(), true, 1.0f);
    EXPECT_EQ(image.getWidth(), 1120);
    EXPECT_EQ(image.getHeight(), 776);
}

} // namespace
} // namespace quill
