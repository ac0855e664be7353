/*
 * Paints the editor's buttons, boxes, labels, sliders, tooltips and resize corner through JUCE's
 * look-and-feel callbacks. JUCE hands over base class references, so the drawing code finds its
 * special cases by dynamic_cast, or by title for the factory preset box, and mostly falls back to
 * LookAndFeel_V4 for the rest. Animation amounts and invalid states are read from the controls at
 * paint time and not kept here; the knob texture is the one thing built once and reused. Some
 * callbacks depend on each other: the measured tooltip must match the drawn one, and the combo box
 * label must leave room for the caption and arrow that drawComboBox paints.
 */
#include "editor/Theme.h"

#include "editor/controls/AnimatedButton.h"
#include "editor/controls/ChoiceBox.h"
#include "editor/controls/NumericSlider.h"
#include "editor/controls/TimingLabel.h"
#include "editor/look/ButtonSurface.h"

#include <cmath>

namespace quill
{

namespace
{
using namespace Palette;

// Callers pass the parent of a text editor, which is the label that opened it. A timing label
// counts by its own type, a value box by the slider it sits in. A null or a free-standing text
// editor's parent gives false and gets the stock look.
bool belongsToEntryControl(const juce::Component* c)
{
    auto* label = dynamic_cast<const juce::Label*>(c);
    if (label == nullptr)
        return false;
    return dynamic_cast<const TimingLabel*>(label) != nullptr ||
           dynamic_cast<const NumericSlider*>(label->getParentComponent()) != nullptr;
}

// Shared by getTooltipBounds and drawTooltip, so that measuring and painting use the same font and
// word wrap. A change made in only one of them could cut off text.
juce::TextLayout layoutTooltip(const juce::String& text, float width)
{
    juce::AttributedString s;
    s.setJustification(juce::Justification::topLeft);
    s.setWordWrap(juce::AttributedString::byWord);
    s.append(text, themeFont(14.0f), ivory);
    juce::TextLayout layout;
    layout.createLayout(s, width);
    return layout;
}
} // namespace

// These colours serve the parts that JUCE still draws itself, such as popup menus, and the child
// components that look their colours up here.
Theme::Theme()
{
    setColour(juce::ComboBox::textColourId, ivory);
    setColour(juce::ComboBox::backgroundColourId, inkBlack);
    setColour(juce::PopupMenu::backgroundColourId, panelGrey);
    setColour(juce::PopupMenu::textColourId, ivory);
    setColour(juce::PopupMenu::highlightedBackgroundColourId, amber);
    setColour(juce::PopupMenu::highlightedTextColourId, umberDark);
    setColour(juce::Slider::textBoxTextColourId, ivory);
    setColour(juce::Slider::textBoxBackgroundColourId, inkBlack);
    setColour(juce::Slider::textBoxOutlineColourId, lineGrey);
    setColour(juce::Slider::textBoxHighlightColourId, umber);
    setColour(juce::TextEditor::focusedOutlineColourId, amber);
}

juce::Typeface::Ptr Theme::getTypefaceForFont(const juce::Font& font)
{
    // A null result means that no substitute applies, and JUCE's normal font lookup takes over.
    if (auto substitute = substituteTypefaceFor(font))
        return substitute;
    return juce::LookAndFeel_V4::getTypefaceForFont(font);
}

// The title is the only mark of this box. Changing it where the box is set up, without changing it
// here, would lose the caption, the larger font and the lowered text.
bool Theme::isFactoryPresetBox(const juce::Component& c)
{
    return c.getTitle() == "Factory preset";
}

void Theme::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                 bool highlighted, bool down)
{
    // Ordinary buttons jump between 0 and 1, while an AnimatedButton supplies the values in
    // between.
    float hover = highlighted ? 1.0f : 0.0f;
    float press = down ? 1.0f : 0.0f;
    if (auto* animated = dynamic_cast<AnimatedButton*>(&button))
    {
        hover = animated->hoverAmount;
        press = animated->pressAmount;
    }
    bool on = button.getToggleState();
    // A disabled button is drawn as off even when its toggle state is on, so it shows no lit
    // surface that looks usable.
    if (!button.isEnabled())
        hover = press = 0.0f, on = false;
    drawThemeButtonSurface(g, button, hover, press, on);
}

void Theme::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool highlighted, bool)
{
    auto* animated = dynamic_cast<AnimatedButton*>(&button);
    const auto hover = animated != nullptr ? animated->hoverAmount : (highlighted ? 1.0f : 0.0f);
    juce::Colour colour;
    // Disabled wins over toggled, and toggled over hover. An idle caption is already 22 % of the
    // way from stone to ivory; at half hover it is 0.22 + 0.78 * 0.5 = 61 %.
    if (!button.isEnabled())
        colour = stone.withAlpha(0.52f);
    else if (button.getToggleState())
        colour = ivory;
    else
        colour = stone.interpolatedWith(ivory, 0.22f + 0.78f * hover);

    auto r = button.getLocalBounds().toFloat();
    // The caption sinks with the press by up to 0.8 px.
    if (animated != nullptr && button.isEnabled() && animated->pressAmount > 0.0f)
        r.translate(0.0f, 0.8f * animated->pressAmount);
    drawThemeText(g, button.getButtonText(), r, 14.0f, colour, juce::Justification::centred, true);
}

