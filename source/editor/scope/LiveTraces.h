#pragma once

#include "editor/scope/TraceRenderer.h"
#include "editor/scope/TraceRing.h"
#include "metering/ScopeWindow.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <limits>

namespace quill::scope
{

// The live scope's traces (the waveform lane's bars, the shade of frames never recorded, the applied cut,
// the key level and the gate), each frame drawn once into a TraceRing and shown by blitting it.
//
// On the device pixels, frame `seq` begins at seq x w - shift, w being one frame's width in device pixels
// and the shift a whole number of pixels chosen for each view so that its first frame begins within half a
// pixel of the plot's left edge: a frame keeps its place against the pixels while it scrolls, and the
// picture moves by whole pixels. The ring holds the strip of all frames, seq x w - base, the base fixed
// while the ring lives, so a frame is drawn from the same numbers in every paint.
//
// A tick draws the columns its new frames reach (from a little before the last frame drawn, where the lines
// now go on) and the view's first columns (where its lines begin now). Everything is drawn again when
// anything but the frames changes (the span, the scale, the plot's height, the waveform lane's choice or
// scale, the shaded start), when the frames go back, when more than half a view arrived at once, and every
// few seconds, before the numbers grow large.
class LiveTraces
{
public:
    // Everything the traces' pixels depend on besides the frames.
    struct Settings
    {
        int span = 0;            // frames shown
        float scale = 0.0f;      // device pixels per canvas unit
        float plotHeight = 0.0f; // the plot is shorter while the waveform lane shows
        int kickWaveform = 0;
        float waveScale = 0.0f;
        std::int64_t shadedUntil = std::numeric_limits<std::int64_t>::min(); // the first recorded frame

        bool operator==(const Settings& o) const noexcept
        {
            return span == o.span && scale == o.scale && plotHeight == o.plotHeight &&
                   kickWaveform == o.kickWaveform && waveScale == o.waveScale && shadedUntil == o.shadedUntil;
        }
    };

    // Where the frames of the live view ending at sequence endSeq lie on the screen in this paint.
    static FrameGeometry geometryFor(std::uint64_t endSeq, int span, float scale) noexcept;

    // Brings the ring up to the window and draws it over the plot, the waveform lane and the key lane: over
    // the underlay's bands as an opaque copy composed with it, elsewhere (where the layer beneath has been
    // drawn) with alpha.
    void draw(juce::Graphics& g, const ScopeWindow& window, std::uint64_t endSeq, const Settings& settings,
              const TraceUnderlay& underlay);

    // The next draw draws everything.
    void invalidate() noexcept { drawn = false; }
    // How often everything was drawn (a tick with new frames draws only them).
    int getFullRedraws() const noexcept { return fullRedraws; }

    // What the traces may touch, in canvas units: the plot with the strokes' reach above it, the waveform
    // lane, the key lane, and a few pixels beyond the plot's ends.
    static const juce::Rectangle<int> area;

private:
    // Draws frames first..last - 1 (the cut and the bars from cutFrom) into the ring's columns being redrawn,
    // in units of the ring's strip; screenLeft and screenRight are the plot's ends there.
    void render(juce::Graphics& g, const ScopeWindow& window, const FrameGeometry& geo, int first,
                int cutFrom, int last, float screenLeft, float screenRight, const Settings& settings);

    TraceRing ring;
    TracePaths paths;
    Settings shown;
    bool drawn = false;
    std::uint64_t drawnEnd = 0; // the newest frame drawn
    std::int64_t base = 0;      // the ring's strip starts at this device column of the frames' line
    int fullRedraws = 0;
};

} // namespace quill::scope
