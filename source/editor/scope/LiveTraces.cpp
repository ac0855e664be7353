#include "editor/scope/LiveTraces.h"

#include "editor/scope/KickScopePainter.h"

#include <cmath>

namespace quill::scope
{
namespace
{
constexpr int windowFrames = ScopeWindow::numFrames;
constexpr float plotX = ScopeNavigation::plotX, plotWidth = ScopeNavigation::plotWidth;
// How far a frame's drawing reaches past its edges, in canvas units: the wide stroke's half width, its
// mitered joins and a pixel of smoothing.
constexpr float reach = 8.0f;
// How far before the columns being drawn their paths start, so that the lines run in as they do in a
// picture drawn whole.
constexpr float runIn = 12.0f;
// The ring starts afresh before its strip's numbers (device pixels) grow so large that floats lose them.
constexpr std::int64_t rebaseAfter = 16384;

std::int64_t seqOfIndex0(std::uint64_t endSeq) noexcept
{
    return (std::int64_t)endSeq - (windowFrames - 1);
}

// The screen's shift for the view starting at frame firstSeq (see LiveTraces).
std::int64_t screenShift(std::int64_t firstSeq, float frameUnits, float scale) noexcept
{
    return std::llround((double)firstSeq * ((double)scale * (double)frameUnits) - (double)scale * plotX);
}

// Frames placed by their sequence numbers, left(i) = (i + seq0) x width + origin.
FrameGeometry bySequence(int start, std::int64_t seq0, float frameUnits, double origin) noexcept
{
    FrameGeometry geo;
    geo.start = start;
    geo.width = frameUnits;
    geo.bySequence = true;
    geo.seqOffset = seq0;
    geo.origin = origin;
    geo.x0 = geo.left(start);
    return geo;
}
} // namespace

const juce::Rectangle<int> LiveTraces::area = display::traceColumnsFrom(163);

FrameGeometry LiveTraces::geometryFor(std::uint64_t endSeq, int span, float scale) noexcept
{
    const int start = windowFrames - span;
    const auto seq0 = seqOfIndex0(endSeq);
    const float units = plotWidth / (float)span;
    return bySequence(start, seq0, units, -(double)screenShift(seq0 + start, units, scale) / scale);
}

void LiveTraces::draw(juce::Graphics& g, const ScopeWindow& window, std::uint64_t endSeq, const Settings& k,
                      const TraceUnderlay& underlay)
{
    const float s = k.scale;
    const int span = k.span, start = windowFrames - span;
    const auto seq0 = seqOfIndex0(endSeq);
    const float units = plotWidth / (float)span;
    const auto shift = screenShift(seq0 + start, units, s);

    const int left = (int)std::floor((float)area.getX() * s),
              right = (int)std::ceil((float)area.getRight() * s);
    const juce::Range<int> rows{(int)std::floor((float)area.getY() * s),
                                (int)std::ceil((float)area.getBottom() * s)};
    const bool kept = ring.prepare(right - left, rows);
    ring.setUnderlay(underlay);
    const bool sameStrip =
        kept && k.span == shown.span && k.scale == shown.scale && shift >= base && shift - base < rebaseAfter;
    const bool onward = sameStrip && drawn && k == shown && endSeq >= drawnEnd &&
                        endSeq - drawnEnd <= (std::uint64_t)span / 2;
    // Drawn whole on the same strip, the frames come out exactly as they did one by one; a new strip (a new
    // span or scale, or numbers grown large) places them anew, which may move their edges' smoothing.
    if (!sameStrip)
        base = shift;

    // In the ring's strip: column = screen column + shift - base; its units are canvas units that far along.
    const auto geo = bySequence(start, seq0, units, -(double)base / s);
    const std::int64_t from = left + shift - base, to = right + shift - base;
    const float screenLeft = plotX + (float)(shift - base) / s, screenRight = screenLeft + plotWidth;
    auto renderFrames = [&](int first, int cutFrom, int last)
    {
        return [&, first, cutFrom, last](juce::Graphics& r)
        { render(r, window, geo, first, cutFrom, last, screenLeft, screenRight, k); };
    };

    if (!onward)
    {
        ring.redraw(from, to, s, renderFrames(start - 1, start, windowFrames));
        ++fullRedraws;
    }
    else if (endSeq > drawnEnd)
    {
        // The new frames, from a little before the last one drawn: its lines ended there and now go on.
        const int lastDrawn = windowFrames - 1 - (int)(endSeq - drawnEnd);
        const float dirty = geo.right(lastDrawn) - reach;
        int first = lastDrawn;
        while (first > start && geo.right(first - 1) > dirty - runIn)
            --first;
        ring.redraw((std::int64_t)std::floor(dirty * s), to, s, renderFrames(first, first, windowFrames));

        // The view's first columns, where its lines begin now.
        const float edge = geo.right(start) + reach;
        int last = start + 1;
        while (last < windowFrames && geo.left(last) < edge + runIn)
            ++last;
        ring.redraw(from, (std::int64_t)std::ceil(edge * s), s, renderFrames(start - 1, start, last));
    }
    ring.finishRedraws();
    drawn = true;
    shown = k;
    drawnEnd = endSeq;

    // Screen column c shows the strip's column c + shift - base.
    const auto offset = base - shift;
    ring.blit(g, from, to, offset, s, {rows.getStart(), underlay.top});
    underlay.forEachPart(left, right,
                         [&](juce::Rectangle<int> part, bool composed)
                         {
                             ring.blit(g, part.getX() - offset, part.getRight() - offset, offset, s,
                                       {part.getY(), part.getBottom()}, composed);
                         });
    ring.blit(g, from, to, offset, s, {juce::jmax(rows.getStart(), underlay.bottom()), rows.getEnd()});
}

void LiveTraces::render(juce::Graphics& g, const ScopeWindow& window, const FrameGeometry& geo, int first,
                        int cutFrom, int last, float screenLeft, float screenRight, const Settings& k)
{
    const auto plot = geometry::plotFor(k.kickWaveform);
    if (k.kickWaveform > 0)
        paintWaveBars(g, window, geo, cutFrom, last, k.kickWaveform, k.waveScale);
    if (k.shadedUntil != Settings{}.shadedUntil)
        paintUnrecordedShade(g, plot, screenLeft, geo.left((int)(k.shadedUntil - geo.seqOffset)));
    paths.build(window, geo, plot, 1.0f / k.scale, first, cutFrom, last);
    paths.draw(g, plot, screenLeft, screenRight);
}

} // namespace quill::scope
