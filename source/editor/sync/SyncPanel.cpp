/*
 * Wires the Sync controls to the edit session and keeps them showing the parameters. `addTo` has
 * to run first: it fills the boxes, connects the handlers and puts the controls on the face, still
 * hidden, for `showFor` and `place` to reveal and position. Clicks go out as edits through the
 * session or as callbacks to the owner, and the show methods bring values back without notifying,
 * so showing a value does not count as a user's choice. The shape buttons draw on
 * `state.customSync` and `readyShape` together, while the snap is kept both here and in the curve
 * editing.
 */
#include "editor/sync/SyncPanel.h"

#include "editor/controls/FocusOrder.h"
#include "editor/editing/EditGesture.h"
#include "editor/face/ControlHelp.h"
#include "editor/face/FaceLayout.h"
#include "metering/WaveformMode.h"
#include "processor/ParameterIds.h"
#include "processor/ParameterLayout.h"

namespace quill
{
namespace hp = historyPosition;

namespace
{
// Begins with a line break because it is appended to a box's own help text.
const juce::String menuHelp = "\nUse arrows to change the value, or press Enter or Space to open the menu.";
} // namespace

// Only keeps the references and builds the members; no control is on a face until `addTo`.
SyncPanel::SyncPanel(EditSession& editSession, HistoryParameters& historyParameters,
                     SyncCurveEditing& curveEditing, const ControlState& controlState,
                     PlinthProcessor& processor, const FaceStateSource& faceState, HostMenu& menu)
    : session(editSession), parameters(historyParameters), editing(curveEditing), state(controlState),
      hostMenu(menu), timing(*this, processor, historyParameters, editSession), view(faceState, curveEditing)
{
}

SyncPanel::~SyncPanel() = default;

void SyncPanel::addTo(juce::Component& faceComponent)
{
    // Kept for `repaintFace`. The face does not own the controls added to it below, which stay
    // members of this panel.
    face = &faceComponent;

    // IDs start at 1 because a JUCE combo box reserves 0 for "nothing selected", so an ID is
    // always the choice plus one.
    waveformBox.addItemList({"Waveform off", "Wave: Program In", "Wave: Kick Key", "Kick + Output",
                             "Wave: Output", "Input + Output", "Output + Key"},
                            1);
    waveformBox.setTitle("Sync Waveform");
    waveformBox.setTooltip(help::syncWaveform);
    waveformBox.onChange = [this]
    {
        // "Kick + Output" has ID 4 and gives choice 3; no selection gives -1 and is dropped. The
        // handler only reports the choice, and `waveform` changes in `showWaveform`.
        const int choice = waveformBox.getSelectedId() - 1;
        if (choice >= 0 && choice < numWaveformModes && onWaveformChosen)
            onWaveformChosen(choice);
    };

    divisionBox.addItemList(choiceTexts(presetPlace::division), 1);
    divisionBox.setTitle("Sync Division");
    divisionBox.setDescription("Length of one ducking cycle on the host grid.");
    divisionBox.setTooltip(help::syncDivision + menuHelp);
    divisionBox.onChange = [this]
    {
        if (onDivisionChanged)
            onDivisionChanged();
    };
    // Division is bound without an undo step.
    divisionAttachment = std::make_unique<EditAttachment>(session, divisionBox, parameters.at(hp::division),
                                                          EditAttachment::Steps::none);

    // Here the ID is the step count itself. Off takes 1, as 0 is not a valid item ID and 1 is not
    // among the step counts.
    snapBox.addItem("Snap off", 1);
    for (int steps : {4, 8, 16})
        snapBox.addItem("Snap 1/" + juce::String(steps), steps);
    // The handler is not connected yet and no notification is sent, so this first selection
    // reaches nobody.
    snapBox.setSelectedId(1, juce::dontSendNotification);
    snapBox.setTitle("Sync Snap");
    snapBox.setDescription("Timing grid for moving the Sync curve and its handles.");
    snapBox.setTooltip(help::syncSnap + menuHelp);
    snapBox.onChange = [this]
    {
        const int id = snapBox.getSelectedId();
        // Both "nothing selected" (0) and "Snap off" (1) become 0; 4, 8 and 16 pass through as
        // they are.
        snap = id < 2 ? 0 : id;
        // The curve editing gets the new grid before the callback and the repaint, so both already
        // meet it.
        editing.setSnap(snap);
        if (onSnapChosen)
            onSnapChosen();
        repaintFace();
    };

    const std::pair<ShapeButton*, const char*> shapes[] = {
        {&tightButton, "Shortest hold and fastest return"},
        {&smoothButton, "Moderate hold and gradual return"},
        {&longButton, "Longest hold and slowest return"}};
    for (const auto& [button, tip] : shapes)
    {
        button->setTitle(button->getButtonText() + " sync shape");
        button->setTooltip(tip);
    }
    customButton.setTitle("Custom sync shape");
    customButton.setTooltip(help::customShape);
    // One radio group over all four buttons, so turning one on turns its siblings off. Only the
    // first three share a handler, with the index captured by value; the custom button gets its
    // own below.
    for (int i = 0; i < 4; ++i)
    {
        auto& b = getShapeButton(i);
        b.setRadioGroupId(2);
        if (i < 3)
            b.onClick = [this, i] { chooseReadyShape(i); };
    }
    customButton.onClick = [this] { chooseCustomShape(); };

    addNodeButton.setTitle("Add or remove a Sync recovery node");
    addNodeButton.onClick = [this] { toggleRecoveryNode(); };
    invertButton.onClick = [this] { setInvert(invertButton.getToggleState()); };
    // The curve's own request takes the same path as the button, so both obey the same guard.
    editing.onToggleNode = [this] { toggleRecoveryNode(); };

    const std::pair<juce::Component*, int> places[] = {
        {&addNodeButton, focus::addNode},     {&waveformBox, focus::syncWaveform},
        {&divisionBox, focus::syncDivision},  {&snapBox, focus::syncSnap},
        {&tightButton, focus::firstShape},    {&smoothButton, focus::firstShape + 1},
        {&longButton, focus::firstShape + 2}, {&customButton, focus::customShape}};
    for (const auto& [c, place] : places)
        c->setExplicitFocusOrder(place);
    // `addChildComponent` leaves a component invisible, so nothing appears before `showFor` has
    // decided what the mode needs.
    for (auto* c : std::initializer_list<juce::Component*>{&divisionBox, &snapBox, &waveformBox, &tightButton,
                                                           &smoothButton, &longButton, &customButton,
                                                           &addNodeButton, &invertButton})
    {
        c->setWantsKeyboardFocus(true);
        face->addChildComponent(c);
    }

    timing.addTo(*face);
    // The curve's handles and node lie over the view; the Kick Curve's dials share the handles' places.
    editing.getHandle(false).setExplicitFocusOrder(focus::holdHandle);
    editing.getHandle(true).setExplicitFocusOrder(focus::returnHandle);
    editing.getNode().setExplicitFocusOrder(focus::recoveryNode);
    editing.isTimingEntryOpen = [this] { return timing.isOpen(); };
    // A right-click on a timing label opens the host's menu for its parameter.
    const std::pair<TimingLabel*, int> labels[] = {{&timing.getLabel(false), hp::syncHold},
                                                   {&timing.getLabel(true), hp::syncReturn}};
    // The label pointer is copied into the capture and the parameter is looked up once, here,
    // because the loop's variables are gone by the time of a click.
    for (auto [label, position] : labels)
        label->onHostMenu = [this, label = label, parameter = parameters.at(position).parameter](
                                juce::Point<int> at) { hostMenu.show(parameter, *label, at); };
}

void SyncPanel::showFor(const ControlVisibility& v)
{
    divisionBox.setVisible(v.syncDivision);
    snapBox.setVisible(v.syncSnap);
    waveformBox.setVisible(v.syncWaveform);
    for (int i = 0; i < 4; ++i)
        getShapeButton(i).setVisible(v.shapeButtons);
    addNodeButton.setVisible(v.curveEditing);
    invertButton.setVisible(v.curveEditing);
    timing.getLabel(false).setVisible(v.timingLabels);
    timing.getLabel(true).setVisible(v.timingLabels);
}

void SyncPanel::place()
{
    const std::pair<juce::Component*, juce::Rectangle<int>> places[] = {
        {&divisionBox, face::division},        {&snapBox, face::syncSnap},
        {&waveformBox, face::syncWaveform},    {&tightButton, face::shapeButton(0)},
        {&smoothButton, face::shapeButton(1)}, {&longButton, face::shapeButton(2)},
        {&customButton, face::shapeButton(3)}, {&addNodeButton, face::addNode},
        {&invertButton, face::invert}};
    for (const auto& [component, bounds] : places)
        component->setBounds(bounds);
    // In Kick Curve mode the timings stand beside the dials, otherwise in the display's tool row.
    const bool kickCurveMode = state.kickMode && state.kickCurve;
    // `false` picks the hold label and `true` the return label, as with the curve's handles. The
    // places depend on the mode, so `place` has to run again when `kickMode` or `kickCurve`
    // changes.
    timing.getLabel(false).setBounds(kickCurveMode ? face::holdTimingBesideDial : face::holdTiming);
    timing.getLabel(true).setBounds(kickCurveMode ? face::returnTimingBesideDial : face::returnTiming);
}

// Index 0 to 2 are the ready shapes, in the order of the `hp::shape` values; 3 and anything else
// give the custom button.
ShapeButton& SyncPanel::getShapeButton(int index) noexcept
{
    switch (index)
    {
    case 0:
        return tightButton;
    case 1:
        return smoothButton;
    case 2:
        return longButton;
    default:
        return customButton;
    }
}

void SyncPanel::repaintFace()
{
    // Does nothing until `addTo` has supplied a face.
    if (face != nullptr)
        face->repaint();
}

//==============================================================================
// The buttons' edits

void SyncPanel::chooseReadyShape(int shapeIndex)
{
    // A drag still under way is ended first, so that its edit does not overlap the gesture opened
    // next.
    editing.finishDrags();
    EditGesture choice{session};
    // Both values go into one gesture: a click on Smooth sets the shape to 1 and `customShape` to
    // 0, so choosing a ready shape also leaves the custom curve.
    choice.set(hp::shape, (float)shapeIndex, false);
    choice.set(hp::customShape, 0.0f, false);
    choice.commit();
    // A click on the shape already shown changes nothing, but the toggle must hold.
    showShape();
    repaintFace();
}

void SyncPanel::chooseCustomShape()
{
    // `hp::shape` is left alone, so the last ready shape stays stored while the custom curve is in
    // use.
    session.commitSingleEdit(hp::customShape, 1.0f);
    showShape();
    repaintFace();
}

void SyncPanel::toggleRecoveryNode()
{
    // The node belongs to the custom Sync curve; in Kick mode or with a ready shape the request is
    // ignored.
    if (state.kickMode || !state.customSync)
        return;
    editing.finishDrags();
    // The new value comes from the parameter, read after the drags have ended, and not from the
    // button's text.
    session.commitSingleEdit(hp::syncNodeEnabled,
                             parameters.value(hp::syncNodeEnabled) >= 0.5f ? 0.0f : 1.0f);
}

void SyncPanel::setInvert(bool inverted)
{
    editing.finishDrags();
    // Outside the custom Sync curve nothing is committed. With the parameter at 0, a click in Kick
    // mode asks for `true`, and the line below puts the button back to off.
    if (!state.kickMode && state.customSync)
        session.commitSingleEdit(hp::syncInvert, inverted ? 1.0f : 0.0f);
    // The button shows the parameter, whatever happened.
    invertButton.setToggleState(parameters.value(hp::syncInvert) >= 0.5f, juce::dontSendNotification);
}

//==============================================================================
// What the controls show

void SyncPanel::setReadyShape(int shape)
{
    // Clamped to the three ready shapes, so -1 becomes 0 and 5 becomes 2.
    readyShape = juce::jlimit(0, 2, shape);
    showShape();
}

void SyncPanel::showShape()
{
    // `customSync` overrides `readyShape`: while it is set the three ready buttons are off, and
    // clearing it lights the remembered one again.
    for (int i = 0; i < 3; ++i)
        getShapeButton(i).setToggleState(!state.customSync && readyShape == i, juce::dontSendNotification);
    customButton.setToggleState(state.customSync, juce::dontSendNotification);
}

void SyncPanel::showCurve()
{
    const bool nodeOn = parameters.value(hp::syncNodeEnabled) >= 0.5f;
    if (nodeOn)
    {
        addNodeButton.setButtonText("Remove");
        addNodeButton.setTooltip("Remove the node and keep the Hold and end points.");
    }
    else
    {
        addNodeButton.setButtonText("Add node");
        addNodeButton.setTooltip(
            "Add a point to the ramp. Drag it sideways for timing or up and down for cut.");
    }
    const bool inverted = parameters.value(hp::syncInvert) >= 0.5f;
    invertButton.setToggleState(inverted, juce::dontSendNotification);
    // The custom button draws its small curve from the same parameters, in real units. The node's
    // position and depth are passed even when it is off; `nodeOn` tells which case applies.
    customButton.setCurve(makeCustomCurve(
        parameters.realValue(hp::syncHold), parameters.realValue(hp::syncReturn), nodeOn,
        parameters.realValue(hp::syncNodePosition), parameters.realValue(hp::syncNodeDepth), inverted));
}

void SyncPanel::jumpShapeAnimations()
{
    for (int i = 0; i < 4; ++i)
        getShapeButton(i).jumpToggleAnimation();
}

void SyncPanel::showSnap(int steps)
{
    // Values the box does not offer count as off: 12 becomes 0 and selects ID 1.
    snap = steps == 4 || steps == 8 || steps == 16 ? steps : 0;
    // Set directly because the selection below sends no notification, so the box's handler will
    // not pass it on.
    editing.setSnap(snap);
    snapBox.setSelectedId(snap == 0 ? 1 : snap, juce::dontSendNotification);
}

bool SyncPanel::showWaveform(int choice)
{
    // The box is set even for an unchanged choice, which brings it back in line if it shows
    // something else. The result tells the caller whether `waveform` really changed.
    waveformBox.setSelectedId(choice + 1, juce::dontSendNotification);
    if (choice == waveform)
        return false;
    waveform = choice;
    return true;
}

} // namespace quill
