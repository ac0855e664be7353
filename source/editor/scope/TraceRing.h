#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

namespace quill::scope
{

// What lies beneath the traces, in device pixels, where it is the same in every column of the plot: a colour
// for each device row from `top` on, the runs of rows where that holds (`bands`), and the screen's device
// columns over which it holds in them (`columns`). Elsewhere (the rows where it varies along the plot, the
// columns beyond the plot's ends) the traces are shown over the layer beneath them. `version` moves whenever
// any of it changes.
struct TraceUnderlay
{
    int top = 0;
    std::vector<juce::PixelARGB> colours;
    std::vector<juce::Range<int>> bands; // device rows, ascending
    juce::Range<int> columns;
    std::uint64_t version = 0;

    int bottom() const noexcept { return top + (int)colours.size(); }

    // Splits device columns [left, right) of rows top..bottom() into rectangles: fn(rectangle, composed),
    // composed meaning that the ring's opaque copy shows there.
    template <typename Fn> void forEachPart(int left, int right, Fn&& fn) const
    {
        int row = top;
        auto fixed = [&](int to)
        {
            if (to > row)
                fn(juce::Rectangle<int>(left, row, right - left, to - row), false);
        };
        for (const auto& band : bands)
        {
            fixed(band.getStart());
            const int l = juce::jlimit(left, right, columns.getStart()),
                      r = juce::jlimit(left, right, columns.getEnd());
            const int h = band.getLength();
            if (l > left)
                fn(juce::Rectangle<int>(left, band.getStart(), l - left, h), false);
            if (r > l)
                fn(juce::Rectangle<int>(l, band.getStart(), r - l, h), true);
            if (right > r)
                fn(juce::Rectangle<int>(r, band.getStart(), right - r, h), false);
            row = band.getEnd();
        }
        fixed(bottom());
    }
};

// An image of device pixels that wraps around in x, for a picture that scrolls: column c of the image holds
// the columns c + k x width of an endless strip. What is drawn for a place on the strip stays valid while the
// view moves over it, so a tick draws only the columns that changed, and the view shows the image in one or
// two blits.
//
// Beside the traces (drawn with alpha, over nothing) the ring keeps them composed over an underlay, in an
// opaque image of the underlay's rows: where the underlay holds, the screen shows that copy (a plain copy of
// pixels, no blending), and the traces' own image only elsewhere.
class TraceRing
{
public:
    // Sizes the image for at least `columns` absolute columns shown at once, over device rows `rows`.
    // Returns whether what it holds was kept (false: everything must be drawn again).
    bool prepare(int columns, juce::Range<int> rows);

    // The underlay of the following redraws and blits (it must outlive them). A new version composes the
    // whole ring again.
    void setUnderlay(const TraceUnderlay& underlay);

    // Clears the strip's columns [from, to) (at most the image's width) and draws them again with
    // draw(juce::Graphics&), which paints in units that `scale` turns into the strip's columns (and into
    // device rows, the image's first row being the first of `rows`). Nothing outside those columns is
    // touched.
    template <typename Draw> void redraw(std::int64_t from, std::int64_t to, float scale, Draw&& draw)
    {
        forEachPiece(from, to,
                     [&](std::int64_t start, int x, int width)
                     {
                         image.clear({x, 0, width, image.getHeight()});
                         {
                             juce::Graphics g(image);
                             g.reduceClipRegion(x, 0, width, image.getHeight());
                             g.addTransform(juce::AffineTransform::scale(scale).translated(
                                 (float)-(start - x), (float)-rowRange.getStart()));
                             draw(g);
                         }
                         if (!composeAll)
                             compose(x, width);
                     });
    }

    // Brings the opaque copy up to date after the redraws.
    void finishRedraws();

    // Shows the strip's columns [from, to) at device columns column + offset, in their device rows within
    // `rows`, in a context whose transform scales canvas units by `scale`: from the traces' own image, or
    // (`composed`) from their copy over the underlay.
    void blit(juce::Graphics& g, std::int64_t from, std::int64_t to, std::int64_t offset, float scale,
              juce::Range<int> rows, bool composed = false) const;

    int getWidth() const noexcept { return image.getWidth(); }
    juce::Range<int> getRows() const noexcept { return rowRange; }

private:
    // Splits absolute columns [from, to) where the image wraps: fn(first absolute column, image x, width).
    template <typename Fn> void forEachPiece(std::int64_t from, std::int64_t to, Fn&& fn) const
    {
        const std::int64_t width = image.getWidth();
        if (width <= 0 || to <= from)
            return;
        to = std::min(to, from + width);
        while (from < to)
        {
            const auto x = (int)(((from % width) + width) % width);
            const auto piece = std::min<std::int64_t>(to - from, width - x);
            fn(from, x, (int)piece);
            from += piece;
        }
    }
    // Composes the image's columns [x, x + width) over the underlay into the opaque copy.
    void compose(int x, int width);

    juce::Image image, composed;
    juce::Range<int> rowRange;
    const TraceUnderlay* underlay = nullptr;
    std::uint64_t composedVersion = 0;
    bool composeAll = true;
};

} // namespace quill::scope
