/*
 * Draws the Kick scope from a paint state that carries the window of frames, the navigation and
 * the snapshot. A full paint goes from back to front in one pass, rebuilding the trace paths only
 * when their key changes. Live drawing is split in two: one call draws the legend, grid, labels
 * and time axis around the traces, the other composes the moving part from a cached background
 * layer, the scrolling traces and the markers. After each new render of that layer its rows are
 * searched for bands of constant colour, where the traces can be copied opaquely instead of
 * blended. Hits, detector lines and the hover readout are shared by both ways and come after the
 * traces, which would otherwise cover them.
 */
#include "editor/scope/KickScopePainter.h"

#include "editor/face/DisplayGeometry.h"
#include "editor/look/ThemeHelpers.h"
#include "editor/scope/ScopeStatusPainter.h"
#include "editor/scope/ScopeTexts.h"

#include <cmath>
#include <cstring>

namespace quill::scope
{
namespace
{
using juce::Justification;

constexpr int lastFrame = ScopeWindow::numFrames - 1;

// The line is centred on y, and the last dash is cut short at x1: dashes of 3 with gaps of 4 from
// 0 to 9 give 0 to 3 and 7 to 9. The two lengths must add up to more than zero or the loop would
// not end.
void dashedHorizontal(juce::Graphics& g, float x0, float x1, float y, float on, float off, float thickness)
{
    for (float x = x0; x < x1; x += on + off)
        g.fillRect(x, y - thickness * 0.5f, std::min(on, x1 - x), thickness);
}

void chip(juce::Graphics& g, float x, const juce::String& text, juce::Colour swatch, float textWidth = 90.0f)
{
    g.setColour(swatch);
    g.fillRoundedRectangle(display::legendSwatch(x), 1.0f);
    drawThemeText(g, text, display::legendText(x + 19.0f, textWidth), 11.5f, Palette::stone,
                  Justification::centredLeft);
}

// The limits keep the cached images' sizes bounded and the scale above zero, since other code
// divides by it.
float deviceScaleOf(juce::Graphics& g) noexcept
{
    return juce::jlimit(0.25f, 4.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
}

// The first valid frame in the view (-1 for none).
int firstValidIn(const ScopeWindow& w, int start, int end) noexcept
{
    for (int i = start; i < end; ++i)
        if (w[i].valid)
            return i;
    return -1;
}
} // namespace

// The traces' area from the plot's top down: above it the readout's bar (which changes) meets the plot's
// frame.
const juce::Rectangle<int> KickScopePainter::liveLayerArea = display::traceColumnsFrom(display::plot.getY());

// Live, the placement comes from LiveTraces for the same end sequence, span and scale that the
// traces are drawn with, so that hits and hover line up with them. Frozen, frames are laid out
// from the view's start at the plot's left edge.
FrameGeometry KickScopePainter::geometryFor(const ScopePaintState& s, float scale) const noexcept
{
    const auto& nav = *s.navigation;
    if (!nav.isFrozen())
        return LiveTraces::geometryFor(s.windowEndSeq, nav.getSpanFrames(), scale);
    return {nav.getViewStart(), ScopeNavigation::plotX, nav.frameWidth()};
}

void KickScopePainter::paint(juce::Graphics& g, const ScopePaintState& s)
{
    const auto plot = geometry::plotFor(s.kickWaveform);
    const float pixelScale = deviceScaleOf(g);
    const auto& nav = *s.navigation;
    const auto geo = geometryFor(s, pixelScale);
    // Everything the cached paths depend on has to be in this key, or a repaint would show old
    // traces. The waveform setting takes part only through the plot's height.
    const TraceKey key{s.windowGeneration, nav.getViewEnd(), nav.getSpanFrames(), plot.getHeight(),
                       pixelScale};
    if (!(traceKey == key))
    {
        traceKey = key;
        // The build also receives the index of the frame before the view, which is -1 when the
        // view starts at frame 0.
        paths.build(*s.window, geo, plot, 1.0f / pixelScale, nav.getViewStart() - 1, nav.getViewStart(),
                    nav.getViewEnd());
    }

    paintLegend(g, s);
    paintGrid(g, s, plot);
    if (s.kickWaveform > 0)
    {
        paintWaveWell(g);
        const auto wave = waveLaneScaleOf(*s.window, nav.getViewStart(), nav.getViewEnd(), s.kickWaveform);
        paintWaveLabels(g, s, wave);
        // Live, the lane is drawn even before any bin holds audio. Frozen, an empty lane can no
        // longer fill, so a message explains it instead.
        if (wave.anyBin || !nav.isFrozen())
            paintWaveBars(g, *s.window, geo, nav.getViewStart(), nav.getViewEnd(), s.kickWaveform,
                          wave.scale);
        else
            drawThemeText(g, "No stored audio: enable Wave before capture", geometry::waveLane, 11.0f,
                          Palette::stone, Justification::centred);
    }
    // The ruler's tint goes down before the traces, which therefore keep their full colour inside
    // the measured range.
    paintRulerBand(g, s, geo, plot);

    if (!nav.isFrozen() && paths.firstValid > nav.getViewStart())
        paintUnrecordedShade(g, plot, plot.getX(), geo.left(paths.firstValid)); // frames never recorded

    // A stroke's outline is built for the whole path before it is clipped: a repaint that misses the traces
    // (the live readout above a frozen scope changes many times a second) must not pay for it. The margin
    // covers the wider stroke's half width and its mitred corners.
    if (g.clipRegionIntersects(plot.expanded(4.0f).toNearestInt()))
        paths.drawCut(g, plot);
    if (g.clipRegionIntersects(geometry::keyLane.expanded(4.0f).toNearestInt()))
        paths.drawKey(g, geometry::keyLane.getX(), geometry::keyLane.getRight());
    paintHits(g, s, geo, plot);
    paintDetectorLines(g, s);

    if (!paths.anyValid)
        drawThemeText(g, nav.isFrozen() ? "No history captured" : "Waiting for audio", plot, 13.0f,
                      Palette::stone, Justification::centred);

    // The hover comes after the traces, hits and detector lines because its readout box has to
    // cover them.
    paintHover(g, s, geo, plot, paths.anyValid);
    paintTimeAxis(g, s);
}

// The labels beside the lane and the bars inside it are painted by separate calls. Both take their
// scale from here, so the printed range matches the height of the bars.
WaveLaneScale KickScopePainter::liveWaveScale(const ScopePaintState& s) noexcept
{
    const auto& nav = *s.navigation;
    return waveLaneScaleOf(*s.window, nav.getViewStart(), nav.getViewEnd(), s.kickWaveform);
}

// The counterpart of paintLive. It uses the grid layer without the depth line, because paintLive
// has that line in its own cached layer, and it leaves hits, detector lines and hover to paintLive
// as well.
void KickScopePainter::paintLiveOutside(juce::Graphics& g, const ScopePaintState& s)
{
    const auto plot = geometry::plotFor(s.kickWaveform);
    paintLegend(g, s);
    paintGridLayer(g, plot);
    if (s.kickWaveform > 0)
        paintWaveLabels(g, s, liveWaveScale(s));
    paintTimeAxis(g, s);
}

void KickScopePainter::paintLive(juce::Graphics& g, const ScopePaintState& s,
                                 const std::function<void(juce::Graphics&)>& underneath)
{
    // Tested before anything else, so that a repaint elsewhere in the editor neither prepares the
    // layer nor scans the window.
    if (!g.clipRegionIntersects(LiveTraces::area.expanded(2)))
        return;
    const auto plot = geometry::plotFor(s.kickWaveform);
    const float scale = deviceScaleOf(g);
    const auto& nav = *s.navigation;
    const auto& w = *s.window;

    // The key holds what the layer's drawing reads from the state: the plot's height, the depth
    // line's level and hover, and whether the waveform well exists. Which signals the lane shows
    // does not matter here, since the well looks the same for all of them. Anything new drawn into
    // the layer from the state must be added to the key.
    const LayerKey key{plot.getHeight(), s.depthDb, s.depthHovered, s.kickWaveform > 0};
    if (!liveLayerKey || !(*liveLayerKey == key))
    {
        liveLayerKey = key;
        liveLayer.invalidate();
    }
    const bool rendered = liveLayer.prepare(g, liveLayerArea,
                                            [&](juce::Graphics& layer)
                                            {
                                                // The caller's background goes in first, then the
                                                // grid and the well over it, so the image holds all
                                                // that lies behind the traces.
                                                underneath(layer);
                                                paintGrid(layer, s, plot);
                                                if (s.kickWaveform > 0)
                                                    paintWaveWell(layer);
                                            });
    // The underlay describes the pixels of this image, so it is worked out again whenever the
    // image was rendered, and before the first use of it below.
    if (rendered)
        findUnderlay(scale, plot);
    // The layer shows where the traces' own image is blended over it; where the underlay holds, the traces'
    // opaque copy covers it.
    const auto layerBounds = liveLayer.getImage().getBounds() + liveLayer.getOrigin();
    if (g.clipRegionIntersects(liveLayerArea))
        underlay.forEachPart(layerBounds.getX(), layerBounds.getRight(),
                             [&](juce::Rectangle<int> part, bool composed)
                             {
                                 if (!composed)
                                     display::blitDevicePixels(
                                         g,
                                         liveLayer.getImage().getClippedImage(part - liveLayer.getOrigin()),
                                         part.getPosition(), scale);
                             });

    const int firstValid = firstValidIn(w, nav.getViewStart(), nav.getViewEnd());
    LiveTraces::Settings settings;
    settings.span = nav.getSpanFrames();
    settings.scale = scale;
    settings.plotHeight = plot.getHeight();
    settings.kickWaveform = s.kickWaveform;
    settings.waveScale = s.kickWaveform > 0 ? liveWaveScale(s).scale : 0.0f;
    // The window's last frame carries the end sequence number, so a frame ten before it, with an
    // end of 1000, gets 990. A sequence number stays with its frame while the window's indices
    // shift. The arithmetic is signed because the result can be negative early in a session. With
    // no valid frame the index is -1 and no shade is set.
    if (firstValid > nav.getViewStart())
        settings.shadedUntil = (std::int64_t)s.windowEndSeq - lastFrame + firstValid;
    if (g.clipRegionIntersects(LiveTraces::area))
    {
        live.draw(g, w, s.windowEndSeq, settings, underlay);
        // The grid's vertical lines stay where they are while the traces scroll: over the opaque copy they
        // are drawn after it, at the colour and coverage they have in the grid.
        underlay.forEachPart(
            layerBounds.getX(), layerBounds.getRight(),
            [&](juce::Rectangle<int> part, bool composed)
            {
                // Where the traces were blended, the layer's own vertical lines still show
                // through, and drawing them again would make them too strong.
                if (!composed)
                    return;
                for (const auto& columns : gridLineColumns)
                {
                    // The columns are cut down to this part, and the result is shifted by the
                    // lines image's origin to find the matching pixels. A column range that misses
                    // the part leaves an empty rectangle and is skipped.
                    const auto lines =
                        part.getIntersection(part.withLeft(columns.getStart()).withRight(columns.getEnd()));
                    if (!lines.isEmpty())
                        display::blitDevicePixels(g, gridLines.getClippedImage(lines - gridLinesOrigin),
                                                  lines.getPosition(), scale);
                }
            });
    }

    const auto geo = geometryFor(s, scale);
    // These are drawn directly on each repaint and not cached with the layer, as they move with
    // the traces or the pointer. They follow the traces because the opaque copy would wipe them
    // out.
    paintHits(g, s, geo, plot);
    paintDetectorLines(g, s);
    if (firstValid < 0)
        drawThemeText(g, "Waiting for audio", plot, 13.0f, Palette::stone, Justification::centred);
    paintHover(g, s, geo, plot, firstValid >= 0);
}

void KickScopePainter::paintLegend(juce::Graphics& g, const ScopePaintState& s)
{
    const bool frozen = s.navigation->isFrozen();
    // The legend starts clear of the dB unit at the plot's left.
    chip(g, 86.0f, "Applied cut", Palette::ivory);
    g.setColour(Palette::amber.withAlpha(0.48f));
    // Three short dashes, at offsets 0, 5 and 10, stand for the dashed depth line.
    for (float d = 0.0f; d < 14.0f; d += 5.0f)
        g.fillRect(display::legendDash(186.0f + d));
    drawThemeText(g, "Depth limit", display::legendText(205.0f, 62.0f), 11.5f, Palette::stone,
                  Justification::centredLeft);
    // A frozen scope names the captured key even when follow is off, while a live one shows the
    // level only with follow on.
    if (s.follow || frozen)
        chip(g, 267.0f, frozen ? "Captured key" : "Kick level", Palette::sage, 80.0f);
    g.setColour(Palette::amberLight);
    g.fillRect(display::hitSwatch);
    drawThemeText(g, "Hit", display::legendTag(381.0f, 27.0f), 11.5f, Palette::stone,
                  Justification::centredLeft);
    // Only with the waveform off, because the signal legend of paintWaveLabels starts at 600 and
    // its entries would run into this tag.
    if (s.follow && !frozen && s.kickWaveform == 0)
    {
        g.setColour(Palette::skyBlue);
        g.fillRect(display::holdingSwatch);
        drawThemeText(g, "Holding", display::legendTag(645.0f, 65.0f), 11.5f, Palette::stone,
                      Justification::centredLeft);
    }
}

// The depth line follows a setting and a hover, so it is kept out of the cached grid image and
// drawn over it. Otherwise each change of depth would render the whole grid again.
void KickScopePainter::paintGrid(juce::Graphics& g, const ScopePaintState& s,
                                 const juce::Rectangle<float>& plot)
{
    paintGridLayer(g, plot);
    paintDepthLine(g, s, plot);
}

void KickScopePainter::paintGridLayer(juce::Graphics& g, const juce::Rectangle<float>& plot)
{
    // The backgrounds, lines and scale labels change only with the plot's height and the scale: drawn once
    // into an image at the screen's pixel scale and blitted.
    const float scale = deviceScaleOf(g);
    // Rendering again also covers the first use, when there is no image yet. The scales can be
    // compared exactly, as an unchanged context gives the same number each time.
    if (!gridLayer.isValid() || gridScale != scale || gridPlotHeight != plot.getHeight())
    {
        gridScale = scale;
        gridPlotHeight = plot.getHeight();
        const auto area = gridArea.toFloat();
        gridLayer = juce::Image(juce::Image::ARGB, juce::roundToInt(area.getWidth() * scale),
                                juce::roundToInt(area.getHeight() * scale), true);
        juce::Graphics layer(gridLayer);
        // The translation comes before the scaling, so the grid area's top left corner lands on
        // pixel 0, 0 of the image.
        layer.addTransform(juce::AffineTransform::translation(-area.getX(), -area.getY()).scaled(scale));
        drawGridLayer(layer, plot);
    }
    const juce::Point<float> origin{(float)gridArea.getX() * scale, (float)gridArea.getY() * scale};
    // A direct pixel copy needs a whole device position. An edge at 10 lands on 15 at a scale of
    // 1.5 and can be copied, but on 12.5 at 1.25, where the image is drawn through a transform
    // instead.
    if (origin.x == std::round(origin.x) && origin.y == std::round(origin.y))
        display::blitDevicePixels(g, gridLayer, origin.roundToInt(), scale);
    else // between device pixels at this scale: drawn as it always was
        g.drawImageTransformed(gridLayer, juce::AffineTransform::scale(1.0f / scale)
                                              .translated((float)gridArea.getX(), (float)gridArea.getY()));
}

// Fills the underlay from the freshly rendered layer: a colour for each row, the columns it
// applies to, and the bands of rows in which that one colour really holds across the plot. The
// vertical lines are left out of the comparison and kept in an image of their own, which paintLive
// puts back over the opaque traces.
void KickScopePainter::findUnderlay(float scale, const juce::Rectangle<float>& plotArea)
{
    // The layer is the same all along the plot in most of its rows (the backgrounds, the horizontal lines,
    // the waveform lane's well), but for the vertical lines, which the lines' own image draws over the
    // traces afterwards. A row where anything else varies (the depth line's dashes, the face's grain between
    // the plot and the lanes) is shown as it was: the layer, and the traces blended over it.
    const auto& image = liveLayer.getImage();
    const auto origin = liveLayer.getOrigin();
    underlay.top = origin.y;
    underlay.colours.assign((size_t)image.getHeight(), juce::PixelARGB());
    underlay.bands.clear();
    // The bands are cleared and the version raised before the early return below, so a holder of
    // the old underlay can tell that it changed even when no bands are found.
    ++underlay.version;

    const auto plot = geometry::plotFull;
    // Rounded inwards, so that only columns wholly inside the plot count: edges at 75.75 and
    // 975.25 give columns 76 to 974. A partly covered edge column would differ from the rest and
    // spoil every row.
    const juce::Range<int> inside{(int)std::ceil(plot.getX() * scale),
                                  (int)std::floor(plot.getRight() * scale)};
    underlay.columns = inside;

    const auto area = gridArea.toFloat();
    gridLinesOrigin = {juce::roundToInt(area.getX() * scale), juce::roundToInt(area.getY() * scale)};
    if ((float)gridLinesOrigin.x != area.getX() * scale || (float)gridLinesOrigin.y != area.getY() * scale)
        return; // the grid is not on whole device pixels: no bands
    // This image starts out transparent and has the grid layer's size, origin and transform, so
    // each line falls on the same pixels with the same coverage as in the grid.
    gridLines = juce::Image(juce::Image::ARGB, juce::roundToInt(area.getWidth() * scale),
                            juce::roundToInt(area.getHeight() * scale), true);
    {
        juce::Graphics lines(gridLines);
        lines.addTransform(juce::AffineTransform::translation(-area.getX(), -area.getY()).scaled(scale));
        drawVerticalGridLines(lines, plotArea);
    }
    gridLineColumns.clear();
    for (int j = 0; j <= 4; ++j)
    {
        const float x = verticalGridLineX(j);
        // Each line is one unit wide and gets a spare device pixel on both sides for soft edges.
        // At a scale of 1.5 a line at 100 covers 149.25 to 150.75, which gives columns 148 to 151.
        // The first and last ranges are trimmed to the plot.
        gridLineColumns.push_back(
            juce::Range<int>((int)std::floor((x - 0.5f) * scale) - 1, (int)std::ceil((x + 0.5f) * scale) + 1)
                .getIntersectionWith(inside));
    }

    const juce::Image::BitmapData data(image, juce::Image::BitmapData::readOnly);
    // A column midway between the first two lines.
    const int reference = (int)std::floor((verticalGridLineX(0) + verticalGridLineX(1)) * 0.5f * scale);
    // The reference is a device column, so the layer's origin is taken off and the result kept
    // within the image.
    const int refX = juce::jlimit(0, image.getWidth() - 1, reference - origin.x);
    auto isLine = [&](int column)
    {
        for (const auto& c : gridLineColumns)
            if (c.contains(column))
                return true;
        return false;
    };
    int bandStart = -1;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        const auto* ref = data.getPixelPointer(refX, y);
        // Stored for each row, including those outside a band. The colour may stand for the row
        // only where a band contains it.
        underlay.colours[(size_t)y] = data.getPixelColour(refX, y).getPixelARGB();
        bool same = true;
        // A row is uniform when each column apart from the lines matches the reference byte for
        // byte. The scan stops at the first difference.
        for (int column = inside.getStart(); same && column < inside.getEnd(); ++column)
            if (!isLine(column))
                same = std::memcmp(data.getPixelPointer(column - origin.x, y), ref,
                                   (size_t)data.pixelStride) == 0;
        if (same && bandStart < 0)
            bandStart = y;
        // A band closes at the first differing row or at the image's last row, and its end is
        // exclusive. If rows 3 and 4 match and row 5 does not, the band is 3 to 5. If rows 7 to 9
        // match in an image of ten rows, the last row itself belongs and the end is 10. The
        // layer's origin is added to both.
        if ((!same || y == image.getHeight() - 1) && bandStart >= 0)
        {
            underlay.bands.push_back({origin.y + bandStart, origin.y + (same ? y + 1 : y)});
            bandStart = -1;
        }
    }
}

float KickScopePainter::verticalGridLineX(int j) noexcept
{
    const auto& plot = geometry::plotFull;
    return plot.getX() + (float)j * plot.getWidth() / 4.0f;
}

// Used for the grid image and for the separate lines image, so the lines put back over the traces
// match the originals. The gap between the plot and the key lane stays empty, and the two outer
// lines are brighter than the inner three.
void KickScopePainter::drawVerticalGridLines(juce::Graphics& g, const juce::Rectangle<float>& plot)
{
    const auto& lane = geometry::keyLane;
    for (int j = 0; j <= 4; ++j)
    {
        const float x = verticalGridLineX(j);
        const bool outer = j == 0 || j == 4;
        g.setColour(Palette::mossGrey.interpolatedWith(Palette::stone, outer ? 0.30f : 0.12f));
        g.fillRect(x - 0.5f, plot.getY(), 1.0f, plot.getHeight());
        g.fillRect(x - 0.5f, lane.getY(), 1.0f, lane.getHeight());
    }
}

void KickScopePainter::paintDepthLine(juce::Graphics& g, const ScopePaintState& s,
                                      const juce::Rectangle<float>& plot)
{
    // A depth below 0.1 dB draws nothing, unless the control is hovered: then the line appears
    // even at zero and shows where the limit would lie.
    if (s.depthDb >= 0.1f || s.depthHovered)
    {
        g.setColour(Palette::amber.withAlpha(s.depthHovered ? 0.92f : 0.44f));
        dashedHorizontal(g, plot.getX(), plot.getRight(), geometry::cutToY(plot, s.depthDb), 3.0f, 4.0f,
                         1.0f);
    }
}

void KickScopePainter::drawGridLayer(juce::Graphics& g, const juce::Rectangle<float>& plot)
{
    const auto& lane = geometry::keyLane;
    for (const auto& area : {plot, lane})
    {
        g.setGradientFill(juce::ColourGradient(Palette::inkBlack.brighter(0.08f), 0.0f, area.getY(),
                                               Palette::inkBlack, 0.0f, area.getBottom(), false));
        g.fillRect(area);
        g.setColour(Palette::inkBlack);
        // The frame is drawn one unit outside the area, so it does not cover the outermost pixels
        // of the plot or the lane.
        g.drawRect(area.expanded(1.0f), 1.0f);
    }

    // The cut scale: 0, 12, 24, 36 dB down the plot.
    static const juce::String cutLabels[] = {"0", "-12", "-24", "-36"};
    for (int i = 0; i < 4; ++i)
    {
        // Four lines split the height into thirds: a plot 180 high has them at 0, 60, 120 and 180
        // below its top, for 0 to -36 dB.
        const float y = plot.getY() + (float)i * plot.getHeight() / 3.0f;
        g.setColour(Palette::mossGrey.interpolatedWith(Palette::stone, i == 0 ? 0.25f : 0.10f));
        g.fillRect(plot.getX(), y, plot.getWidth(), 1.0f);
        drawThemeText(g, cutLabels[i], display::scaleLabel(y, 16.0f), 12.0f,
                      i == 0 ? Palette::ivory : Palette::stone, Justification::centredRight);
    }
    drawThemeText(g, "dB", display::scopeScaleUnit, 11.5f, Palette::stone, Justification::centredRight);

    drawVerticalGridLines(g, plot);
    static const juce::String keyLabels[] = {"0", "-30", "-60"};
    for (int i = 0; i < 3; ++i)
    {
        // The key lane is split in halves in the same way, so -30 sits at its middle and -60 at
        // its bottom.
        const float y = lane.getY() + (float)i * lane.getHeight() / 2.0f;
        g.setColour(Palette::mossGrey.interpolatedWith(Palette::stone, 0.10f));
        g.fillRect(lane.getX(), y, lane.getWidth(), 1.0f);
        drawThemeText(g, keyLabels[i], display::scaleLabel(y, 14.0f), 12.0f, Palette::sage,
                      Justification::centredRight);
    }
}

// Kept apart from the cached grid layer, since this lane exists only while a waveform is shown.
void KickScopePainter::paintWaveWell(juce::Graphics& g)
{
    const auto& lane = geometry::waveLane;
    g.setColour(Palette::inkBlack);
    g.fillRect(lane);
    g.setColour(Palette::mossGrey);
    g.fillRect(lane.getX(), lane.getCentreY(), lane.getWidth(), 1.0f);
}

void KickScopePainter::paintWaveLabels(juce::Graphics& g, const ScopePaintState& s, const WaveLaneScale& wave)
{
    const float scale = wave.scale;
    drawThemeText(g, "Audio", display::laneName(geometry::waveLane.getY()), 10.5f, Palette::stone,
                  Justification::centredRight);
    // Two decimals below 1 and one from there up, so small ranges stay readable: 0.25 gives
    // "+/-0.25" and 1.5 gives "+/-1.5".
    drawThemeText(g, "+/-" + juce::String(scale, scale < 1.0f ? 2 : 1),
                  display::laneScale(geometry::waveLane.getY() + 14.0f), 10.5f, Palette::stone,
                  Justification::centredRight);
    // A capture without audio names no signals, in step with the message that paint puts in the
    // lane.
    if (s.navigation->isFrozen() && !wave.anyBin)
        return;
    const auto shown = WaveSignals::of(s.kickWaveform);
    float legendX = 600.0f;
    auto legend = [&](const char* text, juce::Colour colour)
    {
        g.setColour(colour);
        g.fillRoundedRectangle(display::legendSwatch(legendX), 1.0f);
        drawThemeText(g, text, display::legendText(legendX + 19.0f, 50.0f), 11.5f, Palette::stone,
                      Justification::centredLeft);
        // Only a signal that is shown moves the position on, so no gaps appear: with input and key
        // alone they stand at 600 and 670.
        legendX += 70.0f;
    };
    if (shown.input)
        legend("Input", Palette::steelBlue);
    if (shown.output)
        legend("Output", Palette::mint);
    if (shown.key)
        legend("Key", Palette::amberLight);
}

void KickScopePainter::paintRulerBand(juce::Graphics& g, const ScopePaintState& s, const FrameGeometry& geo,
                                      const juce::Rectangle<float>& plot)
{
    const auto& nav = *s.navigation;
    const auto& r = nav.getRuler();
    if (!nav.isFrozen() || !r.active)
        return;
    const int start = nav.getViewStart(), end = nav.getViewEnd();
    // An end outside the view is held at the view's edge. The lower limit is one frame before the
    // start because a frame is measured at its right edge. With a view of 60 to 120 and a ruler
    // from 40 to 90, the band runs from the right of frame 59 to frame 90. A ruler wholly outside
    // collapses to one point and fills nothing.
    const int lo = std::clamp(r.lo(), start - 1, end - 1), hi = std::clamp(r.hi(), start - 1, end - 1);
    // An end on a hit's frame sits on the hit.
    const auto endX = [&](int i)
    {
        // The index is checked before the window is read, because the clamp gives -1 when the view
        // starts at frame 0.
        const bool onHit = i >= 0 && i < ScopeWindow::numFrames && (*s.window)[i].valid && (*s.window)[i].hit;
        return onHit ? geo.hitX(i, (*s.window)[i].hitPosition) : geo.right(i);
    };
    // Only an end that was not moved by the clamp may sit on a hit. A held end takes the plain
    // frame edge.
    const float x0 = lo == r.lo() ? endX(lo) : geo.right(lo), x1 = hi == r.hi() ? endX(hi) : geo.right(hi);
    g.setColour(Palette::skyBlue.withAlpha(r.dragging ? 0.15f : 0.10f));
    if (x1 > x0)
    {
        g.fillRect(juce::Rectangle<float>::leftTopRightBottom(x0, plot.getY(), x1, plot.getBottom()));
        g.fillRect(juce::Rectangle<float>::leftTopRightBottom(x0, geometry::keyLane.getY(), x1,
                                                              geometry::keyLane.getBottom()));
        g.setColour(Palette::skyBlue.withAlpha(0.52f));
        g.fillRect(x0, plot.getY(), x1 - x0, 1.0f);
    }
    // The ends are brackets opening towards the measured range, a paler blue than the selected hit, whose
    // marker is a triangle of the display's sky blue: the two often sit a few pixels apart.
    const auto rulerColour = Palette::skyBlue.interpolatedWith(Palette::ivory, 0.4f);
    for (int endpoint : {r.lo(), r.hi()})
    {
        if (!nav.isInView(endpoint))
            continue;
        const float x = endX(endpoint);
        const bool keyed = endpoint == r.keyboardEndpoint;
        // The lower end opens to the right and the upper to the left. When both ends share a
        // frame, both passes count as the lower one and open to the right.
        const float inward = endpoint == r.lo() ? 1.0f : -1.0f;
        g.setColour(rulerColour.withAlpha(keyed ? 1.0f : 0.8f));
        g.fillRect(x - 0.75f, plot.getY() - 7.0f, 1.5f, geometry::keyLane.getBottom() - plot.getY() + 7.0f);
        // The bracket's arm is 6 long and starts flush with the post's outer side: from x - 0.75
        // to x + 5.25 at the lower end, and from x - 5.25 to x + 0.75 at the upper.
        g.fillRect(inward > 0.0f ? x - 0.75f : x + 0.75f - 6.0f, plot.getY() - 7.0f, 6.0f, 1.75f);
    }
}

// Works from back to front: the flash of the newest hit, the plain markers, then the selected hit
// and the previewed one, which stay on top where markers crowd together.
void KickScopePainter::paintHits(juce::Graphics& g, const ScopePaintState& s, const FrameGeometry& geo,
                                 const juce::Rectangle<float>& plot)
{
    const auto& nav = *s.navigation;
    const auto& w = *s.window;
    const auto& snap = *s.snapshot;
    const bool frozen = nav.isFrozen();
    const auto& lane = geometry::keyLane;
    const bool ruler = frozen && nav.getRuler().active;

    // The newest hit in view, for the flash.
    int newest = -1;
    for (int i = nav.getViewEnd() - 1; i >= nav.getViewStart(); --i)
        if (w[i].valid && w[i].hit)
        {
            newest = i;
            break;
        }
    float flash = 0.0f;
    if (!frozen && newest >= 0)
    {
        // The flash is capped by the hit's age as well as by the state's own value. A hit 18
        // frames old has an age of 0.15, so its flash is at most 0.5, and from 36 frames on there
        // is none.
        const float age = (float)(lastFrame - newest) / 120.0f;
        if (age < 0.3f)
            flash = std::min(s.hitFlash, 1.0f - age / 0.3f);
    }
    if (flash > 0.0f)
    {
        const float x = geo.hitX(newest, w[newest].hitPosition);
        const float intensity = flash * 0.29f;
        // The glow widens as it fades: the radius is about 9.4 at full flash and approaches 11 as
        // the flash nears zero.
        const float radius = (1.0f - intensity) * 5.5f + 5.5f;
        g.setGradientFill(juce::ColourGradient(Palette::amberLight.withAlpha(intensity), x, plot.getCentreY(),
                                               Palette::amberLight.withAlpha(0.0f), x + radius,
                                               plot.getCentreY(), true));
        g.fillRect(juce::Rectangle<float>::leftTopRightBottom(x - radius, plot.getY(), x + radius,
                                                              lane.getBottom()));
    }

    // Selection and preview are indices into the snapshot's retained hits and are turned into
    // frames here, with -1 for none. Both apply only to a frozen scope.
    const int selectedFrame =
        frozen && snap.getSelectedHit() >= 0 ? snap.retainedHit(snap.getSelectedHit()) : -1;
    const int previewFrame =
        frozen && nav.getPreviewHit() >= 0 && nav.getPreviewHit() < snap.retainedHitCount()
            ? snap.retainedHit(nav.getPreviewHit())
            : -1;

    // With a ruler active the line skips the space between the plot and the key lane. Without one
    // it runs through in a single piece.
    auto markerLine = [&](float x, juce::Colour colour)
    {
        g.setColour(colour);
        if (ruler)
        {
            g.fillRect(x - 0.5f, plot.getY(), 1.0f, plot.getHeight());
            g.fillRect(x - 0.5f, lane.getY(), 1.0f, lane.getHeight());
        }
        else
            g.fillRect(x - 0.5f, plot.getY(), 1.0f, lane.getBottom() - plot.getY());
    };
    auto triangle = [&](float x, float halfWidth)
    {
        juce::Path t;
        t.addTriangle(x - halfWidth, plot.getY() - 7.0f, x + halfWidth, plot.getY() - 7.0f, x,
                      plot.getY() - 1.0f);
        g.fillPath(t);
    };

    for (int i = nav.getViewStart(); i < nav.getViewEnd(); ++i)
    {
        const auto& f = w[i];
        // Hits that are emphasised later are skipped, so that two translucent lines do not add up.
        // The previewed hit is skipped only without a ruler, since with one it is not emphasised
        // and would vanish altogether.
        if (!f.valid || !f.hit || i == selectedFrame || (i == previewFrame && !ruler))
            continue;
        const float x = geo.hitX(i, f.hitPosition);
        const float boost = i == newest ? 0.34f * flash : 0.0f;
        markerLine(x, Palette::amberLight.withAlpha(0.38f + boost));
        g.setColour(Palette::amberLight.withAlpha(0.9f));
        if (frozen)
            triangle(x, 2.25f);
        else
        {
            // The live marker swells from 2.5 to 4.5 wide at full flash.
            const float width = 2.0f * flash + 2.5f;
            g.fillRoundedRectangle(x - width * 0.5f, plot.getY(), width, 6.0f, width * 0.5f);
        }
    }

    auto emphasised = [&](int frame, juce::Colour colour, juce::Colour cutDot, juce::Colour keyDot)
    {
        // The test for a negative frame has to come first, because the window is indexed by it in
        // the last test.
        if (frame < 0 || !nav.isInView(frame) || !w[frame].valid)
            return;
        const auto& f = w[frame];
        const float x = geo.hitX(frame, f.hitPosition);
        markerLine(x, colour.withAlpha(0.86f));
        g.setColour(colour);
        triangle(x, 3.5f);
        // The line stands at the hit's position within the frame, but the dots sit at the frame's
        // right edge, where paintHover places its dots too.
        const float right = geo.right(frame);
        g.setColour(cutDot);
        g.fillEllipse(
            juce::Rectangle<float>(5.0f, 5.0f).withCentre({right, geometry::cutToY(plot, f.reductionDb)}));
        g.setColour(keyDot);
        g.fillEllipse(juce::Rectangle<float>(5.0f, 5.0f)
                          .withCentre({right, geometry::keyLevelToY(keyLevelDbfs(f.keyPeak))}));
    };
    emphasised(selectedFrame, Palette::skyBlue, Palette::steelBlue, Palette::sage);
    // A preview of the hit that is already selected keeps the selection's colours.
    if (!ruler && previewFrame != selectedFrame)
        emphasised(previewFrame, Palette::ivory, Palette::ivory, Palette::ivory);
}

void KickScopePainter::paintDetectorLines(juce::Graphics& g, const ScopePaintState& s)
{
    const bool frozen = s.navigation->isFrozen();
    // A frozen scope shows the threshold stored at the freeze, so moving the control afterwards
    // does not change what the capture was measured against.
    const float t = frozen ? s.snapshot->settingsAtFreeze().thresholdDbfs : s.thresholdDb;
    // Without a finite threshold there is no position to draw at, so the lines, the handle and the
    // labels are all left out.
    if (!std::isfinite(t))
        return;
    const auto& lane = geometry::keyLane;
    const float yOpen = geometry::keyLevelToY(t);
    // The close line lies 6 dB under the open one and is drawn only above the lane's floor: a
    // threshold of -50 closes at -56 and shows it, while one of -54 would close at -60 and does
    // not.
    const bool closeShown = t - 6.0f > -60.0f;
    const float yClose = geometry::keyLevelToY(t - 6.0f);
    // How strongly the band, lines and handle stand out: full while dragging, otherwise the
    // state's highlight value, and zero when frozen, where the threshold cannot be dragged here.
    const float d = frozen ? 0.0f : (s.thresholdDragging ? 1.0f : s.thresholdHighlight);
    if (d > 0.0f && closeShown)
    {
        g.setColour(Palette::skyBlue.withAlpha(0.22f * d));
        g.fillRect(juce::Rectangle<float>::leftTopRightBottom(lane.getX(), yOpen, lane.getRight(), yClose));
    }
    g.setColour(Palette::skyBlue.withAlpha(0.62f + 0.3f * d));
    dashedHorizontal(g, lane.getX(), lane.getRight(), yOpen, 9.0f, 4.0f, 1.0f);
    if (closeShown)
    {
        g.setColour(Palette::skyBlue.withAlpha(0.5f + 0.3f * d));
        dashedHorizontal(g, lane.getX(), lane.getRight(), yClose, 1.5f, 4.0f, 1.0f);
    }
    if (!frozen)
    {
        // The handle: drag it to set the Threshold.
        const juce::Rectangle<float> handle{display::thresholdHandleX, yOpen - 4.0f, 8.0f, 8.0f};
        fillAndStrokeRoundedRect(g, handle,
                                 Palette::inkBlack.interpolatedWith(Palette::skyBlue, 0.25f + 0.5f * d),
                                 Palette::skyBlue, 2.0f);
        juce::Path arrows;
        const float cx = handle.getCentreX(), cy = handle.getCentreY();
        arrows.addTriangle(cx - 2.0f, cy - 0.7f, cx + 2.0f, cy - 0.7f, cx, cy - 3.0f);
        arrows.addTriangle(cx - 2.0f, cy + 0.7f, cx + 2.0f, cy + 0.7f, cx, cy + 3.0f);
        g.setColour(Palette::ivory);
        g.fillPath(arrows);
    }
    // Without follow the lines and the handle remain, and only the text is dropped.
    if (!s.follow)
        return;
    auto labels = [t](juce::Graphics& to)
    {
        const auto level = [](float v) { return juce::String(v, 1) + " dBFS"; };
        drawThemeText(to, "Open " + level(t), display::openLabel, 10.5f, Palette::skyBlue,
                      Justification::centredRight);
        drawThemeText(to, "Close " + level(t - 6.0f), display::closeLabel, 10.5f,
                      Palette::skyBlue.withAlpha(0.75f), Justification::centredRight);
    };
    if (frozen)
    {
        labels(g);
        return;
    }
    // Live, the labels lie among the moving traces and are repainted with them: their text is set once.
    if (t != labelsThreshold)
    {
        labelsThreshold = t;
        detectorLabels.invalidate();
    }
    if (g.clipRegionIntersects(detectorLabelArea))
        detectorLabels.draw(g, detectorLabelArea, labels);
}

void KickScopePainter::paintHover(juce::Graphics& g, const ScopePaintState& s, const FrameGeometry& geo,
                                  const juce::Rectangle<float>& plot, bool anyValid)
{
    const auto& nav = *s.navigation;
    // The readout steps aside during a ruler drag, and the flag for valid frames spares a search
    // that could find nothing.
    if (!s.hoverX || nav.getRuler().dragging || !anyValid)
        return;
    const auto& w = *s.window;
    const float px = *s.hoverX;
    int frame = nav.frameAt(px);
    if (!w[frame].valid)
    {
        // The nearest valid frame in view stands in.
        int best = -1;
        // The search widens one frame at a time and tries the earlier frame first, so a tie goes
        // left: from 50, with 48 and 52 valid, it takes 48. The view test comes before the window
        // is read and keeps the index in range.
        for (int d = 1; d < nav.getSpanFrames() && best < 0; ++d)
            for (int c : {frame - d, frame + d})
                if (best < 0 && nav.isInView(c) && w[c].valid)
                    best = c;
        if (best < 0)
            return;
        frame = best;
    }
    const auto& f = w[frame];
    // The line and dots snap to the frame's right edge, while the box below follows the pointer
    // itself.
    const float x = geo.right(frame);
    const auto& lane = geometry::keyLane;
    g.setColour(Palette::inkBlack);
    g.fillRect(x - 1.5f, plot.getY(), 3.0f, lane.getBottom() - plot.getY());
    g.setColour(Palette::ivory);
    g.fillRect(x - 0.5f, plot.getY(), 1.0f, lane.getBottom() - plot.getY());
    g.setColour(Palette::amber);
    g.fillEllipse(juce::Rectangle<float>(6.0f, 6.0f).withCentre({x, geometry::cutToY(plot, f.reductionDb)}));
    g.setColour(Palette::sage);
    g.fillEllipse(
        juce::Rectangle<float>(6.0f, 6.0f).withCentre({x, geometry::keyLevelToY(keyLevelDbfs(f.keyPeak))}));

    const bool rightHalf = px > plot.getCentreX();
    const auto box = display::scopeHoverBox(px, rightHalf);
    fillAndStrokeRoundedRect(g, box, Palette::inkBlack.withAlpha(0.94f), Palette::lineGrey, 4.0f);
    const bool frozen = nav.isFrozen();
    // The window's newest frame is highlighted only when frozen, where it is the point of the
    // freeze.
    const bool newestFrame = frame == lastFrame;
    drawThemeText(g, frameAgeText(frame, frozen), {box.getX() + 8.0f, box.getY() + 4.0f, 90.0f, 16.0f}, 12.0f,
                  frozen && newestFrame ? Palette::skyBlue : Palette::ivory, Justification::centredLeft,
                  true);
    if (f.hit)
    {
        const juce::Rectangle<float> badge{box.getRight() - 58.0f, box.getY() + 5.0f, 52.0f, 15.0f};
        g.setColour(Palette::amberLight.withAlpha(0.12f));
        g.fillRoundedRectangle(badge, 3.0f);
        drawThemeText(g, "Kick hit", badge, 10.5f, Palette::amberLight, Justification::centred, true);
    }
    auto row = [&](int r, const char* label, const juce::String& value, juce::Colour colour)
    {
        // Rows start 22 below the box's top, under the age and the hit badge, and are 16 apart, so
        // the third begins at 54.
        const float y = box.getY() + 22.0f + (float)r * 16.0f;
        drawThemeText(g, label, {box.getX() + 8.0f, y, 40.0f, 16.0f}, 11.5f, Palette::stone,
                      Justification::centredLeft);
        drawThemeText(g, value, {box.getX() + 48.0f, y, 95.0f, 16.0f}, 11.5f, colour,
                      Justification::centredRight);
    };
    row(0, "Cut", cutText(f.reductionDb), Palette::amber);
    row(1, "Key", keyLevelText(f.keyPeak), Palette::sage);
    row(2, "Gate", f.gateOpen ? "Open" : "Closed", f.gateOpen ? Palette::skyBlue : Palette::stone);
}

void KickScopePainter::paintTimeAxis(juce::Graphics& g, const ScopePaintState& s)
{
    const auto& nav = *s.navigation;
    const bool frozen = nav.isFrozen();
    const int end = nav.getViewEnd();
    // Live, the row belongs to the undo/redo message while it shows. Frozen, the labels take a narrower row
    // just under the key lane, above the overview strip, at the same size.
    if (!frozen && s.showToast)
        return;
    const float top = frozen ? geometry::frozenTimeAxisRow.getY() : 326.0f;
    const float height = frozen ? geometry::frozenTimeAxisRow.getHeight() : 20.0f;
    const float size = 11.5f;
    for (int k = 0; k <= 4; ++k)
    {
        // Five labels stand at the quarters of the plot. The first and last are aligned inwards so
        // that their text stays within its edges, and the others are centred on their position.
        const float x = (float)display::plotLeft + (float)k * (float)display::plotWidth / 4.0f;
        const auto text = timeAxisLabel(k, nav.getSpanFrames(), end, frozen);
        juce::Rectangle<float> r;
        Justification j = Justification::centred;
        if (k == 0)
        {
            r = {x, top, 80.0f, height};
            j = Justification::centredLeft;
        }
        else if (k == 4)
        {
            // The last label gets more room when the frozen view reaches the end of the history,
            // the same case that turns it amber below.
            const float width = frozen && end == ScopeNavigation::windowFrames ? 96.0f : 76.0f;
            r = {x - width, top, width, height};
            j = Justification::centredRight;
        }
        else
            r = {x - 30.0f, top, 60.0f, height};
        const bool freezePoint = k == 4 && frozen && end == ScopeNavigation::windowFrames;
        drawThemeText(g, text, r, size,
                      freezePoint ? Palette::amberLight
                      : k == 4    ? Palette::ivory
                                  : Palette::stone,
                      j);
    }
}

void KickScopePainter::paintStatusRow(juce::Graphics& g, const ScopePaintState& s,
                                      const juce::String& frozenStatus)
{
    // The qualifier selects the free function. Without it the name would find this method, which
    // takes the same arguments, and call itself without end.
    scope::paintStatusRow(g, s, frozenStatus);
}

} // namespace quill::scope