void Theme::fillTextEditorBackground(juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // Other text editors, such as those in dialogs, keep the JUCE background.
    // drawTextEditorOutline makes the same test, so fill and outline always come from the same
    // style.
    if (!belongsToEntryControl(editor.getParentComponent()))
    {
        juce::LookAndFeel_V4::fillTextEditorBackground(g, width, height, editor);
        return;
    }
    g.setGradientFill(juce::ColourGradient::vertical(inkBlack.interpolatedWith(umber, 0.45f), 0.0f, inkBlack,
                                                     (float)height));
    g.fillRoundedRectangle(0.0f, 0.0f, (float)width, (float)height, 3.0f);
}

void Theme::drawTextEditorOutline(juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    if (!belongsToEntryControl(editor.getParentComponent()))
    {
        juce::LookAndFeel_V4::drawTextEditorOutline(g, width, height, editor);
        return;
    }
    // A read-only or disabled editor can hold the focus but takes no typing, so it doesn't get the
    // focused outline and underline.
    const bool focused = editor.isEnabled() && editor.hasKeyboardFocus(true) && !editor.isReadOnly();
    const auto w = (float)width, h = (float)height;
    g.setColour(focused ? amberLight : lineGrey);
    // The inset of 0.75 is half the 1.5 line width, which keeps the stroke inside the component
    // instead of being clipped at its edge.
    strokeRoundedRect(g, nonNegative(0.75f, 0.75f, w - 1.5f, h - 1.5f), 2.5f, 1.5f);
    if (focused)
        g.fillRoundedRectangle(4.0f, h - 3.0f, juce::jmax(0.0f, w - 8.0f), 1.25f, 0.6f);
}

void Theme::drawComboBox(juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int, int,
                         juce::ComboBox& box)
{
    const auto w = (float)width, h = (float)height;
    const bool enabled = box.isEnabled();
    const bool active = enabled && (box.isMouseOver(true) || isButtonDown);
    const bool focused = enabled && box.hasKeyboardFocus(true);
    auto* zoom = dynamic_cast<ZoomSelector*>(&box);
    // JUCE reports id 0 when the shown text belongs to no menu item, which for the zoom box means
    // a size between the presets. Its outline is then tinted with sage.
    const bool customZoom = zoom != nullptr && zoom->getSelectedId() == 0;

    // The inner blend picks the tint and the outer one its strength over black: 55 % plain grey at
    // rest, 90 % of an umber-tinted grey when hovered or pressed.
    g.setColour(inkBlack.interpolatedWith(panelGrey.interpolatedWith(umber, active ? 0.33f : 0.0f),
                                          active ? 0.9f : 0.55f));
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, 4.0f);

    g.setColour(active ? lineGrey.interpolatedWith(amber, 0.35f)
                       : lineGrey.interpolatedWith(sage, customZoom ? 0.32f : 0.0f));
    strokeRoundedRect(g, nonNegative(0.5f, 0.5f, w - 1.0f, h - 1.0f), 3.5f, 1.0f);

    // The caption takes the top 16 px of the box. positionComboBoxText starts the preset name at
    // 13, so the two overlap by 3 px of empty line space and have to be moved together.
    if (isFactoryPresetBox(box))
    {
        g.setFont(themeFont(12.5f));
        g.setColour(stone);
        g.drawText("FACTORY", juce::Rectangle<float>(0.0f, 0.0f, w, 16.0f), juce::Justification::centred,
                   false);
        g.setGradientFill(juce::ColourGradient::vertical(juce::Colours::black.withAlpha(0.9f), 0.0f,
                                                         ivory.withAlpha(0.32f), h));
        strokeRoundedRect(g, nonNegative(0.8f, 0.8f, w - 1.6f, h - 1.6f), 3.5f, 1.5f);
        g.setColour(juce::Colours::black.withAlpha(0.72f));
        strokeRoundedRect(g, nonNegative(2.2f, 2.2f, w - 4.4f, h - 4.4f), 2.0f, 1.0f);
    }

    if (width >= 4 && height >= 4)
    {
        const auto cx = w - 15.5f, cy = h * 0.5f;
        // The sign turns the arrow over. Since y grows downwards, +1.8 puts the middle point below
        // the ends and the arrow points down; while the box is pressed it points up.
        const auto a = isButtonDown ? -1.8f : 1.8f;
        juce::Path chevron;
        chevron.startNewSubPath(cx - 3.5f, cy - a);
        chevron.lineTo(cx, cy + a);
        chevron.lineTo(cx + 3.5f, cy - a);
        g.setColour(focused ? ivory : (active ? amberLight : stone));
        g.strokePath(chevron, juce::PathStrokeType(focused ? 1.65f : 1.35f, juce::PathStrokeType::curved,
                                                   juce::PathStrokeType::rounded));
    }

    // Drawn last and well inside the outline, so that neither the preset frame nor the arrow
    // covers the focus ring.
    if (focused)
    {
        g.setColour(ivory);
        strokeRoundedRect(g, nonNegative(2.25f, 2.25f, w - 4.5f, h - 4.5f), 2.0f, 1.5f);
    }
}

