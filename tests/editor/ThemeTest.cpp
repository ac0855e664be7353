#include "editor/Theme.h"
#include "EditorTestSupport.h"
#include "editor/Content.h"
#include "editor/controls/NumericSlider.h"

#include <gtest/gtest.h>

namespace quill
{
namespace
{
using testsupport::isNear;

juce::Image paintInto(int w, int h, const std::function<void(juce::Graphics&)>& draw)
{
    juce::Image image(juce::Image::ARGB, w, h, true);
    juce::Graphics g(image);
    draw(g);
    return image;
}

TEST(Theme, StrokeRoundedRectDrawsARingOrNothing)
{
    const auto ring = paintInto(40, 40,
                                [](juce::Graphics& g)
                                {
                                    g.setColour(juce::Colours::white);
                                    strokeRoundedRect(g, {5.0f, 5.0f, 30.0f, 30.0f}, 3.0f, 2.0f);
                                });
    EXPECT_GT(ring.getPixelAt(20, 5).getAlpha(), 200) << "on the edge";
    EXPECT_EQ(ring.getPixelAt(20, 20).getAlpha(), 0) << "hollow inside";
    EXPECT_EQ(ring.getPixelAt(20, 1).getAlpha(), 0) << "nothing beyond half the thickness";

    // A ring thicker than the rectangle is filled solid.
    const auto solid = paintInto(40, 40,
                                 [](juce::Graphics& g)
                                 {
                                     g.setColour(juce::Colours::white);
                                     strokeRoundedRect(g, {15.0f, 15.0f, 4.0f, 4.0f}, 1.0f, 6.0f);
                                 });
    EXPECT_GT(solid.getPixelAt(17, 17).getAlpha(), 200);

    for (auto [w, h, t] :
         {std::tuple{0.0f, 10.0f, 1.0f}, std::tuple{10.0f, -1.0f, 1.0f}, std::tuple{10.0f, 10.0f, 0.0f}})
    {
        const auto none = paintInto(20, 20,
                                    [&](juce::Graphics& g)
                                    {
                                        g.setColour(juce::Colours::white);
                                        strokeRoundedRect(g, {2.0f, 2.0f, w, h}, 2.0f, t);
                                    });
        bool any = false;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                any = any || none.getPixelAt(x, y).getAlpha() != 0;
        EXPECT_FALSE(any) << w << " x " << h << " thickness " << t;
    }
}

TEST(Theme, InterfaceTextHasAFaceOnEveryMachine)
{
    // "Segoe UI" or the embedded stand-in: the text must render, in both weights, with distinct widths.
    const auto plain = themeFont(14.0f);
    const auto bold = themeFont(14.0f, true);
    EXPECT_GT(plain.getStringWidthFloat("Editor size"), 40.0f);
    EXPECT_GT(bold.getStringWidthFloat("Editor size"), plain.getStringWidthFloat("Editor size"));
    EXPECT_NEAR(plain.getHeight(), 14.0f, 0.01f);
    const auto drawn = paintInto(120, 30,
                                 [](juce::Graphics& g)
                                 {
                                     drawThemeText(g, "PLINTH", {0.0f, 0.0f, 120.0f, 30.0f}, 18.0f,
                                                   juce::Colours::white, juce::Justification::centred, true);
                                 });
    int inked = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x)
            inked += drawn.getPixelAt(x, y).getAlpha() > 128 ? 1 : 0;
    EXPECT_GT(inked, 60);
}

TEST(Theme, ZoomSelectorOutlineMarksCustomSizes)
{
    PlinthProcessor processor;
    PlinthEditor editor(processor);
    auto& zoom = editor.getContent().getHeader().getZoomSelector();
    const auto outlineAt = [&] { return testsupport::pixelAt(zoom, 60, 0); };

    const auto atPreset = outlineAt();
    editor.setSize(1000, 693);
    const auto custom = outlineAt();
    // The outline straddles the top edge; compare against the two intended colours blended on the body.
    EXPECT_GT(custom.getGreen() - custom.getRed(), atPreset.getGreen() - atPreset.getRed())
        << "sage-tinted at a custom size";
}

TEST(Theme, ValueBoxShowsTheInvalidStateInSalmon)
{
    PlinthEditor::Theme theme;
    juce::Component parent;
    parent.setLookAndFeel(&theme);
    parent.setSize(200, 200);
    NumericSlider slider;
    parent.addAndMakeVisible(slider);
    slider.setRange(0.0, 36.0, 0.1);
    slider.configureAsKnob();
    slider.setEntryFormat(1, "dB", false);
    slider.setBounds(0, 0, 140, 170);
    slider.setValue(12.0);
    auto* box = slider.getValueBox();
    ASSERT_NE(box, nullptr);

    const auto before = testsupport::pixelAt(*box, 2, box->getHeight() / 2);
    slider.getValueFromText("abc");
    const auto after = testsupport::pixelAt(*box, 0, box->getHeight() / 2);
    EXPECT_TRUE(isNear(after, Palette::salmon, 40)) << after.toDisplayString(true);
    EXPECT_FALSE(isNear(before, Palette::salmon, 40));
    parent.setLookAndFeel(nullptr);
}

TEST(Theme, SmallKnobAndTooltipPlacement)
{
    PlinthEditor::Theme theme;
    juce::Slider knob(juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    knob.setLookAndFeel(&theme);
    knob.setBounds(0, 0, 20, 20);
    const auto image = knob.createComponentSnapshot(knob.getLocalBounds());
    EXPECT_GT(image.getPixelAt(10, 10).getAlpha(), 0) << "a 20 x 20 knob still draws its body (radius 4)";
    knob.setLookAndFeel(nullptr);

    const juce::Rectangle<int> screen(0, 0, 1000, 800);
    const auto leftHalf = theme.getTooltipBounds("Short tip", {100, 100}, screen);
    EXPECT_EQ(leftHalf.getX(), 118);
    EXPECT_EQ(leftHalf.getY(), 114);
    const auto rightHalf = theme.getTooltipBounds("Short tip", {900, 700}, screen);
    EXPECT_EQ(rightHalf.getRight(), 888);
    EXPECT_EQ(rightHalf.getBottom(), 688);
    const auto nearEdge =
        theme.getTooltipBounds(juce::String::repeatedString("long words ", 80), {499, 10}, screen);
    EXPECT_TRUE(screen.contains(nearEdge));
    EXPECT_LE(nearEdge.getWidth(), 348 + 26);
}

TEST(Theme, KnobTextureIsMadeOnceAndRound)
{
    const auto& a = PlinthEditor::Theme::getKnobTexture();
    const auto& b = PlinthEditor::Theme::getKnobTexture();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.getWidth(), 256);
    EXPECT_EQ(a.getPixelAt(0, 0).getAlpha(), 0);
    EXPECT_EQ(a.getPixelAt(128, 128).getAlpha(), 255);
}

} // namespace
} // namespace quill
