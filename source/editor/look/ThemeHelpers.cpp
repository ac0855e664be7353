/*
 * Gives the editor its fonts and its small drawing and animation primitives. Text goes through
 * themeFont, which asks substituteTypefaceFor whether an embedded face must replace the interface
 * family; the answer rests on a font lookup made once and kept in a process-wide singleton.
 * Outlines are filled as rings rather than stroked, so fills and borders share one
 * rounded-rectangle geometry. The drawing helpers leave their colour, and for text their font, set
 * on the Graphics they were given.
 */
#include "editor/look/ThemeHelpers.h"

#include "PlinthEditorFonts.h"

#include <cmath>

namespace quill
{

namespace
{
const char* const interfaceFamily = "Segoe UI";

// Loaded once per process and released with JUCE's other shutdown objects.
class EmbeddedTypefaces : private juce::DeletedAtShutdown
{
public:
    EmbeddedTypefaces()
    {
        // Listing the installed fonts is slow, so the answer is kept for the life of the
        // singleton. The match ignores case.
        systemHasInterfaceFamily = juce::Font::findAllTypefaceNames().contains(interfaceFamily, true);
        regular = juce::Typeface::createSystemTypefaceFor(PlinthEditorFonts::NotoSansRegular_ttf,
                                                          (size_t)PlinthEditorFonts::NotoSansRegular_ttfSize);
        bold = juce::Typeface::createSystemTypefaceFor(PlinthEditorFonts::NotoSansBold_ttf,
                                                       (size_t)PlinthEditorFonts::NotoSansBold_ttfSize);
    }
    // JUCE deletes this object at shutdown, so the singleton pointer has to be cleared here or it
    // would be left dangling.
    ~EmbeddedTypefaces() override { clearSingletonInstance(); }

    bool systemHasInterfaceFamily = false;
    juce::Typeface::Ptr regular, bold;

    // This variant takes no lock when it creates the instance, so getInstance must be called from
    // one thread only.
    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL(EmbeddedTypefaces)
};

JUCE_IMPLEMENT_SINGLETON(EmbeddedTypefaces)
} // namespace

juce::Typeface::Ptr substituteTypefaceFor(const juce::Font& font)
{
    // Other families leave before the singleton is touched, so asking about them never loads the
    // embedded faces.
    if (font.getTypefaceName() != interfaceFamily)
        return nullptr;
    auto* faces = EmbeddedTypefaces::getInstance();
    if (faces->systemHasInterfaceFamily)
        return nullptr;
    return font.isBold() ? faces->bold : faces->regular;
}

juce::Font themeFont(float height, bool bold)
{
    const juce::Font requested(interfaceFamily, height, bold ? juce::Font::bold : juce::Font::plain);
    // The weight comes from the face itself, so only the height has to be applied again.
    if (auto face = substituteTypefaceFor(requested))
        return juce::Font(face).withHeight(height);
    return requested;
}

juce::Font monoFont(float height, bool bold)
{
    return juce::Font(juce::Font::getDefaultMonospacedFontName(), height,
                      bold ? juce::Font::bold : juce::Font::plain);
}

void strokeRoundedRect(juce::Graphics& g, juce::Rectangle<float> r, float cornerSize, float thickness)
{
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // values.
    if (!(thickness > 0.0f) || !(r.getWidth() > 0.0f) || !(r.getHeight() > 0.0f))
        return;
    const auto half = thickness * 0.5f;
    juce::Path ring;
    ring.addRoundedRectangle(r.expanded(half), cornerSize + half);
    // With thickness 2 on a 10 by 10 rectangle of corner 4, the outer edge is 12 by 12 with corner
    // 5 and the inner 8 by 8 with corner 3. When the thickness reaches the width or height there
    // is no hole left, and the shape is filled solid.
    if (thickness < r.getWidth() && thickness < r.getHeight())
        ring.addRoundedRectangle(r.reduced(half), juce::jmax(cornerSize - half, 0.0f));
    // Even-odd filling is what makes the inner rectangle a hole; with non-zero winding the two
    // would fill as one block.
    ring.setUsingNonZeroWinding(false);
    g.fillPath(ring);
}

juce::Rectangle<float> nonNegative(float x, float y, float w, float h)
{
    return {x, y, juce::jmax(0.0f, w), juce::jmax(0.0f, h)};
}

void fillAndStrokeRoundedRect(juce::Graphics& g, juce::Rectangle<float> r, juce::Colour fill,
                              juce::Colour outline, float cornerSize)
{
    g.setColour(fill);
    g.fillRoundedRectangle(r, cornerSize);
    g.setColour(outline);
    // The half-pixel inset keeps the 1 px outline inside the fill: for x 10 and width 20 the ring
    // is centred on 10.5 and 29.5 and covers 10 to 11 and 29 to 30. A side of 1 or less becomes 0,
    // and then only the fill is drawn.
    strokeRoundedRect(g,
                      {r.getX() + 0.5f, r.getY() + 0.5f, juce::jmax(0.0f, r.getWidth() - 1.0f),
                       juce::jmax(0.0f, r.getHeight() - 1.0f)},
                      cornerSize, 1.0f);
}

void drawThemeText(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r, float height,
                   juce::Colour colour, juce::Justification justification, bool bold)
{
    // The rectangle is rounded outwards, so text that only partly covers a pixel still counts as
    // visible. Leaving here saves building the font.
    if (!g.clipRegionIntersects(r.getSmallestIntegerContainer()))
        return;
    g.setFont(themeFont(height, bold));
    g.setColour(colour);
    g.drawText(text, r, justification, false);
}

float approachValue(float current, float target, float elapsedMs, float timeConstantMs) noexcept
{
    if (current == target)
        return current;
    // The remaining distance shrinks by the same factor for the same elapsed time, whatever the
    // frame rate: from 0 to 1, one time constant gives about 0.632.
    const auto next = target + (current - target) * std::exp(-elapsedMs / timeConstantMs);
    // The tolerance is absolute, so it suits values that run over about 0 to 1. A non-finite
    // result, such as 0 / 0 from a zero time and a zero constant, also ends on the target.
    return std::abs(next - target) <= 0.012f || !std::isfinite(next) ? target : next;
}

} // namespace quill