// positionComboBoxText sets this font on the label too, so a new size for a kind of box belongs
// here alone.
juce::Font Theme::getComboBoxFont(juce::ComboBox& box)
{
    if (isFactoryPresetBox(box))
        return themeFont(18.0f);
    if (dynamic_cast<WaveformSelector*>(&box) != nullptr)
        return themeFont(12.5f);
    return themeFont(14.0f);
}

void Theme::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    const bool preset = isFactoryPresetBox(box);
    const int top = preset ? 13 : 0;
    // The 33 px are 7 on the left and 26 on the right for the arrow. In a box 120 wide the text
    // ends at x = 94 and the arrow spans 101 to 108. The maximum with 0 covers boxes smaller than
    // these margins.
    label.setBounds(7, top, juce::jmax(0, box.getWidth() - 33), juce::jmax(0, box.getHeight() - top));
    label.setFont(getComboBoxFont(box));
    if (preset)
        label.setJustificationType(juce::Justification::centred);
}

void Theme::drawComboBoxTextWhenNothingSelected(juce::Graphics& g, juce::ComboBox& box, juce::Label& label)
{
    if (!isFactoryPresetBox(box))
    {
        juce::LookAndFeel_V4::drawComboBoxTextWhenNothingSelected(g, box, label);
        return;
    }
    // The box paints this placeholder itself while its label is empty, so the position is taken
    // from the label's bounds in the box.
    const auto r = label.getBounds().toFloat();
    g.setFont(themeFont(18.0f));
    g.setColour(ivory);
    g.drawText(box.getTextWhenNothingSelected(),
               nonNegative(r.getX(), r.getY() + 14.0f, r.getWidth() - 25.0f, r.getHeight() - 14.0f),
               juce::Justification::centred, false);
}

