// The edit history of the active A/B slot, driven through the editor's own controls.
#include "ContentFixture.h"
#include "PanelFixture.h"
#include "editor/editing/EditGesture.h"
#include "editor/editing/EditHistory.h"

namespace quill
{
namespace
{
using testsupport::ContentFixture;
using K = juce::KeyPress;

TEST(EditHistory, KeepsThirtyTwoStepsAndDropsStepsThatChangeNothing)
{
    EditHistory history;
    for (int i = 0; i < 33; ++i)
    {
        EditStep step;
        step.note(historyPosition::depth, i * 0.01f, (i + 1) * 0.01f);
        EXPECT_TRUE(history.push(step));
    }
    ASSERT_EQ(history.undoSteps().size(), 32u);
    EXPECT_FLOAT_EQ(history.undoSteps().front().entries[3].before, 0.01f) << "the oldest step went";

    history.redoSteps().push_back(history.undoSteps().back());
    EditStep backAndForth;
    backAndForth.note(historyPosition::depth, 0.5f, 0.6f);
    backAndForth.note(historyPosition::depth, 0.6f, 0.5f);
    EXPECT_FALSE(history.push(backAndForth));
    EXPECT_EQ(history.redoSteps().size(), 1u) << "nothing recorded, so the redo history stays";

    history.exchangeSlots();
    EXPECT_TRUE(history.undoSteps().empty());
    EXPECT_EQ(history.inactiveUndoSteps().size(), 32u);
    history.clearInactive();
    history.exchangeSlots();
    EXPECT_TRUE(history.undoSteps().empty());
}

TEST(EditStep, LaterChangeAfterAutomationRestartsBefore)
{
    EditStep step;
    step.note(1, 0.2f, 0.3f);
    step.note(1, 0.3f, 0.4f); // continues the gesture
    EXPECT_FLOAT_EQ(step.entries[1].before, 0.2f);
    step.note(1, 0.9f, 0.5f); // the host moved it to 0.9 in between
    EXPECT_FLOAT_EQ(step.entries[1].before, 0.9f);
    EXPECT_FLOAT_EQ(step.entries[1].after, 0.5f);
}

struct ContentHistory : ContentFixture
{
    void nudgeDepth(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            ASSERT_TRUE(press(c().getKnobRow().getDepthKnob(), K::upKey));
    }
};

// The history of the knobs' edits, with the knob row on its own.
struct KnobHistory : testsupport::KnobRowFixture
{
    void nudgeDepth(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            ASSERT_TRUE(press(knobs.getDepthKnob(), K::upKey));
    }
};

// A recorder that keeps the steps it is handed and a restore generation the test moves.
struct KeptSteps : EditRecorder
{
    explicit KeptSteps(HistoryParameters& p) : parameters(p) {}
    bool recordEdit(EditStep& step, int position, float realValue, bool partOfGesture) override
    {
        return parameters.recordEdit(step, position, realValue, partOfGesture);
    }
    void pushHistoryStep(EditStep& step) override
    {
        if (step.hasChanges())
            steps.push_back(step);
        step = {};
    }
    bool isRestorePending() const override { return false; }
    int restoreGeneration() const override { return generation; }
    void markHistoryButtonsDirty() override {}
    void gestureBegins() override { ++begun; }

