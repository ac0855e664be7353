/*
 * Paints a themed button in layers from back to front: shadows, body, edge strokes, highlight,
 * then the amber bar when on and the focus ring. The layers above the shadows take their positions
 * from the body rectangle, so they sink with it as press grows.
 */
#include "editor/look/ButtonSurface.h"

#include "editor/look/ThemeHelpers.h"

namespace quill
{

using namespace Palette;

void drawThemeButtonSurface(juce::Graphics& g, juce::Button& button, float hover, float press, bool on)
{
    // Restores the caller's graphics state, such as colour and gradient fill, on return.
    const juce::Graphics::ScopedSaveState state(g);
    const auto b = button.getLocalBounds().toFloat();
    const auto x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();

    // The lowest and faintest shadow comes first: n = 3 lies 2.9 px down at alpha 0.12, n = 1 only
    // 1.3 px down at 0.36. The overlap grows darker towards the button.
    for (int n = 3; n >= 1; --n)
    {
        g.setColour(juce::Colours::black.withAlpha((float)(4 - n) * 0.12f));
        g.fillRoundedRectangle(x + 0.5f, y + 0.5f + 0.8f * (float)n, w - 1.0f, h - 1.0f, 4.0f);
    }
    g.setColour(juce::Colours::black.withAlpha(0.85f));
    g.fillRoundedRectangle(x, y + 2.0f, w, h, 4.0f);

    const juce::Colour base(on ? 0xff473620u : 0xff292a29u);
    // A full press moves the body down by 0.8 px without changing its size, while the shadows stay
    // in place.
    const auto body = nonNegative(x + 1.0f, y + 1.0f + 0.8f * press, w - 2.0f, h - 2.0f);
    // Full hover raises the top brightening from 0.14 to 0.21, and a full press lowers it by 0.09.
    g.setGradientFill(juce::ColourGradient::vertical(base.brighter(0.14f + 0.07f * hover - 0.09f * press),
                                                     body.getY(), base.darker(0.45f), body.getBottom()));
    g.fillRoundedRectangle(body, 3.0f);

    g.setGradientFill(juce::ColourGradient::vertical(on ? amber.withAlpha(0.65f) : ivory.withAlpha(0.4f),
                                                     body.getY(), juce::Colours::black.withAlpha(0.8f),
                                                     body.getBottom()));
    strokeRoundedRect(
        g,
        nonNegative(body.getX() + 0.5f, body.getY() + 0.5f, body.getWidth() - 1.0f, body.getHeight() - 1.0f),
        2.5f, 1.0f);

    g.setColour(juce::Colours::black.withAlpha(0.6f));
    strokeRoundedRect(
        g,
        nonNegative(body.getX() + 1.8f, body.getY() + 1.8f, body.getWidth() - 3.6f, body.getHeight() - 3.6f),
        1.5f, 0.7f);

    g.setColour(ivory.withAlpha(0.13f));
    // Rounding keeps the highlight on a whole coordinate: it steps from 2 to 3 during a press
    // instead of sliding with the body.
    const auto highlightY = (float)juce::roundToInt(body.getY() + 1.0f);
    g.drawLine(body.getX() + 4.0f, highlightY, body.getRight() - 4.0f, highlightY, 1.0f);

    if (on)
    {
        // The bar leaves 6 px free on each side and is at most 50 px wide: a body of 40 gives 28,
        // one of 80 gives 50.
        const auto bw = juce::jmax(0.0f, juce::jmin(body.getWidth() - 12.0f, 50.0f));
        const auto cx = body.getCentreX() - bw * 0.5f;
        g.setColour(amber.withAlpha(0.12f));
        g.fillRoundedRectangle(cx - 4.0f, body.getBottom() - 6.0f, bw + 8.0f, 6.0f, 3.0f);
        g.setColour(amber);
        g.fillRoundedRectangle(cx, body.getBottom() - 4.0f, bw, 2.0f, 1.0f);
    }

    if (button.hasKeyboardFocus(false) && button.isEnabled())
    {
        g.setColour(ivory);
        strokeRoundedRect(g,
                          nonNegative(body.getX() + 2.7f, body.getY() + 2.7f, body.getWidth() - 5.4f,
                                      body.getHeight() - 5.4f),
                          1.5f, 1.3f);
    }
}

} // namespace quill