void Theme::drawLabel(juce::Graphics& g, juce::Label& label)
{
    // The zoom sign has to be tried first: the zoom label is neither a slider's nor a timing
    // label, and the next test would send it to the stock drawing.
    if (drawApproximateZoomText(g, label))
        return;
    auto* slider = dynamic_cast<NumericSlider*>(label.getParentComponent());
    auto* timing = dynamic_cast<TimingLabel*>(&label);
    // Disabled entries also use the stock drawing, which dims the text.
    if ((slider == nullptr && timing == nullptr) || !label.isEnabled())
    {
        juce::LookAndFeel_V4::drawLabel(g, label);
        return;
    }
    // The open text editor lies over the label and draws the text; painting it here as well would
    // show it twice around the editor's edges.
    if (label.isBeingEdited())
    {
        g.fillAll(inkBlack);
        return;
    }

    const auto bounds = label.getLocalBounds().toFloat();
    if (timing != nullptr)
    {
        const bool invalid = timing->isInvalid();
        const bool focused = timing->hasKeyboardFocus(true);
        fillAndStrokeRoundedRect(g, bounds, invalid ? inkBlack.interpolatedWith(salmon, 0.1f) : inkBlack,
                                 invalid ? salmon : (focused ? amberLight : lineGrey), 3.0f);
        const auto area = label.getBorderSize().subtractedFrom(label.getLocalBounds()).toFloat();
        const auto text = label.getText();
        // Only a valid text with a slash is split into two columns. Invalid input is shown in one
        // piece, exactly as it was typed.
        if (invalid || !text.containsChar('/'))
        {
            g.setFont(label.getFont());
            g.setColour(ivory);
            g.drawText(text, area, label.getJustificationType(), false);
            return;
        }
        const auto primary = text.upToFirstOccurrenceOf("/", false, false).trim();
        const auto secondary = text.fromFirstOccurrenceOf("/", false, false).trim();
        // The first part gets a column of at most 42 px. In an area 100 wide the divider stands at
        // 42, and after a gap of 5 the second part has 53 px, set to the right.
        const auto primaryWidth = juce::jmin(area.getWidth(), 42.0f);
        drawThemeText(g, primary, area.withWidth(primaryWidth), 13.0f, ivory,
                      juce::Justification::centredLeft, true);
        g.setColour(lineGrey);
        g.fillRect(area.getX() + primaryWidth, area.getCentreY() - 4.0f, 1.0f, 8.0f);
        const auto gap = juce::jmin(5.0f, juce::jmax(0.0f, area.getWidth() - primaryWidth));
        g.setFont(monoFont(12.0f));
        g.setColour(sage);
        // A long second part is squeezed to no less than 82 % of its width before JUCE shortens
        // it.
        g.drawFittedText(secondary, area.withTrimmedLeft(primaryWidth + gap).getSmallestIntegerContainer(),
                         juce::Justification::centredRight, 1, 0.82f);
        return;
    }

    // The slider can't be null here: labels with neither a slider nor a timing type have left for
    // the stock drawing, and timing labels have returned above.
    const bool invalid = slider->isInvalid();
    // A flash overrides the steady glow only while it is the stronger one. Fully active and
    // hovered gives 0.14 + 0.38 = 0.52, so a flash shows once it is above that.
    const auto glow = juce::jmax(slider->getFlashAmount(),
                                 0.14f * slider->getActiveAmount() + 0.38f * slider->getHoverAmount());
    const auto base = invalid
                          ? inkBlack.interpolatedWith(salmon, 0.12f)
                          : panelGrey.interpolatedWith(inkBlack, 0.6f).interpolatedWith(umber, 0.68f * glow);
    const auto outline = invalid ? salmon : lineGrey.interpolatedWith(amber, glow);
    const auto box = nonNegative(bounds.getX() + 0.5f, bounds.getY() + 0.5f, bounds.getWidth() - 1.0f,
                                 bounds.getHeight() - 1.0f);

    g.setGradientFill(
        juce::ColourGradient::vertical(base.darker(0.55f), box.getY(), base.darker(0.18f), box.getBottom()));
    g.fillRoundedRectangle(box, 3.5f);
    g.setColour(outline);
    strokeRoundedRect(g, box, 3.5f, invalid ? 1.4f : 1.0f);
    // False limits the test to the slider itself, so focus in one of its children brings no ring.
    // An invalid value keeps its salmon outline without the ring.
    if (slider->hasKeyboardFocus(false) && !invalid)
    {
        g.setColour(ivory);
        strokeRoundedRect(g, box.reduced(1.5f), 2.5f, 1.25f);
    }

    // "-6.0 dB" -> "-6.0" + "dB"; "+12.5%" -> "+12.5" + "%"; "120" has no unit.
    const auto text = label.getText();
    // The percent sign is looked for first, since it can follow the number without a space. "-6.0
    // dB" has none and is split at its last space, index 4; trimming then removes that space from
    // the unit.
    auto split = text.indexOfChar('%');
    if (split < 0)
        split = text.lastIndexOfChar(' ');
    const auto number = split < 0 ? text.trim() : text.substring(0, split).trim();
    const auto unitText = split < 0 ? juce::String() : text.substring(split).trim();

    // Below 66 px both fonts shrink, so that number and unit still fit side by side.
    const bool narrow = label.getWidth() < 66;
    const auto numberFont = monoFont(narrow ? 15.5f : 18.0f, true);
    const auto unitFont = themeFont(narrow ? 11.75f : 12.5f, true);
    const auto gapWidth = unitText.isEmpty() ? 0.0f : 4.0f;
    const auto numberWidth = numberFont.getStringWidthFloat(number);
    const auto unitWidth = unitText.isEmpty() ? 0.0f : unitFont.getStringWidthFloat(unitText);
    // Number, gap and unit are centred as one group. With widths 40, 4 and 16 around a centre of
    // 50, the group starts at 20 and the unit at 63.5, moved half a pixel closer to the number.
    const auto total = numberWidth + gapWidth + unitWidth;
    const auto left = box.getCentreX() - total * 0.5f;

    // The warning line runs under the text only, not across the whole box.
    if (invalid)
    {
        g.setColour(salmon.withAlpha(0.78f));
        g.fillRoundedRectangle(left, box.getBottom() - 4.0f, total, 1.25f, 0.6f);
    }
    g.setFont(numberFont);
    g.setColour(invalid ? ivory : ivory.interpolatedWith(amberLight, 0.76f * glow));
    g.drawText(number, juce::Rectangle<float>(left, box.getY(), numberWidth + 1.0f, box.getHeight()),
               juce::Justification::centredLeft, false);
    if (unitText.isNotEmpty())
    {
        g.setFont(unitFont);
        g.setColour(invalid ? salmon : stone.interpolatedWith(ivory, 0.65f));
        g.drawText(unitText,
                   juce::Rectangle<float>(left + numberWidth + gapWidth - 0.5f, box.getY() + 0.4f,
                                          unitWidth + 1.0f, box.getHeight()),
                   juce::Justification::centredLeft, false);
    }
}

