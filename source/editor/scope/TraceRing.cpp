/*
 * Keeps a scrolling picture in a wrapping image, with an opaque copy over the underlay beside it.
 * A paint calls prepare(), then setUnderlay(), which sizes the copy to the image, then the
 * redraws, finishRedraws() and the blits. The composeAll flag ties these together: while it is
 * set, redraws leave composing to finishRedraws().
 */
#include "editor/scope/TraceRing.h"

#include "editor/display/LayerCache.h"

namespace quill::scope
{

bool TraceRing::prepare(int columns, juce::Range<int> rows)
{
    // Room for the view and a few ticks' worth beyond it, so that what scrolls in has been drawn.
    const int width = juce::jmax(16, columns + 64);
    // The slack avoids a new image at each small resize. 800 columns make an image 864 wide: it is
    // kept for 840 (856 needed), replaced for 860 (876 needed), and replaced for 500, where the
    // limit is 820.
    if (image.isValid() && image.getWidth() >= columns + 16 && image.getWidth() <= width + 256 &&
        rows == rowRange)
        return true;
    image = juce::Image(juce::Image::ARGB, width, juce::jmax(1, rows.getLength()), true);
    rowRange = rows;
    composeAll = true;
    return false;
}

void TraceRing::setUnderlay(const TraceUnderlay& u)
{
    underlay = &u;
    const int height = juce::jmax(1, (int)u.colours.size());
    if (!composed.isValid() || composed.getWidth() != image.getWidth() || composed.getHeight() != height)
    {
        // The new copy's pixels are not initialised, so it has to be composed in full before a
        // blit reads it.
        composed = juce::Image(juce::Image::RGB, juce::jmax(1, image.getWidth()), height, false);
        composeAll = true;
    }
    if (u.version != composedVersion)
        composeAll = true;
}

void TraceRing::finishRedraws()
{
    if (composeAll && underlay != nullptr)
    {
        compose(0, image.getWidth());
        composedVersion = underlay->version;
        composeAll = false;
    }
}

void TraceRing::compose(int x, int width)
{
    if (underlay == nullptr || width <= 0)
        return;
    const auto& colours = underlay->colours;
    const int height = juce::jmin(composed.getHeight(), (int)colours.size());
    {
        // The pixel access has to end before a Graphics draws on the same image, hence the inner
        // block.
        const juce::Image::BitmapData out(composed, x, 0, width, height, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
        {
            juce::PixelRGB colour;
            colour.set(colours[(size_t)y]);
            auto* pixel = out.getLinePointer(y);
            for (int i = 0; i < width; ++i, pixel += out.pixelStride)
                reinterpret_cast<juce::PixelRGB*>(pixel)->set(colour);
        }
    }
    juce::Graphics g(composed);
    g.reduceClipRegion(x, 0, width, height);
    g.setOpacity(1.0f);
    // With rows from 100 and an underlay from 120, the traces land at y = -20, which lines up
    // their device rows.
    g.drawImageAt(image.getClippedImage({x, 0, width, image.getHeight()}), x,
                  rowRange.getStart() - underlay->top);
}

void TraceRing::blit(juce::Graphics& g, std::int64_t from, std::int64_t to, std::int64_t offset, float scale,
                     juce::Range<int> rows, bool fromComposed) const
{
    const auto& source = fromComposed ? composed : image;
    const int sourceTop = fromComposed && underlay != nullptr ? underlay->top : rowRange.getStart();
    rows = rows.getIntersectionWith({sourceTop, sourceTop + source.getHeight()});
    if (rows.isEmpty())
        return;
    forEachPiece(from, to,
                 [&](std::int64_t start, int x, int width)
                 {
                     display::blitDevicePixels(
                         g, source.getClippedImage({x, rows.getStart() - sourceTop, width, rows.getLength()}),
                         {(int)(start + offset), rows.getStart()}, scale);
                 });
}

} // namespace quill::scope
