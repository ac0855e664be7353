#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quill
{

// The editor's sixteen colours. Everything the editor paints picks from these (plus black and white).
namespace Palette
{
inline const juce::Colour inkBlack{0xff0c100fu};
inline const juce::Colour charcoal{0xff202221u};
inline const juce::Colour panelGrey{0xff30322fu};
inline const juce::Colour mossGrey{0xff353d37u};
inline const juce::Colour lineGrey{0xff555752u};
inline const juce::Colour umber{0xff523820u};
inline const juce::Colour umberDark{0xff22170fu};
inline const juce::Colour amber{0xffffb654u};
inline const juce::Colour amberLight{0xffffd082u};
inline const juce::Colour ivory{0xffeee5d2u};
inline const juce::Colour stone{0xffc5bfb2u};
inline const juce::Colour sage{0xffb8cbc3u};
inline const juce::Colour salmon{0xffff8c76u};
inline const juce::Colour skyBlue{0xff9ac7e7u};
inline const juce::Colour steelBlue{0xff81bdd3u};
inline const juce::Colour mint{0xffa8d6b7u};
} // namespace Palette

// The interface typeface is requested as "Segoe UI". Where the system has no such family (Linux, older
// macOS) the embedded Noto Sans stands in, so the layout keeps the proportions it was drawn with.
juce::Font themeFont(float height, bool bold = false);
// Numbers in value boxes use the platform's monospaced face.
juce::Font monoFont(float height, bool bold = false);
// The embedded stand-in for "Segoe UI" in the given weight, or null when the system has the real one.
juce::Typeface::Ptr substituteTypefaceFor(const juce::Font& font);

// Rounded-rectangle outline as one even-odd ring centred on the rectangle's edge; nothing for a
// non-positive thickness or size.
// A rectangle whose width and height are never negative (a control squeezed smaller than its insets).
juce::Rectangle<float> nonNegative(float x, float y, float w, float h);
void strokeRoundedRect(juce::Graphics& g, juce::Rectangle<float> r, float cornerSize, float thickness);
void fillAndStrokeRoundedRect(juce::Graphics& g, juce::Rectangle<float> r, juce::Colour fill,
                              juce::Colour outline, float cornerSize);
void drawThemeText(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r, float height,
                   juce::Colour colour, juce::Justification justification, bool bold = false);

// Exponential approach used by every hover, press, flash and toggle animation; lands exactly on the
// target once within 0.012 so animations end and stop repainting.
float approachValue(float current, float target, float elapsedMs, float timeConstantMs) noexcept;

} // namespace quill
