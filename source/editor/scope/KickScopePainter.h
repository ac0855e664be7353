#pragma once

#include "editor/display/LayerCache.h"
#include "editor/face/DisplayGeometry.h"
#include "editor/face/PainterLayout.h"
#include "editor/scope/LiveTraces.h"
#include "editor/scope/ScopeNavigation.h"
#include "editor/scope/TraceRenderer.h"
#include "engine/ParameterDeclarations.h"
#include "metering/FreezeSnapshot.h"
#include "metering/NextHitCapture.h"
#include "metering/ScopeWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <limits>
#include <optional>

namespace quill::scope
{

// What one paint of the Kick scope reads. Pointers stay owned by Content.
struct ScopePaintState
{
    const ScopeWindow* window = nullptr;
    const FreezeSnapshot* snapshot = nullptr;
    const ScopeNavigation* navigation = nullptr;
    const NextHitCapture* capture = nullptr;
    std::uint64_t windowGeneration = 0; // moves whenever the window's contents change
    std::uint64_t windowEndSeq = 0;     // the sequence of the window's newest frame
    bool follow = true;
    int kickWaveform = 0; // 0 off, 1 Input, 2 Key, 3 In+Key, 4 Output, 5 In+Out, 6 Out+Key
    float depthDb = 0.0f;
    // The live value; frozen scopes use the value at freeze.
    float thresholdDb = parameterDefault(presetPlace::threshold);
    float thresholdHighlight = 0.0f;
    bool thresholdDragging = false;
    bool depthHovered = false;
    float hitFlash = 0.0f;
    std::optional<float> hoverX; // pointer over the scope area
    bool overviewHovered = false;
    bool overviewDragging = false;
    bool overviewFocused = false;
    bool showToast = false; // the undo/redo message owns the info row while live
};

// The scope's fixed places, design pixels.
namespace geometry
{
inline const juce::Rectangle<float> plotFull = display::plot.toFloat();
inline const juce::Rectangle<float> plotWithLane = display::plotRow(166.0f, 62.0f);
inline const juce::Rectangle<float> waveLane = display::plotRow(237.0f, 30.0f);
inline const juce::Rectangle<float> keyLane = display::plotRow(286.0f, 36.0f);
// What a change of the Threshold's line or handle repaints: the key lane and the handle left of it.
inline const juce::Rectangle<int> keyLaneRepaint = keyLane.toNearestInt().expanded(8, 4);
inline const juce::Rectangle<float> scopeArea = display::plotRow(166.0f, 156.0f);
inline const juce::Rectangle<float> markerRow = display::plotRow(158.0f, 10.0f);
// Frozen, the time axis takes the row under the key lane and the overview strip the one below it: the
// labels at the live axis's size with at least 4 px of air above and below their ink.
inline const juce::Rectangle<float> frozenTimeAxisRow = display::plotRow(325.0f, 14.0f);
inline const juce::Rectangle<float> overviewStrip = display::plotRow(343.0f, 8.0f);

inline juce::Rectangle<float> plotFor(int kickWaveform) noexcept
{
    return kickWaveform > 0 ? plotWithLane : plotFull;
}
// A key level in dBFS as a height in the key lane, -60..0 upwards.
inline float keyLevelToY(float dbfs) noexcept
{
    const float c = std::isfinite(dbfs) ? std::clamp((dbfs + 60.0f) / 60.0f, 0.0f, 1.0f) : 0.0f;
    return keyLane.getBottom() - c * keyLane.getHeight();
}
using display::cutToY;
} // namespace geometry

// Paints the Kick scope into the display: the applied cut, the key lane with the detector lines and the
// gate, hits, ruler, hover readout, time axis, the frozen badge and hit counter or the capture status, and
// (frozen) the overview strip. A frozen scope is drawn whole, its traces cached as paths until the window,
// the view or the layout changes. A live one scrolls: its traces are kept in a ring of device pixels in
// which each frame is drawn once (LiveTraces), over a layer of what lies beneath them (the face, the grid,
// the depth line and the waveform lane's well), rendered once per change; the hits, the detector lines and
// the hover readout are drawn over them.
class KickScopePainter
{
public:
    // What the live layer under the traces covers, canvas units.
    static const juce::Rectangle<int> liveLayerArea;

    // A frozen scope, whole.
    void paint(juce::Graphics& g, const ScopePaintState& s);

