#pragma once

#include "editor/display/LayerCache.h"
#include "editor/editing/ComparisonSlots.h"
#include "editor/face/FaceState.h"
#include "editor/sync/LegendChip.h"
#include "editor/sync/PlayheadTracker.h"
#include "editor/sync/SyncCurveEditing.h"
#include "editor/sync/SyncEnvelopePainter.h"
#include "engine/CyclePositionSnapshot.h"
#include "metering/WaveformPoller.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace quill
{

// The Sync display: legend, dB grid and cycle ruler, the live curve with the A/B comparison and the
// reference, the waveform lane, the offset flag, the playhead and the info row under the plot. It paints
// itself in canvas coordinates; the grid and the curves are layers rendered once per change, so a playhead
// frame costs the strip it moves through and nothing more.
class SyncEnvelopeView : public juce::Component
{
public:
    SyncEnvelopeView(const FaceStateSource& face, SyncCurveEditing& editing);
    ~SyncEnvelopeView() override;

    void paint(juce::Graphics& g) override;

    // One refresh step: the waveform lane's poll; returns whether the lane's status under the meters
    // changed. The playhead has its own step (once per display refresh).
    bool refreshLane(const WaveformLanes& lanes, bool keyBusActive, double nowMs);
    void updatePlayhead(const CyclePositionSnapshot& position, double nowMs);
    // A mode switch or a restored state: no playhead until the host reports one again.
    void resetPlayhead();
    void clearLane();
    // The reference fade: the A/B comparison areas come in and the live wash dims while the reference shows.
    void stepReferenceFade(double elapsedMs);
    float getReferenceFade() const noexcept { return referenceFade; }
    // The offset caption follows the flag's hover and drag.
    void refreshOffsetCaption();

    const sync::PlayheadTracker& getPlayhead() const noexcept { return playhead; }
    const WaveformPoller& getLane() const noexcept { return lanePoller; }
    // How often the curve layer has been rendered (a playhead frame must not render it).
    int getCurveLayerRenders() const noexcept { return curveLayer.getRenderCount(); }
    // The curve, Depth and grid the last paint drew.
    const sync::SyncEnvelopeInputs& getDrawnInputs() const noexcept { return envelope.getInputs(); }

    // Where the legend's chips sit (they make way for the offset flag).
    std::vector<sync::LegendChip> legendChips() const
    {
        return legendChips(face.faceState(), face.syncCurveState());
    }

    // Repaints a rectangle given in canvas coordinates.
    void repaintCanvas(juce::Rectangle<int> area);

    // Called when the playhead's presence changes (the host line under the meters shows it).
    std::function<void()> onPlayheadShownChanged;

private:
    // The painting reads one face state, taken when the paint begins.
    std::vector<sync::LegendChip> legendChips(const FaceState& state, const SyncCurveState& curve) const;
    void paintLayers(juce::Graphics& g, const SyncCurveEditing::View& editing, const FaceState& state);
    void paintGuides(juce::Graphics& g);
    void paintHoverCursor(juce::Graphics& g, const SyncCurveEditing::View& editing, const FaceState& state);
    bool paintReadouts(juce::Graphics& g, const SyncCurveEditing::View& editing, const FaceState& state,
                       const SyncCurveState& curve);
    void paintInfoRow(juce::Graphics& g, const SyncCurveEditing::View& editing, const FaceState& state,
                      const SyncCurveState& curve);
    void paintOffsetCaption(juce::Graphics& g, const SyncCurveState& curve);
    void paintReferenceComparison(juce::Graphics& g, const std::optional<ReferenceCurve>& reference);
    void paintReferenceCurve(juce::Graphics& g, const std::optional<ReferenceCurve>& reference);
    static float referenceCutAt(const std::optional<ReferenceCurve>& reference, double gridPhase);

    const FaceStateSource& face;
    SyncCurveEditing& editing;

    sync::SyncEnvelopePainter envelope;
    sync::PlayheadTracker playhead;
    CyclePositionSnapshot positionCopy;
    WaveformPoller lanePoller;
    float shownLaneScale = 0.0f; // the lane's scale at its last repaint
    bool offsetCaptionShown = false;
    float referenceFade = 0.0f;

    // The grid and ruler ticks, and the curves (comparison areas, live curve, reference), each rendered
    // once per change of what they show.
    display::LayerCache gridLayer, curveLayer;
    struct GridKey
    {
        sync::SyncEnvelopeInputs inputs;
        bool depthHovered = false;
        bool laneShown = false;
    };
    std::optional<GridKey> gridKey;
    struct CurveKey
    {
        sync::SyncEnvelopeInputs inputs;
        std::optional<ReferenceCurve> reference;
        bool emphasised = false;
        float fade = 0.0f;
    };
    std::optional<CurveKey> curveKey;
    juce::Path referencePath;
    std::optional<ReferenceCurve> referencePathFor;
    juce::Path liveDeeper, referenceDeeper;
    std::optional<ReferenceCurve> comparisonFor;
    sync::SyncEnvelopeInputs comparisonLive;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SyncEnvelopeView)
};

} // namespace quill
