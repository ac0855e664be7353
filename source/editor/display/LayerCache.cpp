#include "editor/display/LayerCache.h"

#include <cmath>

namespace quill::display
{

void LayerCache::render(juce::Rectangle<int> area, float scale)
{
    const int left = (int)std::floor((float)area.getX() * scale);
    const int top = (int)std::floor((float)area.getY() * scale);
    const int right = (int)std::ceil((float)area.getRight() * scale);
    const int bottom = (int)std::ceil((float)area.getBottom() * scale);
    const int width = juce::jmax(1, right - left), height = juce::jmax(1, bottom - top);
    origin = {left, top};
    if (image.isValid() && image.getWidth() == width && image.getHeight() == height)
        image.clear(image.getBounds());
    else
        image = juce::Image(opaque ? juce::Image::RGB : juce::Image::ARGB, width, height, true);
    cachedArea = area;
    cachedScale = scale;
    valid = true;
    ++renders;
}

void blitDevicePixels(juce::Graphics& g, const juce::Image& image, juce::Point<int> origin, float scale)
{
    const auto clip = (g.getClipBounds().toFloat() * scale).getSmallestIntegerContainer().expanded(1);
    const auto part = image.getBounds().getIntersection(clip - origin);
    if (part.isEmpty())
        return;
    // The scale and its inverse multiply out to within a rounding error of a plain copy, and so does the
    // offset: at 150 % a clip that starts at device pixel 139 comes back as 138.99998. The renderer copies
    // only offsets within an eighth of a pixel above a whole one and resamples every other; asked for low
    // quality it rounds to the nearest pixel instead, which is what a layer made on device pixels wants.
    const juce::Graphics::ScopedSaveState keep(g);
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    g.setOpacity(1.0f); // an image is drawn with the opacity of the colour last set
    g.drawImageTransformed(
        part == image.getBounds() ? image : image.getClippedImage(part),
        juce::AffineTransform::translation((float)(origin.x + part.getX()), (float)(origin.y + part.getY()))
            .scaled(1.0f / scale));
}

void LayerCache::blit(juce::Graphics& g) const
{
    blitDevicePixels(g, image, origin, cachedScale);
}

} // namespace quill::display
