// The "Factory preset" box: a preset is one undo step, and the box follows the sound it shows.
#include "ContentFixture.h"
#include "PanelFixture.h"
#include "processor/FactoryPresets.h"

namespace quill
{
namespace
{
using K = juce::KeyPress;

struct PresetBox : testsupport::ContentFixture
{
    std::array<float, numParameters> allValues()
    {
        std::array<float, numParameters> v{};
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = param(presetOrder[i]).getValue();
        return v;
    }
};

struct ChangeCounter : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    int changes = 0;
};

TEST_F(PresetBox, OneUndoRestoresEveryParameter)
{
    automate("depth", 9.5f);
    automate("patternP3Cut", 40.0f);
    automate("syncOffset", -7.0f);
    automate("threshold", -41.0f);
    tick();
    EXPECT_EQ(c().getHeader().getPresetBox().getSelectedId(), 0);
    EXPECT_TRUE(c().getHeader().getPresetBox().getTooltip().startsWith(
        "Modified settings. Choose a factory starting point;"));
    const auto before = allValues();

    select(c().getHeader().getPresetBox(), 10); // "Kick Curve Long"
    EXPECT_EQ(real("mode"), 1.0f);
    EXPECT_EQ(c().getHeader().getPresetBox().getSelectedId(), 10);
    EXPECT_EQ(c().getHeader().getPresetBox().getDescription(), getFactoryPresets()[9].description);
    EXPECT_EQ(c().getSession().getHistory().undoSteps().size(), 1u);

    EXPECT_TRUE(c().getSession().undo());
    EXPECT_EQ(allValues(), before);
    EXPECT_EQ(c().getHeader().getPresetBox().getSelectedId(), 0);
    EXPECT_TRUE(c().getSession().redo());
    EXPECT_EQ(c().getHeader().getPresetBox().getSelectedId(), 10);
}

TEST_F(PresetBox, APresetThatAlreadyMatchesRecordsNothing)
{
    c().getSession().loadFactoryPreset(0);
    ASSERT_EQ(c().getHeader().getPresetBox().getSelectedId(), 1);
    const auto steps = c().getSession().getHistory().undoSteps().size();
    ChangeCounter counter;
    processor.addListener(&counter);
    c().getSession().loadFactoryPreset(0);
    processor.removeListener(&counter);
    EXPECT_EQ(c().getSession().getHistory().undoSteps().size(), steps);
    EXPECT_EQ(counter.changes, 0) << "the host hears nothing";
}

TEST_F(PresetBox, ShowsModifiedUntilTheSoundMatchesAgain)
{
    c().getSession().loadFactoryPreset(2);
    EXPECT_EQ(c().getHeader().getPresetBox().getSelectedId(), 3);
    EXPECT_TRUE(c().getHeader().getPresetBox().getTooltip().endsWith(
        "\nFactory starting point, not a saved user preset. "
        "Loading changes all sound controls; Undo restores "
        "them."));
    ASSERT_TRUE(press(c().getKnobRow().getDepthKnob(), K::upKey));
    tick();
    EXPECT_EQ(c().getHeader().getPresetBox().getSelectedId(), 0);
    EXPECT_EQ(c().getHeader().getPresetBox().getDescription(), FactoryPresetBox::modifiedDescription);
    ASSERT_TRUE(press(c().getKnobRow().getDepthKnob(), K::downKey));
    tick();
    EXPECT_EQ(c().getHeader().getPresetBox().getSelectedId(), 3);
}

// A preset loaded while a knob is held, with the knob row on its own.
using PresetWithKnobs = testsupport::KnobRowFixture;

TEST_F(PresetWithKnobs, AHeldDragIsItsOwnStepBeforeThePreset)
{
    auto& knob = knobs.getDepthKnob();
    const auto centre = knob.getActiveArea().getCentre().toFloat();
    const auto left = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier);
    knob.mouseDown(testsupport::makeMouseEvent(knob, centre, left, juce::Time(1000)));
    knob.mouseDrag(
        testsupport::makeMouseEvent(knob, centre.translated(0.0f, -30.0f), left, juce::Time(1050)));
    const auto dragged = real("depth");
    ASSERT_GT(dragged, 24.0f);

    session.loadFactoryPreset(1);
    knob.mouseUp(testsupport::makeMouseEvent(knob, centre, {}, juce::Time(1100)));
    EXPECT_EQ(session.getHistory().undoSteps().size(), 2u);
    EXPECT_TRUE(session.undo());
    EXPECT_NEAR(real("depth"), dragged, 1e-4f);
    EXPECT_TRUE(session.undo());
    EXPECT_NEAR(real("depth"), 24.0f, 1e-4f);
}

} // namespace
} // namespace quill
