// Content: the Kick scope's controls and how they meet the scope view.
#include "editor/Content.h"

#include "editor/controls/FocusOrder.h"

namespace quill
{

void Content::setUpScopeControls()
{
    int place = focus::firstSpan;
    for (int i = 0; i < 3; ++i)
    {
        auto& b = *spanButtons[(size_t)i];
        const auto title = "Show the last " + b.getButtonText() + " of Kick history.";
        b.setTitle(title);
        b.setTooltip(title);
        b.setRadioGroupId(3);
        b.setExplicitFocusOrder(place++);
        b.onClick = [this, i] { setScopeSpan(i); };
    }
    freezeButton.setExplicitFocusOrder(focus::freeze);
    freezeButton.onClick = [this] { setScopeFrozen(!getScopeModel().freezeSnapshot().isFrozen()); };

    const juce::String reportHelp =
        "Copy the full frozen scope as text, including frames outside the visible range and any ruler "
        "measurement. With the plot or Overview focused, Ctrl+C copies a measured capture and Escape clears "
        "the ruler.";
    copyReportButton.setTitle("Copy frozen Kick scope report");
    copyReportButton.setTooltip(reportHelp);
    copyReportButton.setDescription(reportHelp);
    copyReportButton.setExplicitFocusOrder(focus::copyReport);
    copyReportButton.onClick = [this] { copyScopeReport(); };

    nextHitButton.setExplicitFocusOrder(focus::nextHitCapture);
    nextHitButton.onClick = [this] { toggleNextHitCapture(); };

    previousHitArrow.setTitle("Previous Kick hit");
    previousHitArrow.setTooltip("Previous Kick hit (Ctrl+Left). Start at the newest hit.");
    previousHitArrow.setExplicitFocusOrder(focus::previousHit);
    previousHitArrow.onClick = [this] { stepScopeHit(false); };
    nextHitArrow.setTitle("Next Kick hit");
    nextHitArrow.setTooltip("Next Kick hit (Ctrl+Right). Start at the oldest hit.");
    nextHitArrow.setExplicitFocusOrder(focus::nextHit);
    nextHitArrow.onClick = [this] { stepScopeHit(true); };
    findHitButton.setExplicitFocusOrder(focus::findHit);
    findHitButton.onClick = [this] { findSelectedHit(); };

    for (auto* c : std::initializer_list<juce::Component*>{&span500Button, &span1000Button, &span2000Button,
                                                           &freezeButton, &copyReportButton, &nextHitButton,
                                                           &findHitButton, &previousHitArrow, &nextHitArrow})
    {
        c->setWantsKeyboardFocus(true);
        addChildComponent(c);
    }
    addChildComponent(scopeOverview);
    addAndMakeVisible(liveReduction, 0); // painted under the display views, as the readout always was
    scopeView.setOverview(scopeOverview);
    scopeView.updateButtons();
}

void Content::scopeStateChanged(bool frozen, bool selectedHitOutOfView)
{
    controlState.hitSelected = selectedHitOutOfView;
    if (frozen != controlState.scopeFrozen)
    {
        controlState.scopeFrozen = frozen;
        applyVisibility();
        repaint(); // the panels' captions follow the freeze
        return;
    }
    findHitButton.setVisible(visibilityFor(controlState).findHit);
}

bool Content::beginThresholdDrag()
{
    if (thresholdAttachment == nullptr)
        return false;
    thresholdAttachment->beginOutsideDrag();
    return true;
}

void Content::endThresholdDrag()
{
    if (thresholdAttachment != nullptr)
        thresholdAttachment->endOutsideDrag();
}

} // namespace quill
