#pragma once

#include "editor/face/DisplayGeometry.h"
#include "editor/face/SyncEnvelopeInputs.h"
#include "engine/DuckCurve.h"

namespace quill::sync
{

// The Sync display's plot: decibel grid, cycle ruler, snap ticks, depth line, the live curve with its fill,
// the offset marker and the playhead. The curve paths are built once per change of curve, Depth or offset.
class SyncEnvelopePainter
{
public:
    void setInputs(const SyncEnvelopeInputs& inputs);
    const SyncEnvelopeInputs& getInputs() const noexcept { return in; }

    void paintGrid(juce::Graphics& g, bool depthHovered) const;
    // The ruler's ticks and snap marks, and its labels ("Start", the divisions, "Next cycle"): the labels are
    // drawn apart so that they can go over the waveform lane when it is shown.
    void paintRuler(juce::Graphics& g) const;
    void paintRulerLabels(juce::Graphics& g, bool overLane) const;
    // fillAlpha dims the wash under the curve (while the A/B comparison areas take its place).
    void paintCurve(juce::Graphics& g, bool emphasised, float fillAlpha = 1.0f) const;
    // The two halves, for what is drawn between them (the A/B comparison areas).
    void paintCurveFill(juce::Graphics& g, float fillAlpha) const;
    void paintCurveStroke(juce::Graphics& g, bool emphasised) const;
    void paintOffsetMarker(juce::Graphics& g) const;
    void paintPlayhead(juce::Graphics& g, double phase, double trailWidth) const;

    // The cut in dB the live curve shows at a cycle phase of the host grid (the offset applied).
    float cutDbAt(double gridPhase) const noexcept;

    static constexpr int samples = 1953;

private:
    void rebuild();

    SyncEnvelopeInputs in;
    juce::Path stroke, fill;
    bool built = false;
};

} // namespace quill::sync
