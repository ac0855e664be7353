#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace quill::scope
{

// An image of device pixels that wraps around in x, for a picture that scrolls: column c of the image holds
// the columns c + k x width of an endless strip. What is drawn for a place on the strip stays valid while the
// view moves over it, so a tick draws only the columns that changed, and the view shows the image in one or
// two blits.
class TraceRing
{
public:
    // Sizes the image for at least `columns` absolute columns shown at once, over device rows `rows`.
    // Returns whether what it holds was kept (false: everything must be drawn again).
    bool prepare(int columns, juce::Range<int> rows);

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
                         juce::Graphics g(image);
                         g.reduceClipRegion(x, 0, width, image.getHeight());
                         g.addTransform(juce::AffineTransform::scale(scale).translated(
                             (float)-(start - x), (float)-rowRange.getStart()));
                         draw(g);
                     });
    }

    // Shows the strip's columns [from, to) at device columns column + offset (and at their rows), in a
    // context whose transform scales canvas units by `scale`.
    void blit(juce::Graphics& g, std::int64_t from, std::int64_t to, std::int64_t offset, float scale) const;

    int getWidth() const noexcept { return image.getWidth(); }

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

    juce::Image image;
    juce::Range<int> rowRange;
};

} // namespace quill::scope
