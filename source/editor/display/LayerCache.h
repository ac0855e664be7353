#pragma once

#include <juce_graphics/juce_graphics.h>

#include <utility>

namespace quill::display
{

// Draws the image whose top left lies at device pixel `origin`, in a context whose transform scales canvas
// units by `scale`: only the part under the clip, on whole device pixels, so the copy costs the pixels
// repainted and no more (the renderer builds its table for the whole image it is given).
void blitDevicePixels(juce::Graphics& g, const juce::Image& image, juce::Point<int> origin, float scale);

// A layer of the face rendered once at the screen's pixel scale and from then on only blitted, until its
// owner says that what it shows changed (or the scale or the area does). Filling or stroking a long path
// costs the same whatever the clip, because the outline and the edge table are built for the whole path:
// a playhead frame that repaints a thin strip must not pay for the whole curve again.
class LayerCache
{
public:
    // An opaque layer (one that covers its whole area) is kept without alpha: the software renderer draws
    // such an image into the window's ARGB image by converting each pixel, twice as fast as it blends one
    // with alpha.
    explicit LayerCache(bool coversItsArea = false) noexcept : opaque(coversItsArea) {}

    // Forget the image: the next draw renders the layer again.
    void invalidate() noexcept { valid = false; }
    bool isValid() const noexcept { return valid; }
    int getRenderCount() const noexcept { return renders; }

    // Draws the layer over `area` (design pixels), rendering it first with `paint` (which draws in design
    // pixels) when it is not valid for this scale and area. The image sits on whole device pixels, so the
    // blit is a plain copy.
    template <typename Paint> void draw(juce::Graphics& g, juce::Rectangle<int> area, Paint&& paint)
    {
        prepare(g, area, std::forward<Paint>(paint));
        blit(g);
    }

    // Renders the layer as draw() does, without drawing it; returns whether it was rendered now. Its owner
    // then shows parts of it (getImage(), whose top left lies at device pixel getOrigin()).
    template <typename Paint> bool prepare(juce::Graphics& g, juce::Rectangle<int> area, Paint&& paint)
    {
        const float scale = juce::jlimit(0.25f, 4.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
        if (valid && scale == cachedScale && area == cachedArea)
            return false;
        render(area, scale);
        juce::Graphics layer(image);
        layer.addTransform(
            juce::AffineTransform::scale(scale).translated((float)-origin.x, (float)-origin.y));
        paint(layer);
        return true;
    }
    const juce::Image& getImage() const noexcept { return image; }
    juce::Point<int> getOrigin() const noexcept { return origin; }

private:
    void render(juce::Rectangle<int> area, float scale);
    void blit(juce::Graphics& g) const;

    juce::Image image;
    juce::Point<int> origin; // the image's top left, in device pixels
    juce::Rectangle<int> cachedArea;
    float cachedScale = 0.0f;
    bool valid = false;
    int renders = 0;
    bool opaque = false;
};

} // namespace quill::display
