/*
 * Turns clicks and menu choices in the header into calls on the edit session or the editor window,
 * and shows the current mode on its two buttons. Setup has an order: addTo wires the controls,
 * then bindMode creates the attachment that carries the mode in both directions. sendInitialUpdate
 * uses that attachment without a check, so it must come after bindMode. Mode changes leave through
 * the callback given to bindMode, and showMode is the silent way back to the buttons.
 */
#include "editor/panels/HeaderPanel.h"

#include "editor/controls/FocusOrder.h"
#include "editor/face/ControlHelp.h"
#include "editor/face/FaceLayout.h"

namespace quill
{
namespace hp = historyPosition;

// The preset helper is handed presetBox, which is declared before it in the class, so the box is
// built first and destroyed last.
HeaderPanel::HeaderPanel(Window editorWindow, juce::AudioProcessorValueTreeState& state,
                         EditSession& editSession, HistoryParameters& historyParameters)
    : window(std::move(editorWindow)), session(editSession), parameters(historyParameters),
      presets(presetBox, state)
{
}

void HeaderPanel::addTo(juce::Component& face)
{
    aboutBadge.onClick = [this] { window.showBuildInformation(); };
    face.addAndMakeVisible(aboutBadge);

    presets.configure();
    presetBox.onChange = [this]
    {
        // A combo box reports 0 when nothing is selected, so item ids start at 1 while the session
        // counts presets from 0: id 1 loads preset 0.
        if (const auto id = presetBox.getSelectedId(); id > 0)
            session.loadFactoryPreset(id - 1);
    };
    face.addAndMakeVisible(presetBox);

    // Radio groups work among children of the same parent. The mode pair and the slot pair share
    // the face, so they need different ids (1 here, 4 for the slots) or choosing a slot would
    // switch off a mode button.
    syncModeButton.setRadioGroupId(1);
    kickModeButton.setRadioGroupId(1);
    syncModeButton.setTitle("Sync mode");
    syncModeButton.setTooltip("Repeat the ducking curve on the host beat grid.");
    const juce::String kickHelp = help::kickMode;
    kickModeButton.setTitle("Kick mode");
    kickModeButton.setTooltip(kickHelp);
    kickModeButton.setDescription(kickHelp);

    for (auto* slot : {&slotAButton, &slotBButton})
    {
        const bool isB = slot == &slotBButton;
        slot->setRadioGroupId(4);
        slot->setTitle("Compare settings " + slot->getButtonText());
        // The summary is asked for whenever the provider runs, so it follows later edits to the
        // slots. isB is captured by value because the loop variable is gone by then.
        slot->tooltipProvider = [this, isB] { return session.getSlots().summary(isB); };
        slot->onClick = [this, isB] { session.switchSlot(isB); };
    }
    copySlotButton.onClick = [this] { session.copyActiveSlot(); };

    zoomSelector.setTitle("Editor size");
    zoomSelector.setDescription("Editor zoom presets and custom window size.");
    zoomSelector.setTooltip(help::editorSize);
    zoomSelector.onChange = [this]
    {
        // Id 0 means that no item is selected, so there is no size to apply.
        if (const auto id = zoomSelector.getSelectedId(); id != 0)
            window.applyZoomPreset(id);
    };

    // These numbers set the Tab order independently of the order in which the controls join the
    // face.
    const std::pair<juce::Component*, int> places[] = {
        {&presetBox, focus::presetBox},     {&slotAButton, focus::slotA}, {&slotBButton, focus::slotB},
        {&copySlotButton, focus::copySlot}, {&zoomSelector, focus::zoom}, {&syncModeButton, focus::syncMode},
        {&kickModeButton, focus::kickMode}};
    for (const auto& [c, place] : places)
        c->setExplicitFocusOrder(place);
    for (auto* c : std::initializer_list<juce::Component*>{&syncModeButton, &kickModeButton, &slotAButton,
                                                           &slotBButton, &copySlotButton, &zoomSelector})
    {
        c->setWantsKeyboardFocus(true);
        face.addAndMakeVisible(c);
    }
}

void HeaderPanel::bindMode(std::function<void(bool)> onModeChanged)
{
    // The mode buttons are bound without an undo step.
    modeAttachment =
        std::make_unique<EditAttachment>(session, parameters.at(hp::mode), EditAttachment::Steps::none,
                                         [onModeChanged](float v) { onModeChanged(v >= 0.5f); });
    // A click only writes the parameter, 0 for Sync and 1 for Kick; the callback above reads it
    // back with 0.5 as the dividing line. The attachment is assigned before these handlers, which
    // use it unchecked.
    syncModeButton.onClick = [this] { modeAttachment->setValue(0.0f); };
    kickModeButton.onClick = [this] { modeAttachment->setValue(1.0f); };
}

void HeaderPanel::showMode(bool kick)
{
    // Without notification, so showing a mode cannot run the click handlers and write the
    // parameter again.
    syncModeButton.setToggleState(!kick, juce::dontSendNotification);
    kickModeButton.setToggleState(kick, juce::dontSendNotification);
}

void HeaderPanel::place()
{
    const std::pair<juce::Component*, juce::Rectangle<int>> places[] = {
        {&presetBox, face::presetBox}, {&aboutBadge, face::aboutBadge},   {&slotAButton, face::slotA},
        {&slotBButton, face::slotB},   {&copySlotButton, face::copySlot}, {&zoomSelector, face::zoom}};
    for (const auto& [component, bounds] : places)
        component->setBounds(bounds);

    // The mode pair splits its rectangle: Sync first, then Kick after a small gap.
    const auto modeArea = display::modePair;
    // If the area is narrower than the Sync width, Sync takes all of it and Kick is left with zero
    // width. With an area of 100, a Sync width of 60 and a gap of 4, Kick would start at 64 and be
    // 36 wide.
    const int syncWidth = juce::jmin(modeArea.getWidth(), face::syncModeWidth);
    syncModeButton.setBounds(modeArea.withWidth(syncWidth));
    kickModeButton.setBounds(modeArea.withTrimmedLeft(syncWidth + face::modeGap));
}

} // namespace quill
