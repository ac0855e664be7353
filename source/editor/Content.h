#pragma once

#include "editor/InputRouting.h"
#include "editor/PlinthEditor.h"
#include "editor/controls/HostMenu.h"
#include "editor/display/FaceBackground.h"
#include "editor/display/FrameClock.h"
#include "editor/display/LiveReductionReadout.h"
#include "editor/display/MeterStripView.h"
#include "editor/display/ModeCrossFade.h"
#include "editor/display/PanelLabels.h"
#include "editor/editing/CurveTimingEntry.h"
#include "editor/editing/EditSession.h"
#include "editor/editing/HistoryParameters.h"
#include "editor/face/ControlVisibility.h"
#include "editor/panels/HeaderPanel.h"
#include "editor/panels/HistoryPanel.h"
#include "editor/panels/KickCurvePanel.h"
#include "editor/panels/KnobRow.h"
#include "editor/panels/PatternPanel.h"
#include "editor/scope/KickScopePanel.h"
#include "editor/sync/SyncCurveEditing.h"
#include "editor/sync/SyncEnvelopePainter.h"
#include "editor/sync/SyncPanel.h"
#include "processor/PlinthProcessor.h"
#include "processor/ProcessorState.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace quill
{

// The whole interface on the fixed 1120 x 776 canvas; the editor scales it into the window. Content composes
// the panels, each of which builds, titles, places, orders and wires its own controls: the header, the Sync
// display and the Kick scope with their controls, the knob row, the Kick Curve, the pattern and the history
// buttons. Content is where they meet: it binds the curve's parameters, shows what the mode calls for,
// keeps the editor settings, hands every edit to the edit session and runs the refresh.
class Content : public juce::Component,
                private display::FrameClock::Client,
                private EditSession::Host,
                private FaceStateSource,
                private KickScopeView::Host
{
public:
    Content(PlinthProcessor& processor, PlinthEditor& editor);
    ~Content() override;

    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override { modeFade.paintOver(g, getLocalBounds()); }
    void resized() override;
    // The pointer and keys that reach the face itself are routed by `input`.
    bool keyPressed(const juce::KeyPress& key) override { return input.keyPressed(key); }
    void mouseMove(const juce::MouseEvent& e) override { input.mouseMove(e); }
    void mouseEnter(const juce::MouseEvent&) override { input.mouseEnter(); }
    void mouseExit(const juce::MouseEvent& e) override { input.mouseExit(e); }
    void mouseDown(const juce::MouseEvent& e) override { input.mouseDown(e); }
    void mouseDrag(const juce::MouseEvent& e) override { input.mouseDrag(e); }
    void mouseUp(const juce::MouseEvent& e) override { input.mouseUp(e); }
    void mouseDoubleClick(const juce::MouseEvent& e) override { input.mouseDoubleClick(e); }
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override
    {
        input.mouseWheelMove(e, wheel);
    }

    // One refresh step (normally from the frame clock): editing state, a restored state, deadlines, the
    // controls' animations, the meters and the status, and the repaints of what changed.
    void tick(double nowMs) override;
    // The playhead's own update (normally once per display refresh).
    void updatePlayhead(double nowMs) override;

    // Ends every edit in progress; each commits its own step.
    void finishGestures() override;
    // The Kick scope, its overview strip and its buttons.
    KickScopePanel& getScopePanel() noexcept { return scopePanel; }

    // The edit history with undo and redo, the A/B slots, the factory presets and the reference curve.
    EditSession& getSession() noexcept { return session; }
    // The meters, the live reduction and its readout, and the Kick status.
    MeterStripView& getMeterView() noexcept { return meterView; }
    const display::ModeCrossFade& getModeCrossFade() const noexcept { return modeFade; }

    // The presets, A/B slots, editor size and modes.
    HeaderPanel& getHeader() noexcept { return header; }
    // The Sync display, its shape buttons, Add node, Invert, timing labels and the Division, Snap and
    // Waveform menus.
    SyncPanel& getSyncPanel() noexcept { return syncPanel; }
    // Undo, Redo and the reference curve button.
    HistoryPanel& getHistoryPanel() noexcept { return historyPanel; }
    // Depth, Threshold, Return and the Sync Offset slider.
    KnobRow& getKnobRow() noexcept { return knobRow; }
    // Follow and Curve, the Kick Curve's duration, its timing dials and the Kick target editor.
    KickCurvePanel& getKickCurvePanel() noexcept { return kickCurve; }
    // The Multi-point button, the pattern editor and its point dials.
    PatternPanel& getPatternPanel() noexcept { return pattern; }

private:
    // What the views show, built when they ask.
    FaceState faceState() const override;
    SyncCurveState syncCurveState() const override;

    // What the Kick scope asks of the face.
    void paintUnderneath(juce::Graphics& g, bool withReadout) override;
    void scopeStateChanged(bool frozen, bool selectedHitOutOfView) override;
    void scopeSpanChosen() override { storeEditorSettings(); }
    bool beginThresholdDrag() override;
    void endThresholdDrag() override;

    // What the edit session needs of the face.
    void updatePatternControls() override;
    void refreshTimingLabels() override { timing.refresh(); }
    void applyRestoredEditorSettings() override;
    void repaintEditor() override { repaint(); }

    // Construction, in the order the controls are built.
    void setUpSyncControls();
    void setUpScopeControls();
    void bindParameters();

    // Modes and visibility.
    void updateModeControls(bool kick);
    void updateCurveControls();
    void applyVisibility();
    void applyEditorSettings(const EditorSettings& settings);
    // The one writer of the stored editor settings (the window's width has its own, setEditorWidth): the
    // face's choices, and the pattern grid when the multi-point editor reports one; the rest keep their
    // stored values.
    void storeEditorSettings(std::optional<int> chosenPatternGrid = {});
    void setSyncWaveform(int choice);
    void updateCaptureSwitches();

    // Painting and refresh.
    display::PanelLabelState currentLabelState() const;
    sync::SyncEnvelopeInputs currentEnvelopeInputs() const;

    void resetModeDisplay();

    PlinthProcessor& plinth;
    PlinthEditor& editor;

    HostMenu& hostMenu{editor.getHostMenu()};
    HistoryParameters historyParameters{plinth.parameters};

    HeaderPanel header{
        {[this] { editor.showBuildInformation(); }, [this](int id) { editor.applyZoomPreset(id); }},
        plinth.parameters,
        session,
        historyParameters};
    HistoryPanel historyPanel{session};
    KnobRow knobRow{session, historyParameters, hostMenu};
    KickScopePanel scopePanel{
        *this, *this, plinth, historyParameters, knobRow.getThresholdKnob(), knobRow.getReturnKnob()};
    LiveReductionReadout liveReduction;

    juce::TooltipWindow tooltips{this, 700};

    // Parameters and bindings.
    EditSession session{plinth,
                        historyParameters,
                        header.getPresets(),
                        *this,
                        {historyPanel.getUndoButton(),
                         historyPanel.getRedoButton(),
                         {header.getSlotButton(false), header.getSlotButton(true), header.getCopySlotButton(),
                          historyPanel.getReferenceButton()}}};
    // The panels whose editors and dials drive their parameters themselves, each with a gesture of its own.
    KickCurvePanel kickCurve{session, historyParameters, hostMenu};
    PatternPanel pattern{session, historyParameters, hostMenu, controlState};
    SyncCurveEditing syncEditing{*this, session, historyParameters};
    SyncPanel syncPanel{session, historyParameters, syncEditing, controlState, plinth, *this, hostMenu};
    // The Sync panel's view and timing entries, which the refresh drives.
    SyncEnvelopeView& syncView{syncPanel.getView()};
    CurveTimingEntry& timing{syncPanel.getTiming()};
    InputRouting input{{*this, controlState, session, historyPanel.getUndoButton(),
                        historyPanel.getRedoButton(), syncEditing, scopePanel.getView().getInput(), timing,
                        knobRow.getDepthKnob(), knobRow.getThresholdKnob(), knobRow.getReturnKnob(),
                        knobRow.getOffsetSlider()}};
    std::unique_ptr<juce::ParameterAttachment> shapeAttachment, customShapeAttachment, patternAttachment,
        kickBehaviorAttachment;
    std::vector<std::unique_ptr<juce::ParameterAttachment>> curveAttachments;

    // Editor state.
    ControlState controlState;
    bool patternSeen = false;
    int kickWaveform = 0;
    bool constructed = false;

    // Display state: the curve, the playhead, the meters and the status they show.
    MeterStripView meterView{*this, liveReduction};
    float shownBpm = -1.0f;
    std::pair<int, int> shownSignature{4, 4};
    display::FaceBackground background;
    display::ModeCrossFade modeFade;
    ControlAnimations animations{*this};
    display::FrameClock frameClock{*this, *this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Content)
};

} // namespace quill
