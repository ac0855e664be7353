/*
 * Lets the user choose how ducking answers the key and edit the curve used for it. The visible
 * Follow and Curve buttons do not write the parameter: they select an item in a hidden combo box,
 * whose attachment does. In the other direction, showBehavior sets the buttons silently. The
 * controls join the face hidden, and showFor decides which of them appear. The dials and the
 * target editor hold gestures that can stay open, so finishGestures closes them.
 */
#include "editor/panels/KickCurvePanel.h"

#include "editor/controls/FocusOrder.h"
#include "editor/face/ControlHelp.h"
#include "editor/face/FaceLayout.h"
#include "processor/ParameterLayout.h"

namespace quill
{
namespace hp = historyPosition;

// The dials and the target editor are built from the members session and parameters, so those
// references must stay declared before them. The last dial argument is false for Hold and true for
// Return.
KickCurvePanel::KickCurvePanel(EditRecorder& editSession, const HistoryParameters& historyParameters,
                               HostMenu& menu)
    : session(editSession), parameters(historyParameters), hostMenu(menu),
      holdDial(parameters, session, false), returnDial(parameters, session, true),
      targetEditor(parameters, session)
{
}

void KickCurvePanel::addTo(juce::Component& face)
{
    followButton.setTitle("Kick Follow behavior");
    followButton.setTooltip("Follow holds ducking while the key is loud. Return starts when it closes.");
    curveButton.setTitle("Kick Curve behavior");
    curveButton.setTooltip("Curve plays the target envelope for each accepted key hit.");
    // The notification is what carries the choice on to the attachment; without it the box would
    // change and the parameter would not. Clicking the behaviour already selected leaves the id as
    // it is, so nothing is sent.
    followButton.onClick = [this] { behaviorBox.setSelectedId(1, juce::sendNotificationSync); };
    curveButton.onClick = [this] { behaviorBox.setSelectedId(2, juce::sendNotificationSync); };

    // Ids count from 1, so Follow is 1 and Curve is 2, the numbers the two buttons select.
    // Reordering the items means changing the buttons too.
    behaviorBox.addItemList({"Kick: Follow", "Kick: Curve"}, 1);
    behaviorBox.setTitle("Kick behavior");
    behaviorBox.setDescription(help::kickBehaviorDescription);
    behaviorBox.setTooltip(help::kickBehavior);
    durationBox.addItemList(choiceTexts(presetPlace::division), 1);
    durationBox.setTitle("Kick Curve duration");
    durationBox.setTooltip(help::kickCurveDuration);
    // The Kick Curve duration and the Kick behaviour are bound without an undo step.
    durationAttachment = std::make_unique<EditAttachment>(session, durationBox, parameters.at(hp::division),
                                                          EditAttachment::Steps::none);
    behaviorAttachment = std::make_unique<EditAttachment>(
        session, behaviorBox, parameters.at(hp::kickBehavior), EditAttachment::Steps::none);

    // The dials stand in for the Sync curve's handles and take their places; Tab walks into their sliders.
    const std::pair<EnvelopeTimingDial*, int> dials[] = {{&holdDial, hp::syncHold},
                                                         {&returnDial, hp::syncReturn}};
    for (auto [dial, position] : dials)
    {
        const int place = dial == &holdDial ? focus::holdHandle : focus::returnHandle;
        // The dial declines focus so that Tab stops once, on its slider. Explicit order is
        // compared among siblings: the dial's place ranks it on the face, the slider's ranks it
        // inside the dial.
        dial->setWantsKeyboardFocus(false);
        dial->setExplicitFocusOrder(place);
        auto& slider = dial->getSlider();
        slider.setExplicitFocusOrder(place);
        // A right-click opens the host's menu for the dial's parameter.
        slider.onHostMenu = [this, &slider, parameter = parameters.at(position).parameter](
                                juce::Point<int> at) { hostMenu.show(parameter, slider, at); };
    }

    // The behaviour box is left out because it is never shown.
    for (auto* c :
         std::initializer_list<juce::Component*>{&followButton, &curveButton, &durationBox, &targetEditor})
        c->setWantsKeyboardFocus(true);
    for (auto* c : std::initializer_list<juce::Component*>{
             &followButton, &curveButton, &behaviorBox, &durationBox, &targetEditor, &holdDial, &returnDial})
        face.addChildComponent(c);
}

void KickCurvePanel::showFor(const ControlVisibility& v)
{
    // Hidden in all modes, yet it must remain, since it holds the selection the two buttons make.
    behaviorBox.setVisible(false);
    followButton.setVisible(v.kickControls);
    curveButton.setVisible(v.kickControls);
    durationBox.setVisible(v.kickCurveDuration);
    holdDial.setVisible(v.timingDials);
    returnDial.setVisible(v.timingDials);
    targetEditor.setVisible(v.kickTargetEditor);
}

void KickCurvePanel::showBehavior(bool kickCurve)
{
    // The buttons are in no radio group here, so both states are set explicitly. Sending no
    // notification keeps this from selecting in the box again.
    followButton.setToggleState(!kickCurve, juce::dontSendNotification);
    curveButton.setToggleState(kickCurve, juce::dontSendNotification);
}

void KickCurvePanel::place()
{
    const std::pair<juce::Component*, juce::Rectangle<int>> places[] = {
        {&holdDial, face::holdDial},
        {&returnDial, face::returnDial},
        {&followButton, face::followButton},
        {&curveButton, face::curveButton},
        {&behaviorBox, face::kickBehaviorBox},
        {&durationBox, face::division}, // the Sync division's place, in the other mode
        {&targetEditor, face::lowerEditor}};
    for (const auto& [component, bounds] : places)
        component->setBounds(bounds);
}

void KickCurvePanel::finishGestures()
{
    // The duration and behaviour attachments are absent because they record no undo steps.
    holdDial.finishGesture();
    returnDial.finishGesture();
    targetEditor.finishGesture();
}

} // namespace quill
