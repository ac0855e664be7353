// The Kick Curve target editor: its handles, keys and shape box, driven with synthetic events on the real
// component inside an open editor.
#include "ContentFixture.h"

namespace quill
{
namespace
{
using testsupport::ContentFixture;
using testsupport::makeMouseEvent;
using K = juce::KeyPress;
using M = juce::ModifierKeys;

struct KickTargetEditing : ContentFixture
{
    void SetUp() override
    {
        ContentFixture::SetUp();
        automate("mode", 1.0f);
        automate("kickBehavior", 1.0f);
        pump();
        baseSteps = steps();
    }

    KickTargetEditor& ed() { return c().getKickCurvePanel().getTargetEditor(); }
    size_t steps() { return c().getSession().getHistory().undoSteps().size(); }
    void makeCustom(float hold, float ret)
    {
        automate("customShape", 1.0f);
        automate("syncHold", hold);
        automate("syncReturn", ret);
    }

    // A point at a time of the target, at the top of the graph or halfway down it.
    juce::Point<float> atTime(double percent, bool top = false)
    {
        const auto g = ed().getGraphArea();
        return {g.getX() + (float)(percent / 100.0) * g.getWidth(), top ? g.getY() : g.getCentreY()};
    }
    void pressAt(juce::Point<float> p)
    {
        ed().mouseDown(makeMouseEvent(ed(), p, M::leftButtonModifier, juce::Time::getCurrentTime()));
    }
    void dragTo(juce::Point<float> p)
    {
        ed().mouseDrag(makeMouseEvent(ed(), p, M::leftButtonModifier, juce::Time::getCurrentTime()));
    }
    void releaseAt(juce::Point<float> p)
    {
        ed().mouseUp(makeMouseEvent(ed(), p, {}, juce::Time::getCurrentTime()));
    }

