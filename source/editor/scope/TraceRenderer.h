#pragma once

#include "metering/ScopeWindow.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace quill::scope
{

// Where the frames of a view lie across the plot, in canvas units: frame i (a window index) spans
// left(i)..left(i + 1). A frozen view starts exactly at the plot's left edge. Live frames are placed by their
// sequence numbers instead (left = (i + seqOffset) x width + origin, worked out in double), so that a frame's
// place comes out the same in every paint whichever frames are in view (see LiveTraces).
struct FrameGeometry
{
    int start = 0;      // the view's first window index
    float x0 = 0.0f;    // the left edge of frame `start`
    float width = 0.0f; // one frame
    bool bySequence = false;
    std::int64_t seqOffset = 0; // the sequence number of window index 0
    double origin = 0.0;

    float left(int i) const noexcept
    {
        return bySequence ? (float)((double)(i + seqOffset) * (double)width + origin)
                          : x0 + (float)(i - start) * width;
    }
    float right(int i) const noexcept { return left(i + 1); }
    // A hit's x: inside its frame at hitPosition (0..1), or at the frame's right edge.
    float hitX(int i, float hitPosition) const noexcept
    {
        if (hitPosition >= 0.0f && hitPosition <= 1.0f)
            return left(i) + hitPosition * width;
        return right(i);
    }
};

// The applied cut, the key level and the gate of a run of frames, as paths, and how they are drawn.
struct TracePaths
{
    juce::Path cutLine, cutFill, keyLine, keyFill;
    juce::RectangleList<float> gateRuns;
    bool anyValid = false;
    int firstValid = -1;

    // Frames first..last - 1 of the window: the key line from `first` (the frame before a view starts it),
    // the cut and the gate from `cutFrom`. columnWidth is one device pixel in canvas units.
    void build(const ScopeWindow& window, const FrameGeometry& geo, const juce::Rectangle<float>& plot,
               float columnWidth, int first, int cutFrom, int last);
    // The gate's track runs along the key lane's top from trackLeft to trackRight.
    void draw(juce::Graphics& g, const juce::Rectangle<float>& plot, float trackLeft, float trackRight) const;
    // The two halves of draw(): the applied cut in the plot, the key level and gate in the key lane.
    void drawCut(juce::Graphics& g, const juce::Rectangle<float>& plot) const;
    void drawKey(juce::Graphics& g, float trackLeft, float trackRight) const;
};

// Frames never recorded: the plot and the key lane shaded from `from` (the plot's left edge) to x, with a
// faint boundary line at x.
void paintUnrecordedShade(juce::Graphics& g, const juce::Rectangle<float>& plot, float from, float x);

// The Kick waveform lane's signals for a choice (1 Input, 2 Key, 3 In+Key, 4 Output, 5 In+Out, 6 Out+Key).
struct WaveSignals
{
    bool input = false, output = false, key = false;
    static WaveSignals of(int choice) noexcept
    {
        return {choice == 1 || choice == 3 || choice == 5, choice == 4 || choice == 5 || choice == 6,
                choice == 2 || choice == 3 || choice == 6};
    }
};

// The lane's scale over frames first..last - 1: the largest stored magnitude rounded up to a quarter, and
// whether any bin was stored at all.
struct WaveLaneScale
{
    float scale = 1.0f;
    bool anyBin = false;
};
WaveLaneScale waveLaneScaleOf(const ScopeWindow& window, int first, int last, int choice) noexcept;

// The stored sample extrema of frames first..last - 1 as bars in the waveform lane at the lane's scale.
void paintWaveBars(juce::Graphics& g, const ScopeWindow& window, const FrameGeometry& geo, int first,
                   int last, int choice, float scale);

} // namespace quill::scope