    // A live scope: what lies outside the layer under the traces (the legend, the grid's scale labels,
    // the waveform lane's labels, the time axis)...
    void paintLiveOutside(juce::Graphics& g, const ScopePaintState& s);
    // ...and the layer under the traces (the face beneath it drawn by `underneath`, then the grid, the depth
    // line and the waveform lane's well), the traces, and what is drawn over them.
    void paintLive(juce::Graphics& g, const ScopePaintState& s,
                   const std::function<void(juce::Graphics&)>& underneath);

    // The frozen badge, hit counter and capture status, drawn in the display's title row.
    void paintStatusRow(juce::Graphics& g, const ScopePaintState& s, const juce::String& frozenStatus);

    // The live traces' scale in the waveform lane (its label follows it).
    static WaveLaneScale liveWaveScale(const ScopePaintState& s) noexcept;

    LiveTraces& getLiveTraces() noexcept { return live; }

private:
    FrameGeometry geometryFor(const ScopePaintState& s, float scale) const noexcept;
    void paintLegend(juce::Graphics& g, const ScopePaintState& s);
    void paintGrid(juce::Graphics& g, const ScopePaintState& s, const juce::Rectangle<float>& plot);
    void paintGridLayer(juce::Graphics& g, const juce::Rectangle<float>& plot);
    void drawGridLayer(juce::Graphics& g, const juce::Rectangle<float>& plot);
    // The grid's vertical line j (0..4) across the plot, and the lines alone.
    static float verticalGridLineX(int j) noexcept;
    static void drawVerticalGridLines(juce::Graphics& g, const juce::Rectangle<float>& plot);
    // Finds the live layer's underlay (after it was rendered) and renders the vertical lines' image.
    void findUnderlay(float scale, const juce::Rectangle<float>& plot);
    void paintDepthLine(juce::Graphics& g, const ScopePaintState& s, const juce::Rectangle<float>& plot);
    void paintWaveWell(juce::Graphics& g);
    void paintWaveLabels(juce::Graphics& g, const ScopePaintState& s, const WaveLaneScale& scale);
    void paintRulerBand(juce::Graphics& g, const ScopePaintState& s, const FrameGeometry& geo,
                        const juce::Rectangle<float>& plot);
    void paintHits(juce::Graphics& g, const ScopePaintState& s, const FrameGeometry& geo,
                   const juce::Rectangle<float>& plot);
    void paintDetectorLines(juce::Graphics& g, const ScopePaintState& s);
    void paintHover(juce::Graphics& g, const ScopePaintState& s, const FrameGeometry& geo,
                    const juce::Rectangle<float>& plot, bool anyValid);
    void paintTimeAxis(juce::Graphics& g, const ScopePaintState& s);

    struct TraceKey
    {
        std::uint64_t generation = ~std::uint64_t{0};
        int viewEnd = -1, span = -1;
        float plotHeight = -1.0f;
        float pixelScale = 0.0f;
        bool operator==(const TraceKey& o) const noexcept
        {
            return generation == o.generation && viewEnd == o.viewEnd && span == o.span &&
                   plotHeight == o.plotHeight && pixelScale == o.pixelScale;
        }
    };
    // The grid's cached layer covers the scale labels, the plot and the key lane.
    const juce::Rectangle<int> gridArea = display::gridLayerFrom(140);
    juce::Image gridLayer;
    float gridScale = 0.0f, gridPlotHeight = 0.0f;

    // Frozen: the traces' paths.
    TraceKey traceKey;
    TracePaths paths;

    // Live: the layer under the traces and the traces.
    struct LayerKey
    {
        float plotHeight = -1.0f, depthDb = 0.0f;
        bool depthHovered = false, waveLane = false;
        bool operator==(const LayerKey& o) const noexcept
        {
            return plotHeight == o.plotHeight && depthDb == o.depthDb && depthHovered == o.depthHovered &&
                   waveLane == o.waveLane;
        }
    };
    display::LayerCache liveLayer{true};
    // Live: the detector lines' labels, rendered once per Threshold.
    const juce::Rectangle<int> detectorLabelArea = display::detectorLabelRow;
    display::LayerCache detectorLabels;
    float labelsThreshold = std::numeric_limits<float>::quiet_NaN();
    std::optional<LayerKey> liveLayerKey;
    TraceUnderlay underlay;
    // The grid's vertical lines alone (over gridArea, its top left at device pixel gridLinesOrigin), and the
    // device columns they touch inside the plot.
    juce::Image gridLines;
    juce::Point<int> gridLinesOrigin;
    std::vector<juce::Range<int>> gridLineColumns;
    LiveTraces live;
};

} // namespace quill::scope
