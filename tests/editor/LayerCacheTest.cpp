// Cached layers are copied to the screen, never resampled: at every zoom the pixels a blit leaves are the
// layer's own, wherever the repainted area starts.
#include "editor/display/LayerCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quill::display
{
namespace
{

// A layer whose neighbouring device pixels all differ, so that any resampling shows.
void paintCheckerLayer(juce::Graphics& g, juce::Rectangle<int> area, float scale)
{
    const juce::Graphics::ScopedSaveState keep(g);
    g.addTransform(juce::AffineTransform::scale(1.0f / scale));
    const auto device = (area.toFloat() * scale).getSmallestIntegerContainer();
    for (int y = device.getY(); y < device.getBottom(); ++y)
        for (int x = device.getX(); x < device.getRight(); ++x)
        {
            g.setColour(
                juce::Colour((juce::uint8)(x * 37), (juce::uint8)(y * 91), (juce::uint8)((x + y) * 13)));
            g.fillRect(x, y, 1, 1);
        }
}

// Counts the whole device pixels of `painted` (screen coordinates) that are not the layer's pixel `shift`
// away.
int pixelsNotCopied(const juce::Image& screen, const juce::Image& layer, juce::Rectangle<int> painted,
                    juce::Point<int> shift)
{
    int wrong = 0;
    for (int y = painted.getY(); y < painted.getBottom(); ++y)
        for (int x = painted.getX(); x < painted.getRight(); ++x)
            if (screen.getBounds().contains(x, y) && layer.getBounds().contains(x - shift.x, y - shift.y) &&
                screen.getPixelAt(x, y) != layer.getPixelAt(x - shift.x, y - shift.y))
                ++wrong;
    return wrong;
}

TEST(LayerCache, BlitsCopyTheLayersOwnPixelsAtEveryZoom)
{
    const float scales[]{0.5f, 0.75f, 0.85f, 1.0f, 1.25f, 1.5f};
    const juce::Rectangle<int> area{30, 20, 200, 120};
    // Repainted areas (the view's pixels) at odd places, as a playhead strip or a meter's column would be.
    const juce::Rectangle<int> clips[]{
        {30, 20, 200, 120}, {93, 21, 7, 99}, {139, 57, 3, 3}, {31, 119, 197, 1}};
    // A window repaints into an image that holds only the invalid region: its top left (device pixels).
    const juce::Point<int> regions[]{{0, 0}, {137, 59}, {44, 181}};
    // Where the view sits in the face: at 150 % an odd place falls between device pixels.
    const juce::Point<int> views[]{{0, 0}, {22, 79}};
    for (float scale : scales)
        for (const auto& clip : clips)
            for (const auto region : regions)
                for (const auto view : views)
                {
                    SCOPED_TRACE(juce::String(scale) + " " + clip.toString() + " " + region.toString() + " " +
                                 view.toString());
                    LayerCache cache(true);
                    juce::Image screen(juce::Image::ARGB, 420, 300, true);
                    {
                        juce::Graphics g(screen);
                        g.setOrigin(-region);
                        g.addTransform(juce::AffineTransform::scale(scale));
                        g.setOrigin(view);
                        g.reduceClipRegion(clip);
                        cache.draw(g, area,
                                   [&](juce::Graphics& layer) { paintCheckerLayer(layer, area, scale); });
                    }
                    // Only the pixels the clip covers whole: its edges are blended by coverage.
                    const auto viewAt = view.toFloat() * scale - region.toFloat();
                    const auto onScreen = clip.toFloat() * scale + viewAt;
                    const auto painted = juce::Rectangle<int>::leftTopRightBottom(
                        (int)std::ceil(onScreen.getX()), (int)std::ceil(onScreen.getY()),
                        (int)std::floor(onScreen.getRight()), (int)std::floor(onScreen.getBottom()));
                    const auto origin = cache.getOrigin();
                    // A view between device pixels lands its layer on the nearer whole pixel: a copy either
                    // way.
                    int fewest = std::numeric_limits<int>::max();
                    for (const float x : {std::floor(viewAt.x), std::ceil(viewAt.x)})
                        for (const float y : {std::floor(viewAt.y), std::ceil(viewAt.y)})
                            fewest =
                                std::min(fewest, pixelsNotCopied(screen, cache.getImage(), painted,
                                                                 origin + juce::Point<int>((int)x, (int)y)));
                    EXPECT_EQ(fewest, 0);
                }
}

} // namespace
} // namespace quill::display
