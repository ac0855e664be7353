// A/B slots: switching, copying, the slot summaries and the reference curve, through the editor's buttons.
#include "ContentFixture.h"

namespace quill
{
namespace
{
using K = juce::KeyPress;

struct Comparison : testsupport::ContentFixture
{
    void nudgeDepth() { ASSERT_TRUE(press(c().getKnobRow().getDepthKnob(), K::upKey)); }
    juce::String arrow() const { return juce::String::fromUTF8(" \xe2\x86\x92 "); }
};

TEST_F(Comparison, SlotsKeepTheirSoundAndTheirHistory)
{
    EXPECT_EQ(c().getHeader().getSlotButton(true).getTooltip(),
              "Slot B\nStarts with the current settings on first use.");
    EXPECT_EQ(c().getHeader().getSlotButton(false).getTooltip(),
              "Slot A (active)\nSync  /  1/4  /  Smooth  /  24.0 dB depth");

    nudgeDepth(); // A: 24.1
    click(c().getHeader().getSlotButton(true));
    EXPECT_TRUE(c().getHeader().getSlotButton(true).getToggleState());
    EXPECT_NEAR(real("depth"), 24.1f, 1e-4f) << "B starts as a copy of A";
    EXPECT_TRUE(c().getSession().getHistory().undoSteps().empty()) << "with an empty history";
    EXPECT_EQ(c().getHeader().getCopySlotButton().getButtonText(), "B" + arrow() + "A");

    nudgeDepth();
    nudgeDepth(); // B: 24.3
    click(c().getHeader().getSlotButton(false));
    EXPECT_NEAR(real("depth"), 24.1f, 1e-4f) << "A's sound comes back";
    EXPECT_EQ(c().getSession().getHistory().undoSteps().size(), 1u);
    EXPECT_EQ(c().getSession().getHistory().inactiveUndoSteps().size(), 2u) << "B's history stays with B";
    EXPECT_TRUE(c().getSession().undo());
    EXPECT_NEAR(real("depth"), 24.0f, 1e-4f);
    EXPECT_TRUE(c().getHeader().getSlotButton(true).getTooltip().startsWith(
        "Slot B\nSync  /  1/4  /  Smooth  /  24.3 dB"));

    click(c().getHeader().getSlotButton(true));
    EXPECT_NEAR(real("depth"), 24.3f, 1e-4f);
    EXPECT_TRUE(c().getSession().undo());
    EXPECT_NEAR(real("depth"), 24.2f, 1e-4f);
    EXPECT_FALSE(processor.getComparisonState().values.empty());
}

TEST_F(Comparison, CopyOntoAnEqualSlotOnlyConfirms)
{
    nudgeDepth();                               // a step in A
    click(c().getHeader().getSlotButton(true)); // B starts as a copy: both slots hold the same sound
    const auto stored = processor.getComparisonState();
    click(c().getHeader().getCopySlotButton());
    EXPECT_EQ(c().getHeader().getCopySlotButton().getButtonText(), "Copied");
    EXPECT_EQ(c().getHeader().getCopySlotButton().getTitle(), "Copied B to A");
    EXPECT_EQ(c().getSession().getHistory().inactiveUndoSteps().size(), 1u)
        << "nothing copied, A's history untouched";
    EXPECT_EQ(processor.getComparisonState(), stored);

    // A different sound replaces the other slot, and that slot's history with it.
    nudgeDepth();
    click(c().getHeader().getCopySlotButton());
    EXPECT_TRUE(c().getSession().getHistory().inactiveUndoSteps().empty());
    EXPECT_EQ(c().getSession().getHistory().undoSteps().size(), 1u) << "the active slot keeps its own";
    EXPECT_NE(processor.getComparisonState().values, stored.values);

    // The confirmation ends after 950 ms.
    c().tick(juce::Time::getMillisecondCounterHiRes() + 1000.0);
    EXPECT_EQ(c().getHeader().getCopySlotButton().getButtonText(), "B" + arrow() + "A");
    EXPECT_EQ(c().getHeader().getCopySlotButton().getTooltip(),
              "Replace slot A with the current settings from slot B.");
}

TEST_F(Comparison, AnEighthReferenceRepeatsEightTimesAgainstABar)
{
    EXPECT_FALSE(c().getHistoryPanel().getReferenceButton().isEnabled());
    EXPECT_EQ(c().getHistoryPanel().getReferenceButton().getTooltip(),
              "Switch slots or copy your settings to create a reference.");

    select(c().getSyncPanel().getDivisionBox(), 1); // A at 1/8
    click(c().getHeader().getSlotButton(true));
    select(c().getSyncPanel().getDivisionBox(), 4); // B at 1 Bar in 4/4
    EXPECT_TRUE(c().getHistoryPanel().getReferenceButton().isEnabled());
    EXPECT_EQ(c().getHistoryPanel().getReferenceButton().getTitle(), "Show A reference curve");
    EXPECT_EQ(c().getHistoryPanel().getReferenceButton().getTooltip(),
              "Compare both Sync curves from the same cycle start.");
    EXPECT_EQ(c().getHistoryPanel().getReferenceButton().getValueText(), "1/8");
    EXPECT_FALSE(c().getSession().getReferenceCurve().has_value());

    click(c().getHistoryPanel().getReferenceButton());
    EXPECT_TRUE(processor.getEditorSettings().showReference);
    EXPECT_EQ(c().getHistoryPanel().getReferenceButton().getTitle(), "Hide A reference curve");
    ASSERT_TRUE(c().getSession().getReferenceCurve().has_value());
    EXPECT_EQ(c().getSession().getReferenceCurve()->repeats, 8);
    EXPECT_DOUBLE_EQ(c().getSession().getReferenceCurve()->cycleWidth, 122.0);
    EXPECT_EQ(c().getSession().getReferenceCurve()->letter, "A");
}

TEST_F(Comparison, AKickSlotHasNoReferenceCurve)
{
    click(c().getHeader().getSlotButton(true));
    click(c().getHeader().getModeButton(true));
    click(c().getHeader().getSlotButton(false));
    EXPECT_FALSE(c().getHistoryPanel().getReferenceButton().isEnabled());
    EXPECT_EQ(c().getHistoryPanel().getReferenceButton().getTooltip(), "Slot B uses Kick mode.");
    EXPECT_TRUE(c().getHeader().getSlotButton(true).getTooltip().startsWith(
        "Slot B\nKick  /  24.0 dB depth\n-30.0 dBFS "
        "threshold  /  100 ms recovery"));
}

TEST_F(Comparison, TheSummaryDescribesACustomCurve)
{
    click(c().getSyncPanel().getShapeButton(3));
    click(c().getSyncPanel().getInvertButton());
    click(c().getSyncPanel().getAddNodeButton());
    automate("syncOffset", 12.5f);
    EXPECT_EQ(
        c().getHeader().getSlotButton(false).getTooltip(),
        "Slot A (active)\nSync  /  1/4  /  Custom  /  24.0 dB depth\nOffset +12.5%\nInverted\nHold 7.0%  /  "
        "Full cut 72.0%\nNode 39.5%  /  12.0 dB cut");
}

} // namespace
} // namespace quill