// The size menu shows a custom size as "≈89%". The embedded stand-in face has no U+2248 and JUCE has no
// per-glyph fallback for embedded faces, so that one sign is drawn as two waves in the label's colour.
bool Theme::drawApproximateZoomText(juce::Graphics& g, juce::Label& label)
{
    const juce::juce_wchar approx = 0x2248;
    const auto text = label.getText();
    // False leaves the label to drawLabel's other branches. The sign is drawn by hand only while a
    // substitute face stands in for the font; with the real font the glyph itself is used. An
    // empty text has a zero as its first character and also ends here.
    if (dynamic_cast<ZoomSelector*>(label.getParentComponent()) == nullptr || text[0] != approx ||
        label.isBeingEdited() ||
        substituteTypefaceFor(juce::Font("Segoe UI", 14.0f, juce::Font::plain)) == nullptr)
        return false;

    const auto font = label.getFont();
    const auto area = label.getBorderSize().subtractedFrom(label.getLocalBounds()).toFloat();
    const auto rest = text.substring(1);
    // The equals sign lends its width, as it is about as wide as the sign that can't be measured
    // in this face.
    const auto signWidth = font.getStringWidthFloat("=");
    const auto restWidth = font.getStringWidthFloat(rest);
    const auto justification = label.getJustificationType();
    // The start is worked out by hand because sign and number are drawn separately but must be
    // aligned as one text. Without a matching flag they start at the left.
    auto left = area.getX();
    if (justification.testFlags(juce::Justification::horizontallyCentred))
        left = area.getCentreX() - (signWidth + restWidth) * 0.5f;
    else if (justification.testFlags(juce::Justification::right))
        left = area.getRight() - signWidth - restWidth;

    const auto colour =
        label.findColour(juce::Label::textColourId).withMultipliedAlpha(label.isEnabled() ? 1.0f : 0.5f);
    g.setColour(colour);
    const auto centreY = area.getCentreY() - font.getHeight() * 0.08f;
    const auto amplitude = font.getHeight() * 0.06f;
    const auto gap = font.getHeight() * 0.11f;
    const auto x0 = left + signWidth * 0.12f, x1 = left + signWidth * 0.88f;
    // At a font height of 20 the two waves lie 2.2 px above and below the centre, with an
    // amplitude of 1.2.
    for (auto dy : {-gap, gap})
    {
        juce::Path wave;
        const auto y = centreY + dy;
        wave.startNewSubPath(x0, y + amplitude);
        // The control points sit at one and two thirds of the width, the first above the line and
        // the second below it, which bends the stroke into a crest followed by a dip.
        wave.cubicTo((x0 * 2.0f + x1) / 3.0f, y - 2.5f * amplitude, (x0 + x1 * 2.0f) / 3.0f,
                     y + 2.5f * amplitude, x1, y - amplitude);
        g.strokePath(wave, juce::PathStrokeType(font.getHeight() * 0.075f, juce::PathStrokeType::curved,
                                                juce::PathStrokeType::rounded));
    }
    g.setFont(font);
    g.drawText(rest,
               juce::Rectangle<float>(left + signWidth, area.getY(), restWidth + 2.0f, area.getHeight()),
               juce::Justification::centredLeft, false);
    return true;
}

void Theme::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float,
                             float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto fx = (float)x, fw = (float)width;
    const auto cy = (float)y + (float)height * 0.5f;
    // The thumb's centre stays on the track, but its 12 px plate reaches 6 px past either end, and
    // the focus ring 8 px.
    const auto p = juce::jlimit(fx, fx + fw, sliderPos);
    // When the range crosses zero, the bar grows from zero instead of from the left end. For -50
    // to 50 on an even scale 200 px wide, zero lies at 100 and a value of 25 fills the stretch
    // from 100 to 150.
    const bool bipolar = slider.getMinimum() < 0.0 && slider.getMaximum() > 0.0;
    const auto origin = bipolar ? fx + (float)slider.valueToProportionOfLength(0.0) * fw : fx;
    const auto accent = slider.isEnabled() ? amberLight : stone.withAlpha(0.45f);

    g.setColour(inkBlack);
    g.fillRect(fx, cy - 2.0f, fw, 4.0f);
    g.setColour(lineGrey);
    // Five ticks, rounded to whole pixels to stay sharp; those at the ends and the middle are 4 px
    // long, the two between them 2 px.
    for (int i = 0; i <= 4; ++i)
    {
        const auto tx = (float)juce::roundToInt(fx + (float)i * fw / 4.0f);
        g.drawLine(tx, cy + 6.0f, tx, cy + ((i % 2) == 0 ? 10.0f : 8.0f), 1.0f);
    }
    // withAlpha replaces the alpha, so the accent's own has to be multiplied in. A disabled bar
    // gets 0.7 * 0.45 = 0.315 and stays fainter than an enabled one.
    g.setColour(accent.withAlpha(0.7f * accent.getFloatAlpha()));
    g.fillRect(juce::jmin(origin, p), cy - 1.0f, std::abs(p - origin), 2.0f);
    if (bipolar)
    {
        g.setColour(sage);
        g.fillRect(origin - 0.5f, cy - 8.0f, 1.0f, 4.0f);
    }
    // The grey plate is 1 px larger on each side than the thumb drawn on it, which parts the thumb
    // from the bar and the groove.
    g.setColour(panelGrey);
    g.fillRect(p - 6.0f, cy - 9.0f, 12.0f, 18.0f);
    g.setColour(accent);
    g.fillRoundedRectangle(p - 5.0f, cy - 8.0f, 10.0f, 16.0f, 1.5f);
    g.setColour(umberDark);
    g.fillRect(p - 0.5f, cy - 5.0f, 1.0f, 10.0f);
    if (slider.hasKeyboardFocus(false))
    {
        g.setColour(ivory);
        strokeRoundedRect(g, {p - 8.0f, cy - 11.0f, 16.0f, 22.0f}, 3.0f, 1.0f);
    }
}