    size_t baseSteps = 0;
};

TEST_F(KickTargetEditing, IsShownInKickCurve)
{
    EXPECT_TRUE(ed().isVisible());
    EXPECT_EQ(ed().getShapeBox().getSelectedId(), 2) << "Smooth is the default shape";
}

TEST_F(KickTargetEditing, APressSelectsTheHandleWhoseTimeIsNearerAndHoldOnATie)
{
    struct Case
    {
        double offsetPixels; // from the point halfway between the two handles
        bool expectReturn;
    };
    const Case cases[] = {{0.0, false}, {-1.0, false}, {1.0, true}};
    for (const auto& tc : cases)
    {
        SCOPED_TRACE(tc.offsetPixels);
        makeCustom(20.0f, 60.0f);
        const auto hold = ed().handlePosition(false);
        const auto ret = ed().handlePosition(true);
        const juce::Point<float> p{(hold.x + ret.x) * 0.5f + (float)tc.offsetPixels,
                                   ed().getGraphArea().getCentreY()};
        pressAt(p);
        EXPECT_EQ(ed().isReturnSelected(), tc.expectReturn);
        releaseAt(p);
    }
}

TEST_F(KickTargetEditing, PressingHalfwayOnTheSmoothTargetTakesHold)
{
    const auto p = atTime(39.5);
    pressAt(p);
    EXPECT_FALSE(ed().isReturnSelected());
    EXPECT_EQ(ed().getDescription(), "Hold selected. H selects Hold; R selects Return. Left and Right adjust "
                                     "timing; Shift gives fine steps. Changes apply on the next hit.");
    releaseAt(p);
    EXPECT_NEAR(real("syncHold"), 39.5f, 0.051f);
}

TEST_F(KickTargetEditing, PressingAReadyShapeMakesItCustomInTheSameStepAsTheDrag)
{
    automate("syncHold", 30.0f); // the Custom curve's own values, not playing while Smooth is chosen
    automate("syncReturn", 50.0f);
    const auto before = steps();

    pressAt(atTime(72.0, true));
    EXPECT_TRUE(ed().isReturnSelected());
    EXPECT_GE(real("customShape"), 0.5f);
    EXPECT_NEAR(real("syncHold"), 7.0f, 1e-4f) << "Smooth's own hold";
    EXPECT_NEAR(real("syncReturn"), 72.0f, 0.051f);
    dragTo(atTime(80.0, true));
    dragTo(atTime(85.0, true));
    releaseAt(atTime(85.0, true));
    EXPECT_NEAR(real("syncReturn"), 85.0f, 0.051f);
    EXPECT_EQ(steps(), before + 1) << "press, drag and release are one step";

    EXPECT_TRUE(c().getSession().undo());
    EXPECT_LT(real("customShape"), 0.5f);
    EXPECT_NEAR(real("syncHold"), 30.0f, 1e-4f);
    EXPECT_NEAR(real("syncReturn"), 50.0f, 1e-4f);
    EXPECT_EQ(c().getSession().getHistoryMessage().label, "Hold 30.0%  /  Full volume 50.0%  /  Smooth");
}

TEST_F(KickTargetEditing, DragsStopOnePercentShortOfTheOtherHandle)
{
    struct Case
    {
        float pressAt;
        float dragTo;
        const char* moved;
        float expected;
    };
    const Case cases[] = {{20.0f, 90.0f, "syncHold", 59.0f},
                          {60.0f, 5.0f, "syncReturn", 21.0f},
                          {20.0f, -10.0f, "syncHold", 0.2f},
                          {60.0f, 120.0f, "syncReturn", 99.5f}};
    for (const auto& tc : cases)
    {
        SCOPED_TRACE(tc.moved);
        makeCustom(20.0f, 60.0f);
        pressAt(atTime(tc.pressAt));
        dragTo(atTime(tc.dragTo));
        releaseAt(atTime(tc.dragTo));
        EXPECT_NEAR(real(tc.moved), tc.expected, 0.051f);
    }
}

TEST_F(KickTargetEditing, HAndRSelectAndArrowsMoveTheSelectedTiming)
{
    struct Case
    {
        juce::juce_wchar letter;
        int arrow;
        bool shift;
        const char* moved;
        float change;
    };
    const Case cases[] = {{'r', K::rightKey, true, "syncReturn", 0.1f},
                          {'R', K::leftKey, false, "syncReturn", -1.0f},
                          {'h', K::rightKey, false, "syncHold", 1.0f},
                          {'H', K::leftKey, true, "syncHold", -0.1f}};
    makeCustom(20.0f, 60.0f);
    for (const auto& tc : cases)
    {
        SCOPED_TRACE(tc.moved);
        EXPECT_TRUE(press(ed(), (int)tc.letter, {}, tc.letter));
        const float before = real(tc.moved);
        const auto stepsBefore = steps();
        EXPECT_TRUE(press(ed(), tc.arrow, tc.shift ? M(M::shiftModifier) : M()));
        EXPECT_NEAR(real(tc.moved), before + tc.change, 1e-3f);
        EXPECT_EQ(steps(), stepsBefore + 1);
    }
    EXPECT_FALSE(press(ed(), 'x', {}, 'x'));
}

TEST_F(KickTargetEditing, ArrowsOnAReadyShapeConvertItFirst)
{
    EXPECT_TRUE(press(ed(), K::rightKey));
    EXPECT_GE(real("customShape"), 0.5f);
    EXPECT_NEAR(real("syncHold"), 8.0f, 1e-3f) << "Smooth's hold 7 % plus one";
    EXPECT_NEAR(real("syncReturn"), 72.0f, 1e-3f);
    EXPECT_EQ(steps(), baseSteps + 1);
}

TEST_F(KickTargetEditing, CustomAfterLongBringsBackTheEditedCustomTimings)
{
    makeCustom(12.3f, 45.6f);
    select(ed().getShapeBox(), 3);
    EXPECT_LT(real("customShape"), 0.5f);
    EXPECT_EQ(juce::roundToInt(real("shape")), 2);
    select(ed().getShapeBox(), 4);
    EXPECT_GE(real("customShape"), 0.5f);
    EXPECT_NEAR(real("syncHold"), 12.3f, 1e-4f);
    EXPECT_NEAR(real("syncReturn"), 45.6f, 1e-4f);
    EXPECT_EQ(steps(), baseSteps + 2);
    EXPECT_TRUE(c().getSession().undo());
    EXPECT_EQ(juce::roundToInt(real("shape")), 2);
    EXPECT_EQ(ed().getShapeBox().getSelectedId(), 3) << "the box follows the parameters";
}

TEST_F(KickTargetEditing, TheSameDragAtHalfAndOneAndAHalfZoomLandsOnTheSameValue)
{
    for (int percent : {50, 150})
    {
        SCOPED_TRACE(percent);
        editor->applyZoomPreset(percent);
        makeCustom(20.0f, 60.0f);
        auto throughWindow = [this](juce::Point<float> local)
        {
            const auto inWindow = editor->getLocalPoint(&ed(), local).roundToInt();
            return ed().getLocalPoint(editor.get(), inWindow.toFloat());
        };
        // Four window pixels below the Hold handle, outside the graph, still reach it.
        const auto grab =
            throughWindow(ed().handlePosition(false) + juce::Point<float>(0.0f, 4.0f / (percent / 100.0f)));
        pressAt(grab);
        EXPECT_TRUE(ed().isDragging());
        dragTo(throughWindow(atTime(95.0)));
        releaseAt(throughWindow(atTime(95.0)));
        EXPECT_NEAR(real("syncHold"), 59.0f, 1e-3f);
    }
}

} // namespace
} // namespace quill
