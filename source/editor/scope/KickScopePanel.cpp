/*
 * Connects the Kick scope's controls to its view and lays them out on the face. addTo sets the
 * titles, help texts, click handlers and Tab order; from then on a button click goes to the view,
 * which changes its state and sets the button texts and enabled states in return. The waveform
 * choice takes another path, out through onWaveformChosen to whoever keeps it. Visibility and
 * bounds are applied separately from fixed tables, so neither showing nor placing a control
 * touches the scope's state.
 */
#include "editor/scope/KickScopePanel.h"

#include "editor/controls/FocusOrder.h"
#include "editor/face/ControlHelp.h"
#include "editor/face/FaceLayout.h"
#include "metering/WaveformMode.h"

namespace quill
{

// The view holds references to this object's own buttons, so the class must declare the buttons
// before the view, and the view before the overview, which is built from the view's input.
KickScopePanel::KickScopePanel(KickScopeView::Host& host, const FaceStateSource& face,
                               PlinthProcessor& processor, const HistoryParameters& parameters,
                               NumericSlider& threshold, NumericSlider& recovery)
    : view(host, face, processor, parameters,
           {spanButtons, freezeButton, copyReportButton, nextHitButton, findHitButton, previousHitArrow,
            nextHitArrow, threshold, recovery})
{
}

// The closing updateButtons asks the face for its current state, so the face must be able to
// answer before this is called.
void KickScopePanel::addTo(juce::Component& face)
{
    // Item ids start at 1 because a JUCE combo box uses 0 for no selection; the order of the texts
    // must match the waveform numbers 0 to 6.
    waveformBox.addItemList({"Wave off", "Wave: Input", "Wave: Key", "Wave: In+Key", "Wave: Output",
                             "Wave: In+Out", "Wave: Out+Key"},
                            1);
    waveformBox.setTitle("Kick waveform");
    waveformBox.setTooltip(help::kickWaveform);
    waveformBox.onChange = [this]
    {
        // Id 1 becomes waveform 0 and id 7 becomes 6. With nothing selected the id is 0, which
        // would give -1 and is clamped to 0, "Wave off".
        if (onWaveformChosen)
            onWaveformChosen(juce::jlimit(0, numWaveformModes - 1, waveformBox.getSelectedId() - 1));
    };
    waveformBox.setWantsKeyboardFocus(true);
    face.addChildComponent(waveformBox);

    for (int i = 0; i < 3; ++i)
    {
        auto& b = *spanButtons[(size_t)i];
        const auto title = "Show the last " + b.getButtonText() + " of Kick history.";
        b.setTitle(title);
        b.setTooltip(title);
        // JUCE clears the other buttons of a radio group under the same parent when one is
        // switched on, so the view only has to light the chosen span.
        b.setRadioGroupId(3);
        b.onClick = [this, i] { view.setSpan(i); };
    }
    // The new state comes from the model and not from the button's toggle, which merely mirrors
    // it.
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

    // The explicit places make the Tab order independent of the order in which the controls are
    // added below.
    const std::pair<juce::Component*, int> places[] = {
        {&span500Button, focus::firstSpan},      {&span1000Button, focus::firstSpan + 1},
        {&span2000Button, focus::firstSpan + 2}, {&freezeButton, focus::freeze},
        {&nextHitButton, focus::nextHitCapture}, {&copyReportButton, focus::copyReport},
        {&previousHitArrow, focus::previousHit}, {&nextHitArrow, focus::nextHit},
        {&findHitButton, focus::findHit},        {&overview, focus::scopeOverview}};
    for (const auto& [c, place] : places)
        c->setExplicitFocusOrder(place);
    for (auto* c : std::initializer_list<juce::Component*>{&span500Button, &span1000Button, &span2000Button,
                                                           &freezeButton, &copyReportButton, &nextHitButton,
                                                           &findHitButton, &previousHitArrow, &nextHitArrow})
    {
        c->setWantsKeyboardFocus(true);
        face.addChildComponent(c);
    }
    face.addChildComponent(overview);
    view.setOverview(overview);
    view.updateButtons();
}

// Sets visibility alone; whether a visible button is enabled is decided in the view's
// updateButtons.
void KickScopePanel::showFor(const ControlVisibility& v)
{
    waveformBox.setVisible(v.kickControls);
    for (auto* c : std::initializer_list<juce::Component*>{&span500Button, &span1000Button, &span2000Button,
                                                           &freezeButton})
        c->setVisible(v.kickControls);
    for (auto* c : std::initializer_list<juce::Component*>{&overview, &previousHitArrow, &nextHitArrow,
                                                           &copyReportButton})
        c->setVisible(v.frozenScopeControls);
    // These two have flags of their own: next-hit capture shares its bounds with Copy report, and
    // Find hit depends on the selected hit being out of view.
    nextHitButton.setVisible(v.nextHitCapture);
    findHitButton.setVisible(v.findHit);
}

void KickScopePanel::place()
{
    // The bounds are relative to the face, the parent of these controls. The spans sit one pitch
    // apart, the third at twice the pitch from the first.
    const std::pair<juce::Component*, juce::Rectangle<int>> places[] = {
        {&waveformBox, face::kickWaveform},
        {&span500Button, face::firstSpan},
        {&span1000Button, face::firstSpan.translated(face::spanPitch, 0)},
        {&span2000Button, face::firstSpan.translated(2 * face::spanPitch, 0)},
        {&freezeButton, face::freeze},
        {&copyReportButton, face::copyReport},
        {&nextHitButton, face::copyReport}, // the two take turns in one place
        {&findHitButton, face::findHit},
        {&previousHitArrow, face::previousHit},
        {&nextHitArrow, face::nextHit},
        {&overview, face::scopeOverview}};
    for (const auto& [component, bounds] : places)
        component->setBounds(bounds);
}

} // namespace quill