const juce::Image& Theme::getKnobTexture()
{
    // Computed on the first call and then shared by every knob, because a loop over 65536 pixels
    // is too slow for each repaint.
    static const juce::Image texture = []
    {
        juce::Image image(juce::Image::ARGB, 256, 256, true);
        // The fixed seed gives the same grain on every run.
        juce::Random random(0x4D4554414CLL);
        for (int i = 0; i < 256; ++i)
        {
            for (int j = 0; j < 256; ++j)
            {
                // Pixel centres are mapped to the range -1 to 1: index 0 becomes -0.996 and index
                // 255 becomes 0.996, so the disc is symmetrical.
                const auto y = ((float)i + 0.5f - 128.0f) / 128.0f;
                const auto x = ((float)j + 0.5f - 128.0f) / 128.0f;
                const auto d = std::sqrt(x * x + y * y);
                // Pixels outside the disc stay transparent, as the image was created cleared.
                if (d > 1.0f)
                    continue;
                const auto theta = std::atan2(y, x);
                const auto halfPi = juce::MathConstants<float>::halfPi;
                // Two narrow highlights, a strong one towards the top and a weaker one towards the
                // bottom. Negative cosines are cut to 0 before the even power, which would
                // otherwise turn them positive and mirror each highlight to the opposite side.
                const auto s1 = std::pow(juce::jmax(std::cos(theta + halfPi), 0.0f), 10.0f);
                const auto s2 = std::pow(juce::jmax(std::cos(theta - halfPi), 0.0f), 12.0f);
                const auto n = random.nextFloat();
                // Highlights that grow towards the rim, a base that is lighter at the top, then
                // grain and fine rings. Before grain and rings the top edge comes to 0.16 + 0.105
                // + 0.07 = 0.335 and the bottom edge to 0.045 + 0.105 = 0.15.
                auto v = (0.16f * s1 + 0.045f * s2) * (0.25f + 0.75f * d) + (0.105f + 0.035f * (1.0f - y)) +
                         0.01f * (n - 0.5f) + 0.003f * std::sin(730.0f * d) + 0.005f * std::sin(1810.0f * d);
                v = juce::jlimit(0.025f, 0.42f, v);
                // The alpha falls to 0 over the last 1/256 of the radius, half a texture pixel,
                // which softens the edge.
                const auto alpha = juce::jlimit(0.0f, 1.0f, (1.0f - d) * 256.0f);
                image.setPixelAt(j, i, juce::Colour::fromFloatRGBA(v, 1.008f * v, 0.98f * v, alpha));
            }
        }
        return image;
    }();
    return texture;
}

