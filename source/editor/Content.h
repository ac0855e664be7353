#pragma once

#include "editor/AboutPanel.h"
#include "editor/ControlVisibility.h"
#include "editor/FactoryPresetBox.h"
#include "editor/PlinthEditor.h"
#include "editor/controls/AnimatedButton.h"
#include "editor/controls/ChoiceBox.h"
#include "editor/controls/ComparisonButtons.h"
#include "editor/controls/HostMenu.h"
#include "editor/controls/ModeButton.h"
#include "editor/controls/NumericSlider.h"
#include "editor/controls/ScopeCaptureButton.h"
#include "editor/controls/ShapeButton.h"
#include "editor/controls/TimingLabel.h"
#include "editor/display/KickStatus.h"
#include "editor/display/LiveReductionReadout.h"
#include "editor/display/PanelLabels.h"
#include "editor/display/PlayheadTracker.h"
#include "editor/display/ScopeOverviewControl.h"
#include "editor/display/SyncEnvelopePainter.h"
#include "editor/editing/ComparisonSlots.h"
#include "editor/editing/EditHistory.h"
#include "editor/editing/EditRecorder.h"
#include "editor/editing/EnvelopeTimingDial.h"
#include "editor/editing/HistoryParameters.h"
#include "editor/editing/HistorySliderAttachment.h"
#include "editor/editing/KickTargetEditor.h"
#include "editor/editing/MultipointEditor.h"
#include "editor/editing/PointValueDial.h"
#include "editor/editing/SyncCurveEditing.h"
#include "editor/scope/KickScopePainter.h"
#include "editor/scope/ScopeNavigation.h"
#include "editor/scope/ScopeOverviewPainter.h"
#include "metering/KickScopeModel.h"
#include "metering/LiveReductionHold.h"
#include "metering/PeakLane.h"
#include "metering/WaveformPoller.h"
#include "processor/PlinthProcessor.h"
#include "processor/ProcessorState.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace quill
{

// The whole interface on the fixed 1120 x 776 canvas; the editor scales it into the window. Content owns
// every control and is where they meet: it builds and places them, binds them to the parameters, shows
// the ones the mode calls for, and routes every edit through the edit history of the active A/B slot.
class PlinthEditor::Content : public juce::Component,
                              private juce::Timer,
                              private EditRecorder,
                              private ScopeOverviewControl::Owner
{
public:
    Content(PlinthProcessor& processor, PlinthEditor& editor);
    ~Content() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    // One refresh step (normally from the 60 Hz timer): editing state, a restored state, deadlines, the
    // controls' animations, the meters and the status, and the repaints of what changed.
    void tick(double nowMs);
    // The playhead's own update (normally once per display refresh).
    void updatePlayhead(double nowMs);

    // Edit history of the active A/B slot.
    bool undo();
    bool redo();
    // A/B slots.
    void switchSlot(bool slotB);
    void copyActiveSlot();
    // Loads factory preset 0..9 as one undo step.
    void loadFactoryPreset(int index);
    // Ends every edit in progress; each commits its own step.
    void finishGestures();
    // Freezes the Kick scope or lets it run live again.
    void setScopeFrozen(bool frozen);
    // Kick scope: span 0..2 (500 ms, 1 s, 2 s), hit selection, the report on the clipboard.
    void setScopeSpan(int index, std::optional<double> overviewFrame = {},
                      std::optional<double> pointerFraction = {});
    void selectScopeHit(int index);
    void stepScopeHit(bool next);
    void findSelectedHit();
    void toggleNextHitCapture();
    void copyScopeReport();
    const KickScopeModel& getScopeModel() const noexcept { return scopeModel; }
    const scope::ScopeNavigation& getScopeNavigation() const noexcept { return scopeNav; }

    struct HistoryMessage
    {
        juce::String label;
        bool redo = false;
        double untilMs = 0.0;
    };
    const HistoryMessage& getHistoryMessage() const noexcept { return historyMessage; }
    const EditHistory& getHistory() const noexcept { return history; }
    const ControlState& getControlState() const noexcept { return controlState; }
    const std::optional<ReferenceCurve>& getReferenceCurve() const noexcept { return referenceCurve; }
    const display::KickStatus& getKickStatus() const noexcept { return kickStatus; }
    const display::PlayheadTracker& getPlayhead() const noexcept { return playhead; }
    const PeakLane& getMeterLane(int index) const noexcept { return meterLanes[(size_t)index]; }
    const LiveReductionHold& getLiveReductionHold() const noexcept { return liveHold; }
    float getHitFlash() const noexcept { return hitFlash; }
    bool isAudioFlowing() const noexcept { return audioFlowing; }

    ZoomSelector& getZoomSelector() noexcept { return zoomSelector; }
    HostMenu& getHostMenu() noexcept { return hostMenu; }
    BuildInfoBadge& getAboutBadge() noexcept { return aboutBadge; }
    PlinthProcessor& getProcessor() noexcept { return plinth; }

    // The controls, by the names a producer sees.
    juce::ComboBox& getPresetBox() noexcept { return presetBox; }
    ModeButton& getSyncModeButton() noexcept { return syncModeButton; }
    ModeButton& getKickModeButton() noexcept { return kickModeButton; }
    ComparisonButton& getSlotButton(bool slotB) noexcept { return slotB ? slotBButton : slotAButton; }
    ComparisonCopyButton& getCopySlotButton() noexcept { return copySlotButton; }
    ReferenceButton& getReferenceButton() noexcept { return referenceButton; }
    ChoiceBox& getSyncDivisionBox() noexcept { return syncDivisionBox; }
    ChoiceBox& getSyncSnapBox() noexcept { return syncSnapBox; }
    WaveformSelector& getSyncWaveformBox() noexcept { return syncWaveformBox; }
    WaveformSelector& getKickWaveformBox() noexcept { return kickWaveformBox; }
    ShapeButton& getShapeButton(int index) noexcept; // 0..2 ready shapes, 3 Custom
    TimingLabel& getTimingLabel(bool fullVolume) noexcept
    {
        return fullVolume ? fullVolumeLabel : holdEndsLabel;
    }
    HistoryButton& getUndoButton() noexcept { return undoButton; }
    HistoryButton& getRedoButton() noexcept { return redoButton; }
    AnimatedButton& getAddNodeButton() noexcept { return addNodeButton; }
    SyncInvertButton& getInvertButton() noexcept { return invertButton; }
    AnimatedButton& getSpanButton(int index) noexcept { return *spanButtons[(size_t)index]; }
    AnimatedButton& getFreezeButton() noexcept { return freezeButton; }
    AnimatedButton& getCopyReportButton() noexcept { return copyReportButton; }
    ScopeCaptureButton& getNextHitButton() noexcept { return nextHitButton; }
    AnimatedButton& getFindHitButton() noexcept { return findHitButton; }
    AnimatedButton& getPreviousHitArrow() noexcept { return previousHitArrow; }
    AnimatedButton& getNextHitArrow() noexcept { return nextHitArrow; }
    ScopeOverviewControl& getScopeOverview() noexcept { return scopeOverview; }
    LiveReductionReadout& getLiveReduction() noexcept { return liveReduction; }
    NumericSlider& getDepthKnob() noexcept { return depthKnob; }
    NumericSlider& getThresholdKnob() noexcept { return thresholdKnob; }
    NumericSlider& getReturnKnob() noexcept { return returnKnob; }
    NumericSlider& getOffsetSlider() noexcept { return offsetSlider; }
    EnvelopeTimingDial& getTimingDial(bool isReturn) noexcept { return isReturn ? returnDial : holdDial; }
    AnimatedButton& getFollowButton() noexcept { return followButton; }
    AnimatedButton& getCurveButton() noexcept { return curveButton; }
    juce::ComboBox& getKickBehaviorBox() noexcept { return kickBehaviorBox; }
    juce::ComboBox& getKickCurveDurationBox() noexcept { return kickCurveDurationBox; }
    KickTargetEditor& getKickTargetEditor() noexcept { return kickTargetEditor; }
    MultipointEditor& getMultipointEditor() noexcept { return multipointEditor; }
    PointValueDial& getPointDial(int index) noexcept { return index == 0 ? pointDial1 : pointDial2; }
    // Direct editing of the Sync curve: its handles, node, offset flag and the curve drag.
    SyncCurveEditing& getSyncCurveEditing() noexcept { return syncEditing; }
    AnimatedButton& getMultipointButton() noexcept { return multipointButton; }

private:
    void timerCallback() override;

    // EditRecorder
    bool recordEdit(EditStep& step, int position, float realValue, bool partOfGesture) override;
    void pushHistoryStep(EditStep& step) override;
    bool isRestorePending() const override;
    void markHistoryButtonsDirty() override { historyButtonsDirty = true; }

    // Construction, in the order the controls are built.
    void setUpTopBar();
    void setUpSyncControls();
    void setUpScopeControls();
    void setUpKnobs();
    void setUpKickEditors();
    void bindParameters();
    void configureTimingEntry(TimingLabel& label, bool isFullVolume);
    void installHostMenus();

    // Modes and visibility.
    void updateModeControls(bool kick);
    void updatePatternControls();
    void updateCurveControls();
    void updateShapeToggles();
    void applyVisibility();
    void applyEditorSettings(const EditorSettings& settings);
    void storeEditorSettings();
    void setSyncWaveform(int choice);
    void updateCaptureSwitches();

    // Editing actions of the buttons.
    void chooseReadyShape(int shapeIndex);
    void chooseCustomShape();
    void toggleRecoveryNode();
    void setInvert(bool inverted);
    void toggleMultipoint();
    void commitSingleEdit(int position, float realValue);
    void noteEditorChange(int position, float before, float after);

    // Timing entry.
    void applyTimingEntry(TimingLabel& label, bool isFullVolume);
    void refreshTimingLabels();
    double currentTimingCycleSeconds() const;
    DuckCurve currentCurve() const;
    bool timingsApply() const;

    // History, A/B and reference.
    bool undoOrRedo(bool isRedo);
    void updateHistoryButton(bool isRedo);
    void updateHistoryButtons();
    void updateComparisonControls();
    void updateReference();
    void handleRestoredState();

    NumericSlider* knobForWheel(juce::Point<int> position);

    // Painting and refresh.
    display::PanelLabelState currentLabelState() const;
    display::SyncEnvelopeInputs currentEnvelopeInputs() const;
    const juce::Image& staticLayerFor(float scale);
    void paintDisplay(juce::Graphics& g);
    void paintMeterStrip(juce::Graphics& g);
    void paintHistoryMessage(juce::Graphics& g);
    void paintSyncGuides(juce::Graphics& g, const SyncCurveEditing::View& editing);
    void paintHoverCursor(juce::Graphics& g, const SyncCurveEditing::View& editing);
    bool paintSyncReadouts(juce::Graphics& g, const SyncCurveEditing::View& editing);
    bool syncCurveEditable() const noexcept;
    void refreshMeters(double nowMs, double dtSeconds);
    void refreshKickStatus();
    void refreshWaveformLane(double nowMs);
    void refreshScope(double nowMs, double elapsedMs);
    FreezeSettings liveFreezeSettings() const;
    scope::ScopePaintState scopePaintState() const;
    void paintKickScope(juce::Graphics& g);
    void scopeEntered(bool frozen);
    void updateScopeButtons();
    void scopeViewChanged();
    bool scopeKeyPressed(const juce::KeyPress& key);
    bool scopeMouseDown(const juce::MouseEvent& e);
    void scopeMouseDrag(const juce::MouseEvent& e);
    void scopeMouseUp(const juce::MouseEvent& e);
    void scopeMouseMove(const juce::MouseEvent& e);
    bool scopeWheel(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel, bool overOverview);
    void moveOverviewTo(float x, bool pressed);

    // The overview strip hands its pointer and accessibility value to the scope.
    void overviewMouse(const juce::MouseEvent& event, int kind) override;
    void overviewWheel(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void overviewDoubleClick() override;
    bool overviewAdjustable() const override;
    double overviewValue() const override;
    juce::Range<double> overviewRange() const override;
    juce::String overviewValueText() const override;
    void setOverviewValue(double frames) override;
    juce::String overviewHelp() const override;
    void paintReferenceCurve(juce::Graphics& g);
    void paintReferenceComparison(juce::Graphics& g);
    void paintOffsetCaption(juce::Graphics& g);
    float referenceCutAt(double gridPhase) const;
    void resetModeDisplay();

    PlinthProcessor& plinth;
    PlinthEditor& editor;

    EditStep pendingStep;
    juce::ComboBox presetBox;
    BuildInfoBadge aboutBadge;
    std::unique_ptr<juce::Drawable> wordmark;
    juce::Image logo;

    ModeButton syncModeButton{ModeButton::Kind::sync}, kickModeButton{ModeButton::Kind::kick};
    ComparisonButton slotAButton{"A"}, slotBButton{"B"};
    ComparisonCopyButton copySlotButton;
    ReferenceButton referenceButton{"B curve"};
    ZoomSelector zoomSelector;
    ChoiceBox syncDivisionBox, syncSnapBox;
    WaveformSelector syncWaveformBox, kickWaveformBox;
    ShapeButton tightButton{"Tight", makePresetCurve(shapeTight)};
    ShapeButton smoothButton{"Smooth", makePresetCurve(shapeSmooth)};
    ShapeButton longButton{"Long", makePresetCurve(shapeLong)};
    ShapeButton customButton{"Custom", DuckCurve{}};
    TimingLabel holdEndsLabel, fullVolumeLabel;
    HistoryButton undoButton{HistoryButton::Kind::undo}, redoButton{HistoryButton::Kind::redo};
    AnimatedButton addNodeButton{"Add node"};
    SyncInvertButton invertButton;
    AnimatedButton span500Button{"0.5 s"}, span1000Button{"1 s"}, span2000Button{"2 s"};
    std::array<AnimatedButton*, 3> spanButtons{&span500Button, &span1000Button, &span2000Button};
    AnimatedButton freezeButton{"Freeze"}, copyReportButton{"Copy report"};
    ScopeCaptureButton nextHitButton;
    AnimatedButton findHitButton{"Find hit"};
    AnimatedButton previousHitArrow{juce::String::fromUTF8("\xe2\x80\xb9")};
    AnimatedButton nextHitArrow{juce::String::fromUTF8("\xe2\x80\xba")};
    ScopeOverviewControl scopeOverview{*this};
    LiveReductionReadout liveReduction;
    NumericSlider depthKnob, thresholdKnob, returnKnob, offsetSlider;
    EnvelopeTimingDial holdDial{plinth, false}, returnDial{plinth, true};
    AnimatedButton followButton{"Follow"}, curveButton{"Curve"};

    juce::TooltipWindow tooltips{this, 700};

    juce::ComboBox kickBehaviorBox, kickCurveDurationBox;
    KickTargetEditor kickTargetEditor{plinth};
    MultipointEditor multipointEditor{plinth};
    PointValueDial pointDial1{plinth, false}, pointDial2{plinth, true};
    AnimatedButton multipointButton{"Multi-point"};

    // Parameters and bindings.
    HostMenu hostMenu{editor};
    HistoryParameters historyParameters{plinth.parameters};
    FactoryPresetBox presets{presetBox, plinth.parameters};
    EditHistory history;
    SyncCurveEditing syncEditing{*this, *this, historyParameters};
    ComparisonSlots slots{plinth, history};
    std::unique_ptr<HistorySliderAttachment> depthAttachment, thresholdAttachment, recoveryAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> offsetAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> divisionAttachment,
        durationAttachment, kickBehaviorBoxAttachment;
    std::unique_ptr<juce::ParameterAttachment> modeAttachment, shapeAttachment, customShapeAttachment,
        patternAttachment, kickBehaviorAttachment;
    std::vector<std::unique_ptr<juce::ParameterAttachment>> curveAttachments;

    // Editor state.
    ControlState controlState;
    bool patternSeen = false;
    int cachedShape = 1;
    int snap = 0;
    int syncWaveform = 0;
    int kickWaveform = 0;
    bool showReference = false;
    bool constructed = false;
    bool timingLabelsNeedRefresh = false;
    double shownCycleSeconds = 0.0;
    bool historyButtonsDirty = false;
    int knownRestoreCount = 0;
    HistoryMessage historyMessage;
    std::optional<ReferenceCurve> referenceCurve;
    struct CachedButtonStep
    {
        std::optional<EditStep> step;
        juce::String title;
    };
    CachedButtonStep undoCache, redoCache;
    double lastTickMs = -1.0;

    // Display state: the curve, the playhead, the meters and the status they show.
    display::SyncEnvelopePainter syncEnvelope;
    display::PlayheadTracker playhead;
    CyclePositionSnapshot positionCopy;
    std::unique_ptr<juce::VBlankAttachment> vblank;
    double lastVBlankUpdate = -1.0e9;
    std::array<PeakLane, 3> meterLanes; // key, input, output
    LiveReductionHold liveHold;
    display::KickStatus kickStatus;
    std::int32_t lastBlockCount = -1, lastHitCount = 0;
    double lastBlockTime = -1.0e9, lastHitTime = -1.0e9;
    bool audioFlowing = false;
    float hitFlash = 0.0f;
    float shownBpm = -1.0f;
    std::pair<int, int> shownSignature{4, 4};
    bool shownBypass = false;
    juce::Image staticLayer;
    float staticLayerScale = 0.0f;
    display::PanelLabelState staticLabels;
    WaveformPoller waveformPoller;
    juce::Path referencePath;
    std::optional<ReferenceCurve> referencePathFor;
    juce::Path liveDeeper, referenceDeeper;
    bool offsetCaptionShown = false;
    std::optional<ReferenceCurve> comparisonFor;
    display::SyncEnvelopeInputs comparisonLive;

    // Kick scope.
    KickScopeModel scopeModel;
    scope::ScopeNavigation scopeNav;
    scope::KickScopePainter scopePainter;
    scope::ScopeOverviewPainter overviewPainter;
    std::uint64_t scopeGeneration = 0;
    std::optional<float> scopeHoverX;
    bool pointerOverEditor = false;
    bool overviewHovered = false, overviewDragging = false;
    double overviewGrabOffset = 0.0;
    struct ThresholdDrag
    {
        bool active = false;
        float lastY = 0.0f;
        double value = 0.0;
    } thresholdDrag;
    float thresholdHighlight = 0.0f, recoveryHighlight = 0.0f;
    double thresholdChangedAt = -1.0e9;
    float shownThreshold = 0.0f;
    double reportCopiedUntilMs = 0.0;
    juce::String frozenStatus;
    FreezeSettings shownLiveSettings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Content)
};

} // namespace quill
