/*
 * Runs the four sliders that set depth, threshold, return time and sync offset. Call addTo first
 * and bind second: bind installs value callbacks that repaint through the face pointer addTo
 * stores. Edits then pass through one attachment per slider into the session. The threshold can
 * also be dragged from outside the row, and those calls go to the same attachment as the knob, so
 * both routes share its undo handling.
 */
#include "editor/panels/KnobRow.h"

#include "editor/controls/FocusOrder.h"
#include "editor/face/ControlHelp.h"
#include "editor/face/FaceLayout.h"

namespace quill
{
namespace hp = historyPosition;

namespace
{
// Starts with a space because it is appended to a finished sentence.
const juce::String knobHelp =
    " Use arrows to adjust or Shift+arrows for larger steps. Hold Shift while scrolling "
    "for finer steps.";
} // namespace

KnobRow::KnobRow(EditSession& editSession, const HistoryParameters& historyParameters, HostMenu& menu)
    : session(editSession), parameters(historyParameters), hostMenu(menu)
{
}

void KnobRow::addTo(juce::Component& faceComponent)
{
    // Kept for the repaint in bind's value callbacks, so the face must outlive any value change of
    // these sliders.
    face = &faceComponent;
    const std::tuple<NumericSlider*, const char*, int> sliders[] = {
        {&depthKnob, "Depth", focus::depth},
        {&thresholdKnob, "Threshold", focus::threshold},
        {&returnKnob, "Return", focus::returnTime},
        {&offsetSlider, "Sync Offset", focus::syncOffset}};
    for (const auto& [slider, name, place] : sliders)
    {
        slider->setName(name);
        slider->setTitle(name);
        slider->setExplicitFocusOrder(place);
        slider->setWantsKeyboardFocus(true);
        slider->setSliderStyle(juce::Slider::LinearHorizontal);
        // The text box stays editable (false means not read-only) and is 81 by 30 pixels.
        slider->setTextBoxStyle(juce::Slider::TextBoxRight, false, 81, 30);
        slider->setScrollWheelEnabled(true);
        face->addChildComponent(slider);
    }
    // Threshold gets no text in this method; showBehavior supplies it, because its meaning depends
    // on the Kick behaviour.
    const juce::String depthText = "Maximum amount of gain reduction.";
    depthKnob.setDescription(depthText);
    depthKnob.setTooltip(depthText + " Press Home to reset to default." + knobHelp);
    const juce::String returnText = help::returnKnob;
    returnKnob.setDescription(returnText);
    returnKnob.setTooltip(returnText + " Press Home to reset to default." + knobHelp);
    const juce::String offsetText = help::offsetSlider;
    offsetSlider.setDescription(offsetText);
    offsetSlider.setTooltip(offsetText + knobHelp);

    // Comes after the shared setup above, so whatever these calls configure takes precedence over
    // it.
    for (auto* knob : {&depthKnob, &thresholdKnob, &returnKnob})
        knob->configureAsKnob();
    offsetSlider.configureAsOffset();
    // The loop added the sliders hidden. Depth is shown once here, and showFor never touches it,
    // so it stays visible in all modes.
    depthKnob.setVisible(true);
}

void KnobRow::bind()
{
    // The Return knob's parameter goes by the name recovery in the history positions. The
    // parameter is looked up now and stored in the callback, since a slider keeps the same one for
    // good.
    const std::pair<NumericSlider*, int> sliders[] = {{&depthKnob, hp::depth},
                                                      {&thresholdKnob, hp::threshold},
                                                      {&returnKnob, hp::recovery},
                                                      {&offsetSlider, hp::syncOffset}};
    // A right-click opens the host's menu for the slider's parameter.
    for (auto [slider, position] : sliders)
        slider->onHostMenu = [this, slider = slider, parameter = parameters.at(position).parameter](
                                 juce::Point<int> at) { hostMenu.show(parameter, *slider, at); };

    // The three knobs use the attachment's default step handling; only Offset asks for none.
    depthAttachment = std::make_unique<EditAttachment>(session, depthKnob, parameters.at(hp::depth));
    thresholdAttachment =
        std::make_unique<EditAttachment>(session, thresholdKnob, parameters.at(hp::threshold));
    recoveryAttachment = std::make_unique<EditAttachment>(session, returnKnob, parameters.at(hp::recovery));
    // The Offset slider is bound without an undo step.
    offsetAttachment = std::make_unique<EditAttachment>(session, offsetSlider, parameters.at(hp::syncOffset),
                                                        EditAttachment::Steps::none);

    depthKnob.setEntryFormat(1, "dB", false);
    thresholdKnob.setEntryFormat(1, "dBFS", false);
    returnKnob.setEntryFormat(0, "ms", false);
    offsetSlider.setEntryFormat(1, "%", true);
    for (auto* slider : {&depthKnob, &thresholdKnob, &returnKnob, &offsetSlider})
        slider->onValueChange = [this] { face->repaint(); };
}

void KnobRow::showFor(const ControlVisibility& v)
{
    thresholdKnob.setVisible(v.kickControls);
    returnKnob.setVisible(v.returnKnob);
    offsetSlider.setVisible(v.syncOffset);
}

void KnobRow::showBehavior(bool kickCurve)
{
    // The same text serves as tooltip and as accessible description, so the two cannot drift apart
    // when the behaviour changes.
    const juce::String thresholdText = kickCurve ? help::curveThreshold : help::followThreshold;
    thresholdKnob.setTooltip(thresholdText);
    thresholdKnob.setDescription(thresholdText);
}

void KnobRow::place()
{
    depthKnob.setBounds(face::depthKnob);
    thresholdKnob.setBounds(face::thresholdKnob);
    returnKnob.setBounds(face::returnKnob);
    offsetSlider.setBounds(face::offset);
}

void KnobRow::finishGestures()
{
    // The attachments are null until bind has run, so this may be called earlier and then does
    // nothing. Offset is left out because it records no step to commit.
    for (auto* a : {depthAttachment.get(), thresholdAttachment.get(), recoveryAttachment.get()})
        if (a != nullptr)
            a->finish();
}

bool KnobRow::beginThresholdDrag()
{
    // False tells the caller that no drag was started, which happens before bind.
    if (thresholdAttachment == nullptr)
        return false;
    thresholdAttachment->beginOutsideDrag();
    return true;
}

void KnobRow::endThresholdDrag()
{
    // Closes what beginThresholdDrag opened. The same null check makes it harmless when the
    // beginning was refused.
    if (thresholdAttachment != nullptr)
        thresholdAttachment->endOutsideDrag();
}

} // namespace quill
