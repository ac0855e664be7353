#pragma once

#include "editor/controls/BuildInfoBadge.h"
#include "editor/controls/ChoiceBox.h"
#include "editor/controls/ComparisonButtons.h"
#include "editor/controls/FactoryPresetBox.h"
#include "editor/controls/ModeButton.h"
#include "editor/editing/EditAttachment.h"
#include "editor/editing/EditSession.h"
#include "editor/editing/HistoryParameters.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace quill
{

// The header: the factory preset menu, the build badge under the logo, the A/B slots with their copy
// button, the editor size and the Sync/Kick mode pair. It builds, titles, places and orders its controls
// (the first seven places of the Tab order) and wires them: a preset loads as one undo step, the slots
// switch and copy through the edit session, the size goes to the editor window, and the mode buttons set
// the mode without an undo step.
class HeaderPanel
{
public:
    // What the header asks of the editor window: the About panel, and a size from the size menu.
    struct Window
    {
        std::function<void()> showBuildInformation;
        std::function<void(int zoomPresetId)> applyZoomPreset;
    };

    HeaderPanel(Window window, juce::AudioProcessorValueTreeState& state, EditSession& session,
                HistoryParameters& parameters);

    // Adds the controls to the face and wires them (the edit session must exist by then).
    void addTo(juce::Component& face);
    // Binds the mode buttons to the mode; the face follows every change of it.
    void bindMode(std::function<void(bool kick)> onModeChanged);
    void sendInitialUpdate() { modeAttachment->sendInitialUpdate(); }
    // Shows which mode is on, without notification.
    void showMode(bool kick);
    void place();

    // The live match of the parameters against the presets, which the edit session keeps up to date.
    FactoryPresetBox& getPresets() noexcept { return presets; }

    juce::ComboBox& getPresetBox() noexcept { return presetBox; }
    BuildInfoBadge& getAboutBadge() noexcept { return aboutBadge; }
    ComparisonButton& getSlotButton(bool slotB) noexcept { return slotB ? slotBButton : slotAButton; }
    ComparisonCopyButton& getCopySlotButton() noexcept { return copySlotButton; }
    ZoomSelector& getZoomSelector() noexcept { return zoomSelector; }
    ModeButton& getModeButton(bool kick) noexcept { return kick ? kickModeButton : syncModeButton; }

private:
    Window window;
    EditSession& session;
    HistoryParameters& parameters;

    juce::ComboBox presetBox;
    BuildInfoBadge aboutBadge;
    ModeButton syncModeButton{ModeButton::Kind::sync}, kickModeButton{ModeButton::Kind::kick};
    ComparisonButton slotAButton{"A"}, slotBButton{"B"};
    ComparisonCopyButton copySlotButton;
    ZoomSelector zoomSelector;
    FactoryPresetBox presets;
    std::unique_ptr<EditAttachment> modeAttachment;

    JUCE_DECLARE_NON_COPYABLE(HeaderPanel)
};

} // namespace quill