void Theme::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float position, float a0,
                             float a1, juce::Slider& slider)
{
    const auto area = juce::Rectangle<int>(x, y, width, height).toFloat();
    const auto cx = area.getCentreX(), cy = area.getCentreY();
    // The 13 px leave room for the longest ticks. In an 80 x 80 area r is 27 and those ticks end
    // at 40, right at the edge. The minimum of 4 keeps the shapes drawable in a tiny area.
    const auto r = juce::jmax(juce::jmin(area.getWidth(), area.getHeight()) * 0.5f - 13.0f, 4.0f);
    const auto pos = juce::jlimit(0.0f, 1.0f, position);
    const auto angle = a0 + pos * (a1 - a0);
    const bool enabled = slider.isEnabled();
    const auto mark = enabled ? ivory : stone.withAlpha(0.35f);

    // 33 ticks, of which every fourth is longer and stronger, which makes nine major ones
    // including both ends.
    for (int i = 0; i <= 32; ++i)
    {
        const auto a = a0 + (a1 - a0) * (float)i / 32.0f;
        const bool major = i % 4 == 0;
        const auto outer = major ? r + 13.0f : r + 11.5f;
        // Rotary angles count clockwise from straight up, so x takes the sine and y the negative
        // cosine. The pointer's rotation below follows the same convention.
        const auto dir = juce::Point<float>(std::sin(a), -std::cos(a));
        g.setColour(mark.withMultipliedAlpha(major ? 0.82f : 0.48f));
        g.drawLine({juce::Point<float>(cx, cy) + dir * (r + 9.0f), juce::Point<float>(cx, cy) + dir * outer},
                   0.75f);
    }

    juce::Path track;
    track.addCentredArc(cx, cy, r + 5.4f, r + 5.4f, 0.0f, a0, a1, true);
    g.setColour(juce::Colour(0xff101410u));
    g.strokePath(track, juce::PathStrokeType(3.8f));

    // The coloured arc is opt-in: a slider shows it only if its showValueArc property is set, and
    // not at the very start of its range.
    if (pos > 0.0f && (bool)slider.getProperties().getWithDefault("showValueArc", false))
    {
        juce::Path value;
        value.addCentredArc(cx, cy, r + 5.4f, r + 5.4f, 0.0f, a0, angle, true);
        g.setColour(amber.withAlpha(enabled ? 0.94f : 0.25f));
        g.strokePath(value,
                     juce::PathStrokeType(2.7f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // A soft shadow from five stacked discs, the largest and faintest first. Alpha rises from
    // 0.045 at n = 5 to 0.225 at n = 1, and the larger discs are shifted further down, so the
    // shadow falls below the knob.
    for (int n = 5; n >= 1; --n)
    {
        const auto fn = (float)n;
        g.setColour(juce::Colours::black.withAlpha((6.0f - fn) * 0.045f));
        g.fillEllipse(cx - r - 0.6f * fn, cy - r - 0.6f * fn + 0.65f * fn, 2.0f * r + 1.2f * fn,
                      2.0f * r + 1.2f * fn);
    }

    // This disc sits 3 px lower than the body drawn over it, so only a dark crescent remains
    // visible as the knob's side.
    g.setColour(juce::Colour(0xff101310u));
    g.fillEllipse(cx - r, cy - r + 3.0f, 2.0f * r, 2.0f * r);
    g.setGradientFill(
        juce::ColourGradient::vertical(juce::Colour(0xff41443eu), cy - r, juce::Colour(0xff0d100eu), cy + r));
    g.fillEllipse(cx - r, cy - r, 2.0f * r, 2.0f * r);

    // Each of the 112 grooves is a dark line with a thin light one 0.016 radians further round.
    // The light line has an alpha of 0.145 at the right and fades to 0.035 on the left half.
    for (int i = 0; i < 112; ++i)
    {
        const auto a = (float)i * juce::MathConstants<float>::twoPi / 112.0f;
        const auto dir = juce::Point<float>(std::cos(a), std::sin(a));
        g.setColour(juce::Colours::black.withAlpha(0.72f));
        g.drawLine(
            {juce::Point<float>(cx, cy) + dir * (r - 0.6f), juce::Point<float>(cx, cy) + dir * (r - 4.8f)},
            0.72f);
        const auto b = a + 0.016f;
        const auto dirB = juce::Point<float>(std::cos(b), std::sin(b));
        g.setColour(ivory.withAlpha(0.035f + 0.11f * juce::jmax(std::cos(b), 0.0f)));
        g.drawLine(
            {juce::Point<float>(cx, cy) + dirB * (r - 0.9f), juce::Point<float>(cx, cy) + dirB * (r - 4.2f)},
            0.48f);
    }

    const auto cap = juce::Rectangle<float>(cx - r, cy - r, 2.0f * r, 2.0f * r).reduced(4.4f);
    g.setGradientFill(juce::ColourGradient::vertical(juce::Colour(0xffc3c0b5u), cap.getY(),
                                                     juce::Colour(0xff171b17u), cap.getBottom()));
    g.fillEllipse(cap);
    // The inset leaves a thin ring of the cap's gradient visible around the texture as a bright
    // rim.
    const auto inner = cap.reduced(1.35f);
    {
        // The saved state puts the resampling quality back at the end of the block, so later
        // images are not drawn with this slower setting.
        const juce::Graphics::ScopedSaveState state(g);
        g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
        g.drawImage(getKnobTexture(), inner, juce::RectanglePlacement::stretchToFit);
    }
    g.setColour(juce::Colours::black.withAlpha(0.65f));
    g.drawEllipse(inner, 0.7f);

    juce::Path pointer;
    // The pointer is built upright around the origin, so a plain rotation followed by a move to
    // the centre places it. It covers 0.51 to 0.88 of the radius.
    pointer.addRoundedRectangle(-1.55f, -0.88f * r, 3.1f, 0.37f * r, 0.65f);
    g.setColour(mark);
    g.fillPath(pointer, juce::AffineTransform::rotation(angle).translated(cx, cy));

    if (slider.hasKeyboardFocus(false))
    {
        g.setColour(ivory);
        g.drawEllipse(cx - r - 2.0f, cy - r - 2.0f, 2.0f * r + 4.0f, 2.0f * r + 4.0f, 1.1f);
    }
}

juce::Label* Theme::createSliderTextBox(juce::Slider& slider)
{
    auto* label = juce::LookAndFeel_V4::createSliderTextBox(slider);
    label->setFont(monoFont(11.5f));
    label->setBorderSize(juce::BorderSize<int>(4));
    label->setColour(juce::Label::outlineWhenEditingColourId, amber);
    // The text editor that a label opens takes over the label's colours, so the selection and
    // caret colours are set on the label. The slider is handed each new label here, as JUCE may
    // build its text box again, for example after a change of look and feel.
    if (auto* numeric = dynamic_cast<NumericSlider*>(&slider))
    {
        label->setColour(juce::TextEditor::highlightColourId, amberLight);
        label->setColour(juce::TextEditor::highlightedTextColourId, umberDark);
        label->setColour(juce::CaretComponent::caretColourId, amberLight);
        numeric->adoptValueBox(*label);
    }
    return label;
}

void Theme::drawCornerResizer(juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging)
{
    // One strength drives the whole grip: 0 at rest, 0.55 under the pointer and 1 while dragging.
    // It brightens the colours, thickens the lines and brings in the bracket.
    const auto e = isMouseDragging ? 1.0f : (isMouseOver ? 0.55f : 0.0f);
    const auto accent = amberLight.interpolatedWith(ivory, 0.55f * e);
    const auto fx = (float)w - 2.5f, fy = (float)h - 2.5f;

    juce::Path triangle;
    triangle.addTriangle(fx - 15.5f, fy + 1.25f, fx + 1.25f, fy + 1.25f, fx + 1.25f, fy - 15.5f);
    g.setColour(inkBlack.interpolatedWith(umber, 0.18f * e).withAlpha(0.66f + 0.25f * e));
    g.fillPath(triangle);

    // Three diagonals from the longest to the shortest, each a wide dark stroke under a narrower
    // light one, so they stand out on light and dark backgrounds.
    for (auto k : {12.5f, 8.5f, 4.5f})
    {
        juce::Path line;
        line.startNewSubPath(fx - k, fy);
        line.lineTo(fx, fy - k);
        g.setColour(inkBlack.withAlpha(0.78f));
        g.strokePath(
            line, juce::PathStrokeType(2.65f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour(accent.withAlpha(0.84f + 0.16f * e));
        g.strokePath(line, juce::PathStrokeType(1.45f + 0.25f * e, juce::PathStrokeType::curved,
                                                juce::PathStrokeType::rounded));
    }

    if (e > 0.0f)
    {
        juce::Path bracket;
        bracket.startNewSubPath(fx - 13.0f, fy + 1.3f);
        bracket.lineTo(fx - 0.5f, fy + 1.3f);
        bracket.quadraticTo(fx + 1.3f, fy + 1.3f, fx + 1.3f, fy - 0.5f);
        bracket.lineTo(fx + 1.3f, fy - 13.0f);
        g.setColour(accent.withAlpha(0.82f * e));
        g.strokePath(bracket, juce::PathStrokeType(1.3f));
    }
}

juce::Rectangle<int> Theme::getTooltipBounds(const juce::String& tipText, juce::Point<int> screenPos,
                                             juce::Rectangle<int> parentArea)
{
    // Text wraps at 348 px, or earlier in a narrow parent so that the margins still fit. The
    // minimum of 1 keeps the layout width positive.
    const auto layoutWidth = (float)juce::jmax(1, juce::jmin(parentArea.getWidth() - 24, 348));
    const auto layout = layoutTooltip(tipText, layoutWidth);
    // 24 px are the side margins that drawTooltip takes off again, and 2 are spare. Its layout is
    // therefore never narrower than the measured text, and the line breaks stay the same.
    const auto w = (int)std::ceil(layout.getWidth()) + 26;
    const auto h = (int)std::ceil(layout.getHeight()) + 16;
    // The tip opens towards the roomier side of the pointer. In a parent from 0 to 1000, a pointer
    // at 900 and a width of 200 give x = 688, so the tip ends 12 px before the pointer. The final
    // constraint moves tips that would still stick out.
    const auto x = screenPos.x < parentArea.getCentreX() ? screenPos.x + 18 : screenPos.x - 12 - w;
    const auto y = screenPos.y < parentArea.getCentreY() ? screenPos.y + 14 : screenPos.y - 12 - h;
    return juce::Rectangle<int>(x, y, juce::jmin(w, parentArea.getWidth()),
                                juce::jmin(h, parentArea.getHeight()))
        .constrainedWithin(parentArea);
}

void Theme::drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto w = (float)width, h = (float)height;
    // The plain fill comes first to cover the corners outside the rounded shape, which would
    // otherwise stay unpainted.
    g.fillAll(charcoal);
    g.setGradientFill(
        juce::ColourGradient::vertical(panelGrey.interpolatedWith(umber, 0.32f), 0.0f, inkBlack, h));
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, 5.0f);
    g.setColour(lineGrey.interpolatedWith(amber, 0.32f));
    strokeRoundedRect(g, nonNegative(0.5f, 0.5f, w - 1.0f, h - 1.0f), 4.5f, 1.0f);
    g.setGradientFill(
        juce::ColourGradient::horizontal(amberLight.withAlpha(0.52f), 6.0f, amber.withAlpha(0.0f), w - 6.0f));
    g.fillRoundedRectangle(6.0f, 1.5f, juce::jmax(0.0f, w - 12.0f), 1.0f, 0.5f);
    // The margins of 12 and 8 px on each side have to match the sizes added in getTooltipBounds.
    layoutTooltip(text, juce::jmax(1.0f, w - 24.0f)).draw(g, nonNegative(12.0f, 8.0f, w - 24.0f, h - 16.0f));
}

} // namespace quill