    HistoryParameters& parameters;
    std::vector<EditStep> steps;
    int generation = 0;
    int begun = 0;
};

TEST(EditGesture, OneGestureIsOneStepWhateverWritesIt)
{
    PlinthProcessor processor;
    HistoryParameters parameters{processor.parameters};
    KeptSteps recorder{parameters};
    EditGesture gesture{recorder};
    namespace hp = historyPosition;

    gesture.begin();
    EXPECT_EQ(recorder.begun, 1) << "the owner hears of an explicit begin";
    EXPECT_TRUE(gesture.set(hp::depth, 12.0f, false));
    EXPECT_TRUE(gesture.write(parameters.at(hp::syncHold), 1000.0f, false));
    EXPECT_FLOAT_EQ(parameters.realValue(hp::syncHold), 98.5f) << "a direct write is clamped to the range";
    EXPECT_FALSE(gesture.write(parameters.at(hp::syncHold), std::numeric_limits<float>::quiet_NaN(), false));
    EXPECT_FLOAT_EQ(parameters.realValue(hp::syncHold), 98.5f) << "and a non-finite one refused";
    gesture.commit();
    ASSERT_EQ(recorder.steps.size(), 1u);
    EXPECT_TRUE(recorder.steps[0].entries[(size_t)hp::depth].changed);
    EXPECT_TRUE(recorder.steps[0].entries[(size_t)hp::syncHold].changed);

    gesture.begin();
    gesture.write(parameters.at(hp::syncReturn), 80.04f, false);
    EXPECT_FLOAT_EQ(parameters.realValue(hp::syncReturn), 80.0f) << "and snapped to the parameter's step";
    gesture.cancel();
    gesture.commit();
    EXPECT_EQ(recorder.steps.size(), 1u) << "a cancelled gesture leaves no step";
}

TEST(EditGesture, KnowsWhetherAStateWasRestoredSinceItBegan)
{
    PlinthProcessor processor;
    HistoryParameters parameters{processor.parameters};
    KeptSteps recorder{parameters};
    EditGesture gesture{recorder};

    gesture.begin();
    EXPECT_FALSE(gesture.restoredSince());
    ++recorder.generation;
    EXPECT_TRUE(gesture.restoredSince());
    gesture.begin();
    EXPECT_FALSE(gesture.restoredSince()) << "a new gesture starts from the state now loaded";
}

TEST_F(KnobHistory, ThirtyThreeEditsLeaveThirtyTwoSteps)
{
    nudgeDepth(33);
    EXPECT_NEAR(real("depth"), 27.3f, 1e-4f);
    EXPECT_EQ(session.getHistory().undoSteps().size(), 32u);
    for (int i = 0; i < 32; ++i)
        EXPECT_TRUE(session.undo());
    EXPECT_NEAR(real("depth"), 24.1f, 1e-4f) << "the first edit can no longer be undone";
    EXPECT_FALSE(undoButton.isEnabled());
    EXPECT_EQ(undoButton.getTooltip(), "No edit to undo in the active A/B slot.");
}

TEST_F(KnobHistory, AHeldDragIsCommittedBeforeUndo)
{
    auto& knob = knobs.getDepthKnob();
    const auto centre = knob.getActiveArea().getCentre().toFloat();
    const auto left = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier);
    knob.mouseDown(testsupport::makeMouseEvent(knob, centre, left, juce::Time(1000)));
    knob.mouseDrag(
        testsupport::makeMouseEvent(knob, centre.translated(0.0f, -40.0f), left, juce::Time(1050)));
    const auto dragged = real("depth");
    ASSERT_GT(dragged, 24.0f);
    EXPECT_TRUE(session.getHistory().undoSteps().empty()) << "a drag is one step, committed when it ends";

