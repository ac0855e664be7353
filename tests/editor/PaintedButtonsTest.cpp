// The buttons that paint their own faces: mode, shape, A/B, copy, reference and scope-capture buttons.
// Each is painted headless into an image over a known background and probed at pixels whose geometry the
// button fixes (icons, cards, badges); text is checked by its colour, not by glyph positions.

#include "EditorTestSupport.h"
#include "editor/controls/ComparisonButtons.h"
#include "editor/controls/ModeButton.h"
#include "editor/controls/ScopeCaptureButton.h"
#include "editor/controls/ShapeButton.h"
#include "editor/look/ThemeHelpers.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace quill
{
namespace
{
using testsupport::isNear;

// The component must have its size before the call, because the image takes its width and height
// from it. Returns what the component and its children paint over the given colour, so a pixel
// left untouched still equals the background exactly.
juce::Image paintOver(juce::Component& c, juce::Colour background)
{
    // The buttons cache their faces; a visible component lets repaint() drop a stale cache.
    c.setVisible(true);
    c.repaint();
    // The last argument clears the image to transparent first; the fill below then makes every
    // pixel opaque, so translucent washes blend with a known colour and can be predicted with
    // overlaidWith.
    juce::Image image(juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g(image);
    g.fillAll(background);
    // Passing true ignores the component's own alpha level, so only what its paint code draws
    // decides the pixels.
    c.paintEntireComponent(g, true);
    return image;
}

// Counts the pixels of an area that isNear accepts for the colour. Tests use it for text and thin
// strokes, where the colour is known but the exact pixel is not: they ask for more than zero or
// for none.
int countNear(const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 8)
{
    int n = 0;
    // Clipping matters because JUCE returns transparent black for a pixel outside the image, which
    // could otherwise be counted as a match for a dark colour.
    area = area.getIntersection(image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += isNear(image.getPixelAt(x, y), colour, tolerance) ? 1 : 0;
    return n;
}

::testing::AssertionResult colourNear(juce::Colour actual, juce::Colour expected, int tolerance = 6)
{
    // The result is an AssertionResult rather than a bool so that a failed EXPECT_TRUE prints both
    // colours and the tolerance. It also converts to bool, which lets a plain if use it as a
    // silent test.
    if (isNear(actual, expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << actual.toDisplayString(true) << ", expected "
                                         << expected.toDisplayString(true) << " +/- " << tolerance;
}

// ---------------------------------------------------------------------------------------------------------
// ModeButton

TEST(ModeButton, TextAndTitleFollowTheKind)
{
    const struct
    {
        ModeButton::Kind kind;
        const char* text;
        const char* title;
    } rows[] = {{ModeButton::Kind::sync, "Sync", "Sync mode"}, {ModeButton::Kind::kick, "Kick", "Kick mode"}};
    for (const auto& row : rows)
    {
        ModeButton button(row.kind);
        EXPECT_EQ(button.getButtonText(), row.text);
        EXPECT_EQ(button.getTitle(), row.title);
        EXPECT_EQ(button.getKind(), row.kind);
    }
}

// Each row probes two pixels: one that the button's own icon covers and one that only the other
// kind's icon would cover. Drawing the wrong icon therefore fails both checks.
TEST(ModeButton, IconMatchesKindAndColourMatchesState)
{
    // (23, 13) lies inside the third Sync tick only; (12, 17) on the start of the Kick pulse only.
    const juce::Point<int> syncOnly{23, 13}, kickOnly{12, 17};
    const auto background = Palette::panelGrey;
    const struct
    {
        ModeButton::Kind kind;
        bool on;
        juce::Colour iconColour;
    } rows[] = {
        {ModeButton::Kind::sync, false, Palette::stone},
        {ModeButton::Kind::sync, true, Palette::amberLight},
        {ModeButton::Kind::kick, false, Palette::stone},
        {ModeButton::Kind::kick, true, Palette::amberLight},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(juce::String(row.kind == ModeButton::Kind::sync ? "sync" : "kick") +
                     (row.on ? " on" : " off"));
        ModeButton button(row.kind);
        button.setSize(110, 38);
        button.setToggleState(row.on, juce::dontSendNotification);
        const auto image = paintOver(button, background);
        const auto icon = row.kind == ModeButton::Kind::sync ? syncOnly : kickOnly;
        // The other kind's probe pixel; this kind's icon leaves it bare, so it shows the face
        // behind the icon.
        const auto empty = row.kind == ModeButton::Kind::sync ? kickOnly : syncOnly;
        EXPECT_TRUE(colourNear(image.getPixelAt(icon.x, icon.y), row.iconColour));
        const auto beside = image.getPixelAt(empty.x, empty.y);
        // When on, only the warmth is checked, with red ahead of blue by more than 12, so the
        // inset's exact shade may change. When off, the face must leave the background as it was.
        if (row.on) // the active half is a warm inset on the plate
            EXPECT_GT((int)beside.getRed() - (int)beside.getBlue(), 12) << beside.toDisplayString(true);
        else
            EXPECT_TRUE(colourNear(beside, background));
    }
}

TEST(ModeButton, TheActiveCheckMarkSitsOnAnAmberBadge)
{
    // The badge is centred 8 pixels in from the inset's right edge: (98, 19) for a 110 x 38 button.
    const juce::Point<int> badgeTop{98, 15}, markCorner{97, 21};
    const auto background = Palette::panelGrey;
    ModeButton button(ModeButton::Kind::sync);
    button.setSize(110, 38);
    // The off state is painted first to show that the amber found later comes from the toggle and
    // not from the resting face.
    const auto off = paintOver(button, background);
    EXPECT_TRUE(colourNear(off.getPixelAt(badgeTop.x, badgeTop.y), background));

    button.setToggleState(true, juce::dontSendNotification);
    const auto on = paintOver(button, background);
    EXPECT_TRUE(colourNear(on.getPixelAt(badgeTop.x, badgeTop.y), Palette::amber, 8));
    float darkest = 1.0f; // the mark is a thin stroke: its darkest pixel near the corner
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            darkest = std::min(darkest, on.getPixelAt(markCorner.x + dx, markCorner.y + dy).getBrightness());
    // Taking the minimum over the 3 x 3 block allows for antialiasing: a thin stroke may darken no
    // single chosen pixel fully, but one of the nine must fall below 0.45.
    EXPECT_LT(darkest, 0.45f);
}

TEST(ModeButton, HoverLightensTheIconAndWashesTheFace)
{
    ModeButton button(ModeButton::Kind::sync);
    button.setSize(110, 38);
    // The animation amounts are set by hand, so the test needs no mouse events or timer and sees
    // the fully hovered face at once.
    button.hoverAmount = 1.0f;
    const auto background = Palette::panelGrey;
    const auto image = paintOver(button, background);
    EXPECT_TRUE(
        colourNear(image.getPixelAt(23, 13), Palette::stone.interpolatedWith(Palette::ivory, 0.65f), 4));
    // The wash stays inside the rectangle inset by 4.
    EXPECT_TRUE(
        colourNear(image.getPixelAt(8, 30), background.overlaidWith(Palette::ivory.withAlpha(0.06f)), 2));
    // Zero tolerance: (1, 1) lies outside the inset rectangle, so not even a faint wash may reach
    // it.
    EXPECT_TRUE(colourNear(image.getPixelAt(1, 1), background, 0));

    // Hover goes back to zero before the press is set, otherwise the two washes would add up and
    // the 0.055 alpha of the press could not be measured alone.
    button.hoverAmount = 0.0f;
    button.pressAmount = 1.0f;
    const auto pressed = paintOver(button, background);
    EXPECT_TRUE(
        colourNear(pressed.getPixelAt(8, 30), background.overlaidWith(Palette::ivory.withAlpha(0.055f)), 2));
}

TEST(ModeButton, CheckMarkOnlyWhenOn)
{
    // The check sits 6 pixels in from the right of the inset rectangle, on its vertical centre.
    for (const bool on : {false, true})
    {
        ModeButton button(ModeButton::Kind::kick);
        button.setSize(110, 38);
        button.setToggleState(on, juce::dontSendNotification);
        // The ivory background is far from the mark's dark umber. That allows a tolerance as wide
        // as 40, which catches antialiased edges, while the off state must still count exactly
        // zero.
        const auto image = paintOver(button, Palette::ivory);
        // The window spans x 96 to 103 and y 15 to 22, which includes the mark's corner at (97,
        // 21) probed in the badge test.
        const auto dark = countNear(image, {96, 15, 8, 8}, Palette::umberDark, 40);
        if (on)
            EXPECT_GT(dark, 0);
        else
            EXPECT_EQ(dark, 0);
    }
}

// ---------------------------------------------------------------------------------------------------------
// ShapeButton

TEST(ShapeButton, TitleCustomFlagAndTooltip)
{
    // The tooltip is the text set by the caller, a newline, then the curve's two times with one
    // decimal. The last argument of makeCustomCurve changes the wording: true in the Custom row
    // gives "Full cut 60.0%", while the curves built with false in the next test read "Full
    // volume".
    const struct
    {
        const char* text;
        DuckCurve curve;
        bool custom;
        const char* tooltip;
    } rows[] = {
        {"Tight", makePresetCurve(shapeTight), false, "Short duck.\nHold ends 4.5%  /  Full volume 44.0%"},
        {"Long", makePresetCurve(shapeLong), false, "Short duck.\nHold ends 12.5%  /  Full volume 96.0%"},
        {"Custom", makeCustomCurve(25.0f, 60.0f, false, 50.0f, 50.0f, true), true,
         "Short duck.\nHold ends 25.0%  /  Full cut 60.0%"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        ShapeButton button(row.text, row.curve);
        button.setTooltip("Short duck.");
        EXPECT_EQ(button.getTitle(), juce::String(row.text) + " sync shape");
        EXPECT_EQ(button.isCustomShape(), row.custom);
        EXPECT_EQ(button.getTooltip(), row.tooltip);
    }
}

TEST(ShapeButton, TooltipFollowsANewCurve)
{
    ShapeButton button("Custom", makeCustomCurve(25.0f, 60.0f, false, 50.0f, 50.0f, false));
    // The tooltip must be derived from the current curve, not from the one given to the
    // constructor. No caller text is set here, so the result starts with the bare newline.
    button.setCurve(makeCustomCurve(10.0f, 80.5f, false, 50.0f, 50.0f, false));
    EXPECT_EQ(button.getTooltip(), "\nHold ends 10.0%  /  Full volume 80.5%");
}

TEST(ShapeButton, ToggleAnimationJumpsWhileNotShowing)
{
    ShapeButton button("Smooth", makePresetCurve(shapeSmooth));
    // The button has a size but is never made visible or put on a window, so JUCE does not count
    // it as showing and there is no one to animate for.
    button.setSize(168, 62);
    EXPECT_EQ(button.getToggleAmount(), 0.0f);
    // Not on screen: the change lands at once, with or without a notification.
    button.setToggleState(true, juce::dontSendNotification);
    EXPECT_EQ(button.getToggleAmount(), 1.0f);
    button.setToggleState(false, juce::sendNotificationSync);
    EXPECT_EQ(button.getToggleAmount(), 0.0f);
    button.setToggleState(true, juce::dontSendNotification);
    // A step after the jump must find the animation already settled and leave the amount at 1, not
    // start again from an older value.
    button.stepAnimation(0.0, 16.0);
    EXPECT_EQ(button.getToggleAmount(), 1.0f);
}

TEST(ShapeButton, CardColourFollowsToggleAndOnBar)
{
    // The resting card colour is worked out with the same mix the button is expected to use. The
    // on row then moves it another 30 % towards umber.
    const auto card = Palette::inkBlack.interpolatedWith(Palette::panelGrey, 0.65f);
    const struct
    {
        bool on;
        juce::Colour cardColour, barColour;
    } rows[] = {
        {false, card, card},
        {true, card.interpolatedWith(Palette::umber, 0.3f), Palette::amber},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.on ? "on" : "off");
        ShapeButton button("Smooth", makePresetCurve(shapeSmooth));
        button.setSize(168, 62);
        button.setToggleState(row.on, juce::dontSendNotification);
        const auto image = paintOver(button, juce::Colours::black);
        EXPECT_TRUE(colourNear(image.getPixelAt(3, 40), row.cardColour, 3));
        // (84, 59) is the middle of the 168 pixel width, just above the bottom edge. When off it
        // must show plain card, which proves that the bar is absent and not merely dimmed.
        EXPECT_TRUE(colourNear(image.getPixelAt(84, 59), row.barColour, 3));
    }
}

TEST(ShapeButton, PreviewDrawsTheShapesOwnCurve)
{
    // Cut is drawn downwards from the top of the strip and the area under the curve is filled. At 60 % of
    // the cycle Tight is back at full volume (the fill reaches the strip's top) while Long is still cutting.
    const auto card = Palette::inkBlack.interpolatedWith(Palette::panelGrey, 0.65f);
    const struct
    {
        const char* text;
        int shape;
        bool filledNearTop;
    } rows[] = {{"Tight", shapeTight, true}, {"Long", shapeLong, false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        ShapeButton button(row.text, makePresetCurve(row.shape));
        button.setSize(168, 62);
        const auto image = paintOver(button, juce::Colours::black);
        // The strip is inset by 5 on each side, so 60 % of the cycle lies at 5 + 0.6 * 158 = 99.8,
        // in pixel column 99. Row 8 is just under the strip's top, where only a curve near full
        // volume is filled.
        const auto probe = image.getPixelAt(99, 8);
        // The fill's own colour is not fixed here: anything that differs from the card counts as
        // filled.
        EXPECT_EQ(!isNear(probe, card, 3), row.filledNearTop) << probe.toDisplayString(true);
        // During the hold both are at full cut, so nothing is filled above the strip's bottom.
        EXPECT_TRUE(colourNear(image.getPixelAt(7, 9), card, 3));
    }
}

TEST(ShapeButton, PreviewIsRebuiltForANewSize)
{
    const auto card = Palette::inkBlack.interpolatedWith(Palette::panelGrey, 0.65f);
    ShapeButton button("Tight", makePresetCurve(shapeTight));
    button.setSize(88, 62);
    // The image is thrown away; this paint is needed so that a preview for the narrow size exists
    // before the button grows. Without it the test could not catch a stale one.
    paintOver(button, juce::Colours::black);
    button.setSize(168, 62);
    const auto image = paintOver(button, juce::Colours::black);
    // Beyond the old width the fill under the recovered curve must be there.
    EXPECT_FALSE(isNear(image.getPixelAt(130, 12), card, 3));
}

TEST(ShapeButton, CustomMarksItsFullVolumePoint)
{
    const auto curve = makeCustomCurve(25.0f, 60.0f, false, 50.0f, 50.0f, false);
    // Both buttons get the same curve and size and differ only in their text, so a difference in
    // the marker cannot come from the curve.
    for (const auto* text : {"Custom", "Long"})
    {
        SCOPED_TRACE(text);
        ShapeButton button(text, curve);
        button.setSize(88, 62);
        const auto image = paintOver(button, juce::Colours::black);
        // Full volume at 60 %: x = 5 + 0.6 * 78, on the top edge of the strip.
        const auto diamond = isNear(image.getPixelAt(51, 5), Palette::amberLight, 6);
        // The marker is compared with the button's own flag, so the painting and isCustomShape
        // must agree whichever way the flag goes.
        EXPECT_EQ(diamond, button.isCustomShape());
    }
}

// ---------------------------------------------------------------------------------------------------------
// ComparisonButton and ComparisonCopyButton

TEST(ComparisonButton, TitleAndTooltipProvider)
{
    ComparisonButton button("B");
    EXPECT_EQ(button.getButtonText(), "B");
    EXPECT_EQ(button.getTitle(), "Compare settings B");
    button.setTooltip("stored");
    EXPECT_EQ(button.getTooltip(), "stored");
    int asked = 0;
    // Once a provider is set, its answer replaces the stored text. It is asked at each getTooltip
    // call, exactly once as the counter shows, so the tooltip can describe a slot whose contents
    // have changed since.
    button.tooltipProvider = [&]
    {
        ++asked;
        return juce::String("Slot B: Kick mode");
    };
    EXPECT_EQ(button.getTooltip(), "Slot B: Kick mode");
    EXPECT_EQ(asked, 1);
}

TEST(ComparisonButton, LetterColourFollowsToggle)
{
    for (const bool on : {false, true})
    {
        SCOPED_TRACE(on ? "on" : "off");
        ComparisonButton button("A");
        button.setSize(43, 39);
        button.setToggleState(on, juce::dontSendNotification);
        const auto image = paintOver(button, Palette::charcoal);
        const juce::Rectangle<int> letter{8, 6, 27, 24};
        // The two counts work as a pair: the letter must show the colour of its own state and no
        // pixel of the other one, so a letter drawn in both colours or not drawn at all fails.
        EXPECT_EQ(countNear(image, letter, Palette::amberLight) > 0, on);
        EXPECT_EQ(countNear(image, letter, Palette::ivory) > 0, !on);
    }
}

TEST(ComparisonCopyButton, FaceTextAndColour)
{
    // An empty button text shows the direction built from the two slots; the text "Copied" takes
    // its place and switches the face to its amber state.
    const struct
    {
        const char* buttonText;
        const char* source;
        const char* target;
        const char* face;
        bool copied;
    } rows[] = {
        {"", "A", "B", "A \xe2\x86\x92 B", false},
        {"", "B", "A", "B \xe2\x86\x92 A", false},
        {"Copied", "A", "B", "Copied", true},
    };
    for (const auto& row : rows)
    {
        // The arrow is three UTF-8 bytes. CharPointer_UTF8 is needed because juce::String takes a
        // plain char pointer to hold ASCII only.
        const auto face = juce::String(juce::CharPointer_UTF8(row.face));
        SCOPED_TRACE(face);
        ComparisonCopyButton button;
        button.setSize(40, 39);
        button.setButtonText(row.buttonText);
        // The slots are set after the text, so the last row also shows that new slots do not push
        // "Copied" off the face.
        button.setSlots(row.source, row.target);
        EXPECT_EQ(button.getDisplayText(), face);
        EXPECT_EQ(button.isShowingCopied(), row.copied);
        const auto image = paintOver(button, Palette::charcoal);
        // The text area covers rows 8 to 29 and stops right above the bar's rows, 30 to 38, so
        // amber from the bar cannot be counted as text.
        const juce::Rectangle<int> text{2, 8, 36, 22};
        EXPECT_EQ(countNear(image, text, Palette::amberLight) > 0, row.copied);
        EXPECT_EQ(countNear(image, text, Palette::ivory) > 0, !row.copied);
        // The arrow crosses the centre of the face.
        EXPECT_EQ(isNear(image.getPixelAt(20, 19), Palette::ivory, 10), !row.copied);
        // Copied counts as on: the surface shows its amber bar.
        EXPECT_EQ(countNear(image, {0, 30, 40, 9}, Palette::amber, 3) > 0, row.copied);
    }
}

TEST(ComparisonCopyButton, DefaultsToAToB)
{
    ComparisonCopyButton button;
    EXPECT_EQ(button.getDisplayText(), juce::String(juce::CharPointer_UTF8("A \xe2\x86\x92 B")));
}

// ---------------------------------------------------------------------------------------------------------
// ReferenceButton

TEST(ReferenceButton, FaceTextPerState)
{
    // The enabled flag is looked at first. The third row still reads "Hide B curve" with off scale
    // set, while the disabled rows drop the label and tell a curve that is off scale from one that
    // does not exist.
    const struct
    {
        bool enabled, on, offScale;
        const char* face;
    } rows[] = {
        {true, false, false, "Show B curve"}, {true, true, false, "Hide B curve"},
        {true, true, true, "Hide B curve"},   {false, false, false, "No A/B curve"},
        {false, true, true, "A/B off scale"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.face);
        ReferenceButton button;
        button.setEnabled(row.enabled);
        button.setToggleState(row.on, juce::dontSendNotification);
        button.setOffScale(row.offScale);
        EXPECT_EQ(button.getDisplayText(), row.face);
    }
    // The label is inserted after Show or Hide, and setLabel changes it later without rebuilding
    // the button. The default button above behaves as if it had been given "B curve".
    ReferenceButton other("A curve");
    EXPECT_EQ(other.getDisplayText(), "Show A curve");
    other.setLabel("B curve");
    EXPECT_EQ(other.getDisplayText(), "Show B curve");
}

TEST(ReferenceButton, TogglesOnClick)
{
    ReferenceButton button;
    // Only the flag is checked, no click is made. With it set JUCE flips the toggle state itself,
    // so a click handler that flipped it again would cancel the click.
    EXPECT_TRUE(button.getClickingTogglesState());
}

TEST(ReferenceButton, BodyBadgeAndIconColours)
{
    const auto background = juce::Colours::black;
    // The disabled row is also toggled on, and its body must still be the stone mix: being
    // disabled wins over the toggle state.
    const struct
    {
        const char* name;
        bool enabled, on;
        juce::Colour body;
        bool badge;
    } rows[] = {
        {"off", true, false, Palette::inkBlack.interpolatedWith(Palette::panelGrey, 0.25f), true},
        {"on", true, true, Palette::inkBlack.interpolatedWith(Palette::skyBlue, 0.12f), true},
        {"disabled", false, true, Palette::inkBlack.interpolatedWith(Palette::stone, 0.25f), false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ReferenceButton button;
        button.setSize(126, 18);
        button.setEnabled(row.enabled);
        button.setToggleState(row.on, juce::dontSendNotification);
        const auto image = paintOver(button, background);
        // (19, 14) is bare body between the icon and the label. The mixes for the states lie close
        // together in a dark range, hence the tolerance of 2.
        EXPECT_TRUE(colourNear(image.getPixelAt(19, 14), row.body, 2));
        if (row.badge)
        {
            // The badge has a fainter blue than the body when on, 0.09 against 0.12. No value text
            // is set, so the probe meets only the fill.
            const auto badge = Palette::inkBlack.interpolatedWith(Palette::skyBlue, row.on ? 0.09f : 0.03f);
            EXPECT_TRUE(colourNear(image.getPixelAt(117, 4), badge, 2));
        }
        // The dashes are sky blue while the button works and stone when it cannot.
        const auto dash = image.getPixelAt(9, 9);
        // Thin dashes are antialiased against the body, so the channels are compared instead of an
        // exact colour: blue leads red in sky blue but not in stone.
        EXPECT_EQ(dash.getBlue() > dash.getRed(), row.enabled) << dash.toDisplayString(true);
    }
}

TEST(ReferenceButton, ValueTextIsDrawnInTheBadge)
{
    ReferenceButton button;
    button.setSize(126, 18);
    button.setToggleState(true, juce::dontSendNotification);
    // This picture without a value is the baseline. It must have no ivory in the probed area,
    // which shows that the ivory counted later is the value and not part of the label.
    const auto blank = paintOver(button, juce::Colours::black);
    button.setValueText("-12.0 dB");
    EXPECT_EQ(button.getValueText(), "-12.0 dB");
    const auto withValue = paintOver(button, juce::Colours::black);
    // Right-aligned: the right half of the badge changes, its left edge does not.
    EXPECT_GT(countNear(withValue, {95, 4, 23, 10}, Palette::ivory, 40), 0);
    EXPECT_EQ(countNear(blank, {95, 4, 23, 10}, Palette::ivory, 40), 0);
}

TEST(ReferenceButton, TheLabelEndsBeforeTheBadgeForEveryDivision)
{
    // The badge's outline is the only sky-blue-tinted grey on the body; the label's ivory must stop short
    // of it. "Hide B curve" in bold is the longest label; "1 Bar" the widest value.
    for (const auto* value : {"1/8", "1/4", "1/2", "1 Bar"})
    {
        SCOPED_TRACE(value);
        ReferenceButton button;
        button.setSize(126, 18);
        button.setLabel("B curve");
        button.setToggleState(true, juce::dontSendNotification);
        button.setValueText(value);
        const auto image = paintOver(button, juce::Colours::black);
        int badgeLeft = -1;
        // The scan runs along the middle row of the 18 pixel height and stops at the first bluish
        // pixel. It starts at 30 because the icon's dashes further left are sky blue too and would
        // be taken for the outline.
        for (int x = 30; x < 126 && badgeLeft < 0; ++x)
        {
            const auto p = image.getPixelAt(x, 9);
            if (p.getBlue() > p.getRed() + 30 && p.getBrightness() > 0.3f)
                badgeLeft = x;
        }
        // An assert, because the outline's column bounds the next search; with -1 that loop would
        // look at nothing.
        ASSERT_GT(badgeLeft, 0);
        int labelRight = -1;
        // Columns are visited from left to right, so the last match kept is the label's right end.
        // The tolerance of 90 takes in the soft edges of the letters, which would otherwise make
        // the label seem shorter than it is.
        for (int x = 22; x < badgeLeft; ++x)
            for (int y = 2; y < 16; ++y)
                if (colourNear(image.getPixelAt(x, y), Palette::ivory, 90))
                    labelRight = x;
        // Guards the next check: if no label were found, labelRight would still be -1 and would
        // pass as ending before the badge.
        EXPECT_GT(labelRight, 40);
        // Leaves at least two clear columns. With the outline at column 80, for example, the label
        // may reach 77, and 78 and 79 stay empty.
        EXPECT_LE(labelRight, badgeLeft - 3);
    }
}

// ---------------------------------------------------------------------------------------------------------
// ScopeCaptureButton

TEST(ScopeCaptureButton, IconAndTextPerState)
{
    // Height 26 puts the icon's centre line at y 13: the target's dot covers pixel (15, 12), as does the stop
    // square; (15, 8) lies on the target's ring.
    const struct
    {
        const char* text;
        bool enabled, on;
        juce::Colour centre;
        bool ring;
        juce::Colour textColour;
    } rows[] = {
        {"Next hit", true, false, Palette::amberLight, true, Palette::ivory},
        {"Cancel", true, true, Palette::umberDark, false, Palette::amberLight},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        ScopeCaptureButton button;
        button.setButtonText(row.text);
        button.setSize(164, 26);
        button.setEnabled(row.enabled);
        button.setToggleState(row.on, juce::dontSendNotification);
        const auto image = paintOver(button, Palette::charcoal);
        EXPECT_TRUE(colourNear(image.getPixelAt(15, 12), row.centre, 3));
        // The ring is told from the background by brightness alone. In the Cancel state the same
        // pixel must stay dark, which shows that the stop square replaces the target and is not
        // drawn over it.
        EXPECT_EQ(image.getPixelAt(15, 8).getBrightness() > 0.7f, row.ring);
        // The area starts at x 26, to the right of the icon, so the amber dot of the target is not
        // counted as text.
        const juce::Rectangle<int> text{26, 4, 100, 18};
        EXPECT_GT(countNear(image, text, row.textColour), 0);
        const auto other = row.on ? Palette::ivory : Palette::amberLight;
        EXPECT_EQ(countNear(image, text, other), 0);
    }
}

TEST(ScopeCaptureButton, DisabledShowsNeitherStopNorActiveTarget)
{
    ScopeCaptureButton button;
    button.setButtonText("Next hit");
    button.setSize(164, 26);
    // The button is toggled on before it is disabled, the combination in which a leftover stop
    // square would show.
    button.setToggleState(true, juce::dontSendNotification);
    button.setEnabled(false);
    const auto image = paintOver(button, Palette::charcoal);
    const auto centre = image.getPixelAt(15, 12);
    EXPECT_FALSE(isNear(centre, Palette::umberDark, 3)) << centre.toDisplayString(true);
    // The wider tolerance makes this check stricter, since it expects no match: shades close to
    // the active amber are ruled out as well.
    EXPECT_FALSE(isNear(centre, Palette::amberLight, 12)) << centre.toDisplayString(true);
    EXPECT_EQ(countNear(image, {26, 4, 100, 18}, Palette::ivory), 0);
}

TEST(ScopeCaptureButton, TogglesOnClick)
{
    ScopeCaptureButton button;
    // JUCE buttons do not toggle on a click unless told to, so this shows that the constructor
    // turns it on.
    EXPECT_TRUE(button.getClickingTogglesState());
}

} // namespace
} // namespace quill
