/*
 * Wires the scope's buttons to the view and gives them their texts, focus and visibility. Clicks
 * go straight to the view, which changes its model or navigation and then writes labels, toggle
 * states and enablement back onto the same buttons. Construct the panel first, then call addTo()
 * once to parent the controls, and showFor() whenever the face's state changes what should be
 * seen.
 */
#include "editor/scope/KickScopePanel.h"

namespace quill
{

// The buttons are declared before the view, so they already exist when it receives references to
// them. Threshold and Recovery belong to the caller and have to outlive the panel.
KickScopePanel::KickScopePanel(KickScopeView::Host& host, const FaceStateSource& face,
                               PlinthProcessor& processor, const HistoryParameters& parameters,
                               NumericSlider& threshold, NumericSlider& recovery)
    : view(host, face, processor, parameters,
           {spanButtons, freezeButton, copyReportButton, nextHitButton, findHitButton, previousHitArrow,
            nextHitArrow, threshold, recovery})
{
}

void KickScopePanel::addTo(juce::Component& face)
{
    for (int i = 0; i < 3; ++i)
    {
        auto& b = *spanButtons[(size_t)i];
        const auto title = "Show the last " + b.getButtonText() + " of Kick history.";
        b.setTitle(title);
        b.setTooltip(title);
        // One shared group makes the three spans exclusive: when the view toggles one on, JUCE
        // turns its siblings off.
        b.setRadioGroupId(3);
        b.onClick = [this, i] { view.setSpan(i); };
    }
    // The state is read at click time, so the button also resumes a scope that a next-hit capture
    // froze.
    freezeButton.onClick = [this] { view.setFrozen(!view.getModel().freezeSnapshot().isFrozen()); };

    const juce::String reportHelp =
        "Copy the full frozen scope as text, including frames outside the visible range and any ruler "
        "measurement. With the plot or Overview focused, Ctrl+C copies a measured capture and Escape clears "
        "the ruler.";
    copyReportButton.setTitle("Copy frozen Kick scope report");
    copyReportButton.setTooltip(reportHelp);
    copyReportButton.setDescription(reportHelp);
    copyReportButton.onClick = [this] { view.copyReport(); };

    nextHitButton.onClick = [this] { view.toggleNextHitCapture(); };

    previousHitArrow.setTitle("Previous Kick hit");
    previousHitArrow.setTooltip("Previous Kick hit (Ctrl+Left). Start at the newest hit.");
    previousHitArrow.onClick = [this] { view.stepHit(false); };
    nextHitArrow.setTitle("Next Kick hit");
    nextHitArrow.setTooltip("Next Kick hit (Ctrl+Right). Start at the oldest hit.");
    nextHitArrow.onClick = [this] { view.stepHit(true); };
    findHitButton.onClick = [this] { view.findSelectedHit(); };

    for (auto* c : std::initializer_list<juce::Component*>{&span500Button, &span1000Button, &span2000Button,
                                                           &freezeButton, &copyReportButton, &nextHitButton,
                                                           &findHitButton, &previousHitArrow, &nextHitArrow})
    {
        c->setWantsKeyboardFocus(true);
        face.addChildComponent(c);
    }
    face.addChildComponent(overview);
    // The view needs the strip before any view change can refresh it.
    view.setOverview(overview);
    view.updateButtons();
}

// Sets visibility alone; whether a shown button is enabled is decided in the view's
// updateButtons().
void KickScopePanel::showFor(const ControlVisibility& v)
{
    for (auto* c : std::initializer_list<juce::Component*>{&span500Button, &span1000Button, &span2000Button,
                                                           &freezeButton})
        c->setVisible(v.kickControls);
    for (auto* c : std::initializer_list<juce::Component*>{&overview, &previousHitArrow, &nextHitArrow,
                                                           &copyReportButton})
        c->setVisible(v.frozenScopeControls);
    nextHitButton.setVisible(v.nextHitCapture);
    findHitButton.setVisible(v.findHit);
}

} // namespace quill
