/*
 * Overrides the look-and-feel hooks that JUCE calls while it paints or lays out a component, so
 * that buttons, text fields, combo boxes, labels, sliders, the corner resizer and tooltips share
 * one look. A draw hook gets the Graphics to paint on and, for most controls, the component whose
 * state decides the result. Components refer to a look-and-feel without owning it, so a Theme must
 * outlive the components it is set on.
 */
#pragma once

#include "editor/look/ThemeHelpers.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quill
{

// The editor's look-and-feel: dark, warm surfaces, amber accents. Recognises the editor's own control
// classes by type and the factory-preset box by its title; everything else gets LookAndFeel_V4.
class Theme : public juce::LookAndFeel_V4
{
public:
    Theme();

    juce::Typeface::Ptr getTypefaceForFont(const juce::Font& font) override;

    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                              bool highlighted, bool down) override;
    void drawButtonText(juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

    void fillTextEditorBackground(juce::Graphics&, int width, int height, juce::TextEditor&) override;
    // Called after the text is painted, so the outline lies over it, while the background fill
    // goes beneath.
    void drawTextEditorOutline(juce::Graphics&, int width, int height, juce::TextEditor&) override;

    void drawComboBox(juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont(juce::ComboBox&) override;
    void positionComboBoxText(juce::ComboBox&, juce::Label&) override;
    void drawComboBoxTextWhenNothingSelected(juce::Graphics&, juce::ComboBox&, juce::Label&) override;

    void drawLabel(juce::Graphics&, juce::Label&) override;

    void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                          juce::Slider&) override;
    // sliderPosProportional runs from 0 to 1 between the two angles, which are in radians, whereas
    // drawLinearSlider gets its position in pixels.
    void drawRotarySlider(juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    // The slider takes ownership of the returned label, so each call must hand over a new one.
    juce::Label* createSliderTextBox(juce::Slider&) override;

    void drawCornerResizer(juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;

    juce::Rectangle<int> getTooltipBounds(const juce::String& tipText, juce::Point<int> screenPos,
                                          juce::Rectangle<int> parentArea) override;
    void drawTooltip(juce::Graphics&, const juce::String& text, int width, int height) override;

    // The brushed-metal disc drawn into every knob cap; generated once per process.
    static const juce::Image& getKnobTexture();

    // Static, so a caller can ask without having a Theme.
    static bool isFactoryPresetBox(const juce::Component& c);

private:
    bool drawApproximateZoomText(juce::Graphics&, juce::Label&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Theme)
};

} // namespace quill
