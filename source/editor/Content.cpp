/*
 * Puts the panels of the face together, binds parameters to them, places them and runs the refresh
 * step. The constructor adds the panels, restores the editor settings, sends the initial parameter
 * values and starts the frame clock last. After that, changes arrive by two paths: parameter
 * callbacks update the controls and mark the history buttons dirty, while tick() polls for what
 * has changed and repaints the areas concerned. Both paths share the control state, which records
 * the mode and the switches last shown.
 */
#include "editor/Content.h"

#include "editor/face/DisplayGeometry.h"

namespace quill
{
namespace hp = historyPosition;

Content::Content(PlinthProcessor& processor, PlinthEditor& owner) : plinth(processor), editor(owner)
{
    // The views of the face lie behind every control.
    addChildComponent(syncView, 0);
    addChildComponent(scopePanel.getView(), 1);
    addAndMakeVisible(meterView, 2);
    syncView.onPlayheadShownChanged = [this] { repaint(747, 702, 315, 15); }; // the host line
    header.addTo(*this);
    kickCurve.addTo(*this);
    pattern.addTo(*this, [this] { updatePatternControls(); });
    pattern.getEditor().onGridChosen = [this](int steps) { storeEditorSettings(steps); };
    setUpSyncControls();
    setUpScopeControls();
    // Comes before bindParameters(), whose callbacks read the waveform choices restored here. The
    // constructed flag is still false, so the reference curve is left to updateModeControls(),
    // which the initial updates call.
    applyEditorSettings(plinth.getEditorSettings());
    knobRow.addTo(*this);
    bindParameters();

    // Menus redraw from a cached image; their state changes far less often than the display around them.
    for (auto* child : getChildren())
        if (dynamic_cast<juce::ComboBox*>(child) != nullptr)
            child->setBufferedToImage(true);

    // Tells JUCE that paint() covers the whole area, so nothing behind this component is drawn.
    setOpaque(true);
    setWantsKeyboardFocus(true);
    // The change of size calls resized() at once, which places the panels, so they must have been
    // added by now.
    setSize(PlinthEditor::designWidth, PlinthEditor::designHeight);

    patternAttachment =
        std::make_unique<juce::ParameterAttachment>(historyParameters.parameter(hp::patternEnabled),
                                                    [this](float v)
                                                    {
                                                        controlState.patternOn = v >= 0.5f;
                                                        updatePatternControls();
                                                        session.markHistoryButtonsDirty();
                                                    });
    kickBehaviorAttachment =
        std::make_unique<juce::ParameterAttachment>(historyParameters.parameter(hp::kickBehavior),
                                                    [this](float)
                                                    {
                                                        // The mode is passed unchanged: updateModeControls()
                                                        // reads the Kick behavior itself, and with the same
                                                        // mode it starts no fade and resets no display.
                                                        updateModeControls(controlState.kickMode);
                                                        updatePatternControls();
                                                        session.markHistoryButtonsDirty();
                                                    });
    patternSeen = !controlState.patternOn; // the first update always runs in full
    patternAttachment->sendInitialUpdate();
    kickBehaviorAttachment->sendInitialUpdate();

    // From here on a change of mode fades and resets the displays. Until now the initial updates
    // could set the mode without either.
    constructed = true;
    header.getPresets().showMatch();
    session.updateComparisonControls();
    session.updateHistoryButtons();
    frameClock.start();
}

Content::~Content()
{
    // The clock stops first, so no refresh runs during teardown. Open edits are then ended while
    // the panels and the session still exist, so that each can commit its step.
    frameClock.stop();
    finishGestures();
    // With no editor open the audio thread does no capture work.
    plinth.getMetering().setLevelsEnabled(false);
    plinth.getMetering().setWaveformMode(WaveformMode::off);
}

//==============================================================================
// Construction

void Content::setUpSyncControls()
{
    syncPanel.addTo(*this);
    syncPanel.onWaveformChosen = [this](int choice)
    {
        setSyncWaveform(choice);
        storeEditorSettings();
    };
    syncPanel.onSnapChosen = [this] { storeEditorSettings(); };
    syncPanel.onDivisionChanged = [this]
    {
        // Edits in progress end before the labels and the reference curve are worked out for the
        // new cycle length.
        finishGestures();
        timing.refresh();
        session.updateReference();
        repaint(display::controlRows);
    };

    historyPanel.addTo(*this, [this] { storeEditorSettings(); });
    // Added hidden: applyVisibility() shows the handles and the node when the mode and shape call
    // for them.
    addChildComponent(syncEditing.getHandle(false));
    addChildComponent(syncEditing.getHandle(true));
    addChildComponent(syncEditing.getNode());
}

void Content::bindParameters()
{
    header.bindMode(
        [this](bool kick)
        {
            updateModeControls(kick);
            updatePatternControls();
            session.markHistoryButtonsDirty();
        });

    knobRow.bind();

    shapeAttachment =
        std::make_unique<juce::ParameterAttachment>(historyParameters.parameter(hp::shape),
                                                    [this](float v)
                                                    {
                                                        syncPanel.setReadyShape(juce::roundToInt(v));
                                                        repaint();
                                                        updateCurveControls();
                                                        session.markHistoryButtonsDirty();
                                                    });
    customShapeAttachment =
        std::make_unique<juce::ParameterAttachment>(historyParameters.parameter(hp::customShape),
                                                    [this](float v)
                                                    {
                                                        // Set before updateModeControls(), which works out
                                                        // the visible controls from this state.
                                                        controlState.customSync = v >= 0.5f;
                                                        syncPanel.showShape();
                                                        repaint();
                                                        updateModeControls(controlState.kickMode);
                                                        session.markHistoryButtonsDirty();
                                                    });
    // One callback serves these parameters because it ignores the value it is given:
    // updateCurveControls() reads the current values itself.
    for (int position : {hp::syncHold, hp::syncReturn, hp::syncNodeEnabled, hp::syncNodePosition,
                         hp::syncNodeDepth, hp::syncInvert, hp::syncOffset, hp::depth})
        curveAttachments.push_back(
            std::make_unique<juce::ParameterAttachment>(historyParameters.parameter(position),
                                                        [this](float)
                                                        {
                                                            session.markHistoryButtonsDirty();
                                                            updateCurveControls();
                                                            repaint();
                                                        }));

    // Sent only after the bindings above exist. The callbacks run synchronously here, so the
    // controls match the parameters when this function returns.
    header.sendInitialUpdate();
    shapeAttachment->sendInitialUpdate();
    customShapeAttachment->sendInitialUpdate();
    for (auto& a : curveAttachments)
        a->sendInitialUpdate();
    syncPanel.jumpShapeAnimations();
}

//==============================================================================
// Layout and painting

void Content::resized()
{
    // Also called directly by updateModeControls(), where the size has not changed but the visible
    // controls may have.
    header.place();
    historyPanel.place();
    syncPanel.place();
    scopePanel.place();
    liveReduction.setBounds(display::readoutBounds);
    knobRow.place();
    kickCurve.place();
    pattern.place();
}

//==============================================================================
// Refresh

void Content::tick(double nowMs)
{
    const auto elapsed = frameClock.advance(nowMs);

    // Host automation and hand edits are followed here, not through notifications.
    updatePatternControls();
    header.getPresets().showMatch();
    // Compares the parameter with the behavior last shown. updateModeControls() stores the new
    // one, so this runs once per change and not on each tick.
    if ((historyParameters.value(hp::kickBehavior) >= 0.5f) != controlState.kickCurve)
    {
        updateModeControls(controlState.kickMode);
        repaint();
    }
    if (session.isRestorePending())
        session.handleRestoredState();

    session.expireMessages(nowMs);
    timing.tick(nowMs);
    // Parameter callbacks only mark the buttons dirty, so many changes between two ticks cost a
    // single update.
    session.updateHistoryButtonsIfDirty();
    animations.step(nowMs, elapsed);
    if (syncEditing.tick(nowMs, elapsed))
        repaint(display::infoRow);
    syncView.refreshOffsetCaption();
    syncView.stepReferenceFade(elapsed);
    if (modeFade.step(elapsed))
        repaint();

    // While no display refresh drives the playhead, the tick does.
    if (frameClock.framesMissing(nowMs))
        updatePlayhead(nowMs);
    // Read once per tick, so the meters, the waveform lane and the tempo check work from the same
    // values.
    const auto poll =
        display::EditorPoll::read(plinth.getMeterReadings(), plinth.getHostBpm(), plinth.getTimeSignature());
    // Elapsed time is in milliseconds here, while the meters take seconds: 16 ms is passed as
    // 0.016.
    meterView.refresh(poll, nowMs, elapsed / 1000.0);
    // Kick mode ends the step here, leaving the shown tempo untouched. If the host goes from 120
    // to 128 BPM meanwhile, the first Sync tick still sees a difference and repaints.
    if (controlState.kickMode)
    {
        scopePanel.getView().refresh(nowMs, elapsed);
        return;
    }
    if (syncView.refreshLane(plinth.getMetering().waveformLanes(), poll.keyBusActive, nowMs))
        repaint(display::statusRow);
    // Only the bar's length depends on the time signature. A change from 4/4 to 3/4 repaints with
    // division index 3; with another index only a tempo change does.
    const bool barDivision = syncPanel.getDivisionIndex() == 3;
    if (poll.hostBpm != shownBpm || (barDivision && poll.signature != shownSignature))
    {
        repaint(display::controlRows); // the cycle length under "Host-synced"
        syncView.repaint();            // the ruler and the snap step
    }
    // Stored even when nothing was repainted. A signature change skipped under another division is
    // not lost, because choosing a division repaints the control rows itself.
    shownBpm = poll.hostBpm;
    shownSignature = poll.signature;
}

} // namespace quill
