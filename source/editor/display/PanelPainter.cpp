#include "editor/display/PanelPainter.h"

namespace quill::display
{
namespace
{
// A faint grain over the panel fills, made once: 64 x 64 pixels of seeded noise, tiled.
const juce::Image& noiseTile()
{
    static const juce::Image tile = []
    {
        juce::Image image(juce::Image::ARGB, 64, 64, true);
        juce::Random random(0x504c4e54);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
            {
                const auto v = (juce::uint8)random.nextInt(256);
                image.setPixelAt(x, y, juce::Colour(v, v, v).withAlpha(0.025f));
            }
        return image;
    }();
    return tile;
}
} // namespace

void drawPanel(juce::Graphics& g, juce::Rectangle<float> r, int style)
{
    const float corner = style == 0 ? 11.0f : 6.0f;
    if (style != 0)
        for (int ring = 0; ring < 3; ++ring)
        {
            const float grow = 0.35f * (float)(ring + 1);
            g.setColour(juce::Colours::black.withAlpha(0.08f * (float)(ring + 1)));
            g.drawRoundedRectangle(r.expanded(grow + 0.8f), corner + grow, 1.6f);
        }

    g.setColour(juce::Colour(0xff090c0b));
    g.fillRoundedRectangle(r, corner);

    const auto bevelTop = juce::Colour(style == 1 ? 0xffa5a49bu : 0xff878982u);
    g.setGradientFill(juce::ColourGradient(bevelTop, r.getX(), r.getY(), juce::Colour(0xff141715), r.getX(),
                                           r.getBottom(), false));
    g.drawRoundedRectangle(r.reduced(0.5f), corner, 1.0f);
    g.setColour(juce::Colours::black.withAlpha(0.7f));
    g.drawRoundedRectangle(r.reduced(1.5f), corner - 1.0f, 1.0f);

    const auto inner = r.reduced(2.0f);
    const juce::uint32 fills[3][2] = {
        {0xff343532, 0xff242624}, {0xff3c3c3a, 0xff2a2b29}, {0xff1d1f1e, 0xff101312}};
    const auto& f = fills[juce::jlimit(0, 2, style)];
    g.setGradientFill(juce::ColourGradient(juce::Colour(f[0]), inner.getX(), inner.getY(), juce::Colour(f[1]),
                                           inner.getX(), inner.getBottom(), false));
    g.fillRoundedRectangle(inner, corner - 2.0f);

    {
        juce::Graphics::ScopedSaveState clip(g);
        g.reduceClipRegion(inner.toNearestInt());
        g.setTiledImageFill(noiseTile(), 0, 0, 1.0f);
        g.fillRect(inner);
    }

    g.setColour(juce::Colours::white.withAlpha(0.10f));
    g.drawHorizontalLine((int)inner.getY(), inner.getX() + corner, inner.getRight() - corner);
    g.setColour(juce::Colours::black.withAlpha(0.35f));
    g.drawHorizontalLine((int)inner.getY() + 1, inner.getX() + corner, inner.getRight() - corner);
}

} // namespace quill::display
