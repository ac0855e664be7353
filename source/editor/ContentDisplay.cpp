// Content: the inputs its display views read, the painting of its background, and the playhead step.
#include "editor/Content.h"

#include "editor/face/DisplayGeometry.h"
#include "engine/DuckCurve.h"

namespace quill
{
namespace hp = historyPosition;

display::PanelLabelState Content::currentLabelState() const
{
    display::PanelLabelState s;
    s.kick = controlState.kickMode;
    s.curve = controlState.kickCurve;
    s.custom = controlState.customSync;
    s.pattern = controlState.patternOn && (!controlState.kickMode || controlState.kickCurve);
    s.frozen = controlState.scopeFrozen;
    s.inverted = historyParameters.value(hp::syncInvert) >= 0.5f;
    s.selectedPoint = pattern.getSelectedPoint();
    s.pointCount = juce::roundToInt(historyParameters.realValue(hp::patternCount));
    s.cycleSeconds = controlState.kickMode ? 0.0 : timing.cycleSeconds();
    return s;
}

sync::SyncEnvelopeInputs Content::currentEnvelopeInputs() const
{
    sync::SyncEnvelopeInputs in;
    in.curve = blockCurve(historyParameters.raw()); // exactly what the engine plays
    in.depthDb = historyParameters.realValue(hp::depth);
    in.offsetFraction = historyParameters.realValue(hp::syncOffset) / 100.0;
    in.divisionIndex = juce::roundToInt(historyParameters.realValue(hp::division));
    const auto [num, den] = plinth.getTimeSignature();
    in.numerator = num;
    in.denominator = den;
    in.snapSteps = syncPanel.getSnap();
    return in;
}

// The views paint the living parts over this layer.
void Content::paint(juce::Graphics& g)
{
    background.paint(g, currentLabelState());
}

// What an opaque view over the display covers: the face, and the readout that is painted over it.
void Content::paintUnderneath(juce::Graphics& g, bool withReadout)
{
    background.paint(g, currentLabelState());
    if (withReadout && g.clipRegionIntersects(display::readoutBounds))
    {
        // The readout component paints only inside its bounds, above the plot's frame.
        const juce::Graphics::ScopedSaveState clip(g);
        g.reduceClipRegion(display::readoutBounds);
        liveReduction.paintFigures(g);
    }
}

FaceState Content::faceState() const
{
    FaceState f;
    f.kickMode = controlState.kickMode;
    f.kickCurve = controlState.kickCurve;
    f.customShape = controlState.customSync;
    f.patternOn = controlState.patternOn;
    f.syncWaveform = syncPanel.getWaveform();
    f.kickWaveform = kickWaveform;
    f.activeSlotIsB = session.getSlots().activeIsB();
    f.depthHovered = knobRow.isDepthHovered();
    f.inverted = historyParameters.value(hp::syncInvert) >= 0.5f;
    f.nodePosition = historyParameters.realValue(hp::syncNodePosition);
    f.thresholdDb = historyParameters.realValue(hp::threshold);
    f.depthDb = historyParameters.realValue(hp::depth);
    f.hitFlash = meterView.getHitFlash();
    f.playheadShown = syncView.getPlayhead().getPhase() >= 0.0;
    f.laneStatus = syncView.getLane().status();
    f.reference = session.getReferenceCurve();
    f.historyMessage = session.getHistoryMessage();
    return f;
}

SyncCurveState Content::syncCurveState() const
{
    SyncCurveState c;
    c.playingCurve = timing.currentCurve();
    c.envelope = currentEnvelopeInputs();
    c.cycleSeconds = timing.cycleSeconds();
    return c;
}

//==============================================================================
// Refresh

void Content::resetModeDisplay()
{
    meterView.resetMode();
    syncView.resetPlayhead();
}

void Content::updatePlayhead(double nowMs)
{
    if (controlState.kickMode)
        syncView.resetPlayhead();
    else
        syncView.updatePlayhead(plinth.getCyclePosition(), nowMs);
}

} // namespace quill