    EXPECT_TRUE(session.undo()); // finishes the drag first, then undoes it
    EXPECT_NEAR(real("depth"), 24.0f, 1e-4f);
    // The rest of that drag changes nothing.
    knob.mouseDrag(
        testsupport::makeMouseEvent(knob, centre.translated(0.0f, -80.0f), left, juce::Time(1100)));
    knob.mouseUp(testsupport::makeMouseEvent(knob, centre.translated(0.0f, -80.0f), {}, juce::Time(1150)));
    EXPECT_NEAR(real("depth"), 24.0f, 1e-4f);
    EXPECT_TRUE(session.getHistory().undoSteps().empty());
}

TEST_F(ContentHistory, ANewEditAfterUndoEndsRedo)
{
    nudgeDepth();
    EXPECT_TRUE(ctrlKey('z'));
    EXPECT_NEAR(real("depth"), 24.0f, 1e-4f);
    EXPECT_TRUE(c().getHistoryPanel().getRedoButton().isEnabled());
    EXPECT_EQ(c().getHistoryPanel().getRedoButton().getTitle(), "Redo Depth to 24.1 dB");
    EXPECT_EQ(c().getHistoryPanel().getRedoButton().getTooltip(),
              "Redo Depth to 24.1 dB. Shortcut: Ctrl+Y or Ctrl+Shift+Z.");
    EXPECT_EQ(c().getSession().getHistoryMessage().label, "Depth to 24.0 dB");
    EXPECT_FALSE(c().getSession().getHistoryMessage().redo);

    nudgeDepth();
    EXPECT_FALSE(c().getHistoryPanel().getRedoButton().isEnabled());
    EXPECT_EQ(c().getHistoryPanel().getRedoButton().getTooltip(), "No edit to redo in the active A/B slot.");
    EXPECT_EQ(c().getSession().getHistoryMessage().label, "") << "a new edit hides the Undone message";
    EXPECT_FALSE(ctrlKey('y')) << "a shortcut with nothing to do is not consumed";
}

TEST_F(ContentHistory, ShortcutsRedoAndStayOutOfTextFields)
{
    nudgeDepth();
    EXPECT_TRUE(ctrlKey('z'));
    EXPECT_TRUE(ctrlKey('z', true)); // Ctrl+Shift+Z redoes
    EXPECT_NEAR(real("depth"), 24.1f, 1e-4f);
    EXPECT_TRUE(c().getSession().getHistoryMessage().redo);

    // While a text field has the keyboard, Ctrl+Z belongs to it.
    ASSERT_TRUE(press(c().getKnobRow().getDepthKnob(), K::returnKey));
    auto* box = c().getKnobRow().getDepthKnob().getValueBox();
    ASSERT_NE(box, nullptr);
    auto* field = box->getCurrentTextEditor();
    ASSERT_NE(field, nullptr);
    if (field->isShowing())
    {
        field->grabKeyboardFocus();
        if (field->hasKeyboardFocus(false))
        {
            EXPECT_FALSE(ctrlKey('z'));
        }
    }
    box->hideEditor(true);
    EXPECT_NEAR(real("depth"), 24.1f, 1e-4f);
}

TEST_F(ContentHistory, HostAutomationMakesUndoSkipAStaleStep)
{
    nudgeDepth();
    click(c().getSyncPanel().getShapeButton(3)); // Custom on
    EXPECT_EQ(c().getHistoryPanel().getUndoButton().getTitle(), "Undo Shape to Smooth");
    automate("customShape", 0.0f); // the host takes it back
    tick();
    EXPECT_EQ(c().getHistoryPanel().getUndoButton().getTitle(), "Undo Depth to 24.0 dB");
    EXPECT_TRUE(c().getSession().undo());
    EXPECT_NEAR(real("depth"), 24.0f, 1e-4f);
    EXPECT_TRUE(c().getSession().getHistory().undoSteps().empty()) << "the stale step was discarded";
    EXPECT_EQ(c().getSession().getHistory().redoSteps().size(), 1u);
}

TEST_F(ContentHistory, StepLabelsDescribeWhatTheActionLeadsTo)
{
    click(c().getSyncPanel().getShapeButton(3));
    EXPECT_EQ(c().getHistoryPanel().getUndoButton().getTitle(), "Undo Shape to Smooth");
    click(c().getSyncPanel().getInvertButton());
    EXPECT_EQ(real("syncInvert"), 1.0f);
    EXPECT_EQ(c().getHistoryPanel().getUndoButton().getTitle(), "Undo Curve restored");
    EXPECT_TRUE(c().getSession().undo());
    EXPECT_EQ(c().getHistoryPanel().getRedoButton().getTitle(), "Redo Curve inverted");
    EXPECT_EQ(c().getSession().getHistoryMessage().label, "Curve restored");

    click(c().getSyncPanel().getAddNodeButton());
    EXPECT_EQ(c().getSyncPanel().getAddNodeButton().getButtonText(), "Remove");
    EXPECT_EQ(c().getHistoryPanel().getUndoButton().getTitle(), "Undo Recovery node removed");

    click(c().getSyncPanel().getShapeButton(0)); // Tight
    EXPECT_EQ(c().getHistoryPanel().getUndoButton().getTitle(), "Undo Shape to Custom");

    click(c().getPatternPanel().getButton());
    EXPECT_EQ(c().getHistoryPanel().getUndoButton().getTitle(), "Undo Multi-point envelope");

    click(c().getPatternPanel()
              .getButton()); // off again: a preset that turned it off would read as a pattern edit
    c().getSession().loadFactoryPreset(7); // a Kick preset changes the mode
    EXPECT_EQ(c().getHistoryPanel().getUndoButton().getTitle(), "Undo Factory settings");
}

TEST_F(ContentHistory, ARestoredStateClearsBothHistoriesAndReappliesTheSettings)
{
    nudgeDepth(2);
    click(c().getHeader().getSlotButton(true));
    nudgeDepth();
    restoreFreshStateWith([](EditorSettings& s) { s.snap = 8; });
    EXPECT_FALSE(c().getSession().undo()) << "nothing happens before the restore is handled";
    tick();
    EXPECT_TRUE(c().getSession().getHistory().undoSteps().empty());
    EXPECT_TRUE(c().getSession().getHistory().inactiveUndoSteps().empty());
    EXPECT_FALSE(c().getHistoryPanel().getUndoButton().isEnabled());
    EXPECT_EQ(c().getSyncPanel().getSnapBox().getSelectedId(), 8);
    EXPECT_TRUE(c().getHeader().getSlotButton(false).getToggleState())
        << "the restored state's slot A is active";
}

} // namespace
} // namespace quill
