#pragma once

#include "ProcessorFixture.h"
#include "editor/controls/ComparisonButtons.h"
#include "editor/controls/FactoryPresetBox.h"
#include "editor/controls/HostMenu.h"
#include "editor/editing/EditSession.h"
#include "editor/editing/HistoryParameters.h"
#include "editor/face/ControlVisibility.h"
#include "editor/panels/KnobRow.h"

#include <functional>

namespace quill::testsupport
{

// One panel without the face around it: the processor, its parameters, the edit session the panel records
// into (with the buttons the session keeps up to date), the host menu, and a plain parent for the panel's
// controls. What the face does around a panel, the fixture does by hand: it shows the panel for a state,
// and ends the panel's gestures when the session asks for it (before an undo, a slot switch or a preset).
struct PanelFixture : ProcessorFixture, EditSession::Host
{
    // The window the host menu asks for the host's context; nothing of the face.
    struct BareEditor : juce::AudioProcessorEditor
    {
        explicit BareEditor(juce::AudioProcessor& p) : juce::AudioProcessorEditor(p) {}
    };

    size_t steps() const { return session.getHistory().undoSteps().size(); }

    // EditSession::Host
    void finishGestures() override
    {
        if (onFinishGestures)
            onFinishGestures();
    }
    void updatePatternControls() override {}
    void refreshTimingLabels() override {}
    void applyRestoredEditorSettings() override {}
    void repaintEditor() override {}

    std::function<void()> onFinishGestures;

    HistoryParameters parameters{processor.parameters};
    juce::ComboBox presetBox;
    FactoryPresetBox presets{presetBox, processor.parameters};
    HistoryButton undoButton{HistoryButton::Kind::undo}, redoButton{HistoryButton::Kind::redo};
    ComparisonButton slotAButton{"A"}, slotBButton{"B"};
    ComparisonCopyButton copySlotButton;
    ReferenceButton referenceButton{"B curve"};
    EditSession session{
        processor,
        parameters,
        presets,
        *this,
        {undoButton, redoButton, {slotAButton, slotBButton, copySlotButton, referenceButton}}};
    BareEditor window{processor};
    HostMenu hostMenu{window};
    juce::Component face;
};

// The knob row on its own, bound to its parameters, in its places.
struct KnobRowFixture : PanelFixture
{
    void SetUp() override
    {
        knobs.addTo(face);
        knobs.bind();
        knobs.place();
        onFinishGestures = [this] { knobs.finishGestures(); };
    }

    KnobRow knobs{session, parameters, hostMenu};
};

} // namespace quill::testsupport
