#include "editor/scope/TraceRing.h"

#include "editor/display/LayerCache.h"

namespace quill::scope
{

bool TraceRing::prepare(int columns, juce::Range<int> rows)
{
    // Room for the view and a few ticks' worth beyond it, so that what scrolls in has been drawn.
    const int width = juce::jmax(16, columns + 64);
    if (image.isValid() && image.getWidth() >= columns + 16 && image.getWidth() <= width + 256 &&
        rows == rowRange)
        return true;
    image = juce::Image(juce::Image::ARGB, width, juce::jmax(1, rows.getLength()), true);
    rowRange = rows;
    return false;
}

void TraceRing::blit(juce::Graphics& g, std::int64_t from, std::int64_t to, std::int64_t offset,
                     float scale) const
{
    forEachPiece(from, to,
                 [&](std::int64_t start, int x, int width)
                 {
                     display::blitDevicePixels(g, image.getClippedImage({x, 0, width, image.getHeight()}),
                                               {(int)(start + offset), rowRange.getStart()}, scale);
                 });
}

} // namespace quill::scope
