// The multi-point pattern editor, driven with synthetic mouse and key events on the real component inside
// an open editor.
#include "ContentFixture.h"

namespace quill
{
namespace
{
using testsupport::ContentFixture;
using testsupport::makeMouseEvent;
using K = juce::KeyPress;
using M = juce::ModifierKeys;

struct MultipointEditing : ContentFixture
{
    void SetUp() override
    {
        ContentFixture::SetUp();
        automate("patternEnabled", 1.0f);
        pump();
        baseSteps = steps();
    }

    MultipointEditor& ed() { return c().getPatternPanel().getEditor(); }
    size_t steps() { return c().getSession().getHistory().undoSteps().size(); }

    // The default pattern has ten points: 0, 2, 23, 27, 48, 52, 73, 77, 98 and 100 % of the cycle.
    float phase(int index) { return real(("patternP" + std::to_string(index + 1) + "Phase").c_str()); }
    float cut(int index) { return real(("patternP" + std::to_string(index + 1) + "Cut").c_str()); }
    int count() { return juce::roundToInt(real("patternCount")); }

    juce::Point<float> at(double phasePercent, double cutPercent)
    {
        const auto g = ed().getGraphArea();
        return {g.getX() + (float)(phasePercent / 100.0) * g.getWidth(),
                g.getY() + (float)(cutPercent / 100.0) * g.getHeight()};
    }
    juce::Point<float> pointAt(int index) { return at(phase(index), cut(index)); }

    void pressAt(juce::Point<float> p, M mods = {})
    {
        ed().mouseDown(
            makeMouseEvent(ed(), p, mods.withFlags(M::leftButtonModifier), juce::Time::getCurrentTime()));
    }
    void dragTo(juce::Point<float> p, M mods = {})
    {
        ed().mouseDrag(
            makeMouseEvent(ed(), p, mods.withFlags(M::leftButtonModifier), juce::Time::getCurrentTime()));
    }
    void releaseAt(juce::Point<float> p)
    {
        ed().mouseUp(makeMouseEvent(ed(), p, {}, juce::Time::getCurrentTime()));
    }
    void doubleClickAt(juce::Point<float> p)
    {
        pressAt(p);
        releaseAt(p);
        ed().mouseDoubleClick(makeMouseEvent(ed(), p, M::leftButtonModifier, juce::Time::getCurrentTime()));
    }
    void dragPoint(int index, juce::Point<float> to, M mods = {})
    {
        pressAt(pointAt(index), mods);
        dragTo(to, mods);
        releaseAt(to);
    }
    bool key(int code, M mods = {}, juce::juce_wchar text = 0) { return press(ed(), code, mods, text); }

    size_t baseSteps = 0;
};

TEST_F(MultipointEditing, DoubleClickInsertsOnlyWhereThePointKeepsItsSpacing)
{
    struct Case
    {
        double phasePercent;
        bool inserted;
    };
    const Case cases[] = {
        {50.0, true},   // between 48 % and 52 %
        {48.05, false}, // closer than 0.11 % to 48 %
        {51.95, false}, // closer than 0.11 % to 52 %
        {0.05, false},  // at the start
        {99.95, false}, // at the end
        {48.2, true},   // 0.2 % from the neighbour is enough
    };
    for (const auto& tc : cases)
    {
        SCOPED_TRACE(tc.phasePercent);
        const auto before = steps();

        doubleClickAt(at(tc.phasePercent, 37.0));
        if (!tc.inserted)
        {
            EXPECT_EQ(count(), 10);
            EXPECT_EQ(steps(), before);
            continue;
        }
        EXPECT_EQ(count(), 11);
        EXPECT_NEAR(phase(5), (float)tc.phasePercent, 0.006f);
        EXPECT_NEAR(cut(5), 37.0f, 0.051f);
        EXPECT_EQ(juce::roundToInt(real("patternP6Curve")), 1) << "a new point is Linear";
        EXPECT_NEAR(phase(6), 52.0f, 1e-4f) << "the later points moved up by one";
        EXPECT_NEAR(phase(10), 100.0f, 1e-4f);
        EXPECT_EQ(ed().getSelectedPoint(), 5);
        EXPECT_EQ(steps(), before + 1) << "one insert, one undo step";
        EXPECT_TRUE(c().getSession().undo());
        EXPECT_EQ(count(), 10);
        EXPECT_NEAR(phase(5), 52.0f, 1e-4f);
    }
}

TEST_F(MultipointEditing, NeighboursStopADragJustShortOfThem)
{
    struct Case
    {
        double towardsPercent;
        float expected;
    };
    const Case cases[] = {{5.0, 48.11f}, {95.0, 72.89f}, {60.0, 60.0f}};
    for (const auto& tc : cases)
    {
        SCOPED_TRACE(tc.towardsPercent);
        automate("patternP6Phase", 52.0f);
        dragPoint(5, at(tc.towardsPercent, 40.0));
        EXPECT_NEAR(phase(5), tc.expected, 0.006f);
        EXPECT_NEAR(cut(5), 40.0f, 0.051f);
        EXPECT_FALSE(ed().isDragging());
    }
}

TEST_F(MultipointEditing, EndPointsKeepTheirTimeWhileTheirCutMoves)
{
    dragPoint(0, at(30.0, 60.0));
    EXPECT_EQ(phase(0), 0.0f);
    EXPECT_NEAR(cut(0), 60.0f, 0.051f);
    dragPoint(9, at(70.0, 20.0));
    EXPECT_EQ(phase(9), 100.0f);
    EXPECT_NEAR(cut(9), 20.0f, 0.051f);
}

TEST_F(MultipointEditing, TheGridSnapsDragsAndShiftBypassesIt)
{
    struct Case
    {
        int gridId;
        bool shift;
        float expected;
    };
    const Case cases[] = {
        {2, false, 62.5f}, {2, true, 60.0f}, {3, false, 62.5f}, {4, false, 59.38f}, {1, false, 60.0f}};
    for (const auto& tc : cases)
    {
        SCOPED_TRACE(tc.gridId);
        automate("patternP6Phase", 52.0f);
        select(ed().getGridBox(), tc.gridId);
        dragPoint(5, at(60.0, 50.0), tc.shift ? M(M::shiftModifier) : M());
        EXPECT_NEAR(phase(5), tc.expected, 0.006f);
    }
    select(ed().getGridBox(), 2);
    EXPECT_EQ(processor.getEditorSettings().patternSnap, 8) << "the grid is an editor setting";
}

TEST_F(MultipointEditing, TheFaceStoresTheGridAndARestoredGridComesBack)
{
    select(ed().getGridBox(), 3);
    select(c().getSyncPanel().getSnapBox(), 8);
    auto s = processor.getEditorSettings();
    EXPECT_EQ(s.patternSnap, 16);
    EXPECT_EQ(s.snap, 8) << "storing the face's choices keeps the grid";
    select(ed().getGridBox(), 1);
    EXPECT_EQ(processor.getEditorSettings().patternSnap, 0);
    EXPECT_EQ(processor.getEditorSettings().snap, 8) << "storing the grid keeps the face's choices";

    restoreFreshStateWith([](EditorSettings& o) { o.patternSnap = 32; });
    automate("patternEnabled", 1.0f);
    tick();
    EXPECT_EQ(ed().getGridBox().getSelectedId(), 4);
    EXPECT_EQ(ed().getGridSteps(), 32);
    automate("patternP6Phase", 52.0f);
    dragPoint(5, at(60.0, 50.0));
    EXPECT_NEAR(phase(5), 59.38f, 0.006f) << "the drag follows the restored grid";
}

TEST_F(MultipointEditing, APointDraggedTo30PercentOnTheEighthGridLandsOn25)
{
    // Point 5 between 23 % and 27 %: make room first.
    automate("patternP3Phase", 10.0f);
    automate("patternP5Phase", 35.0f);
    select(ed().getGridBox(), 2);
    dragPoint(3, at(30.0, 50.0));
    EXPECT_NEAR(phase(3), 25.0f, 1e-3f);
    dragPoint(3, at(30.0, 50.0), M::shiftModifier);
    EXPECT_NEAR(phase(3), 30.0f, 0.006f);
}

TEST_F(MultipointEditing, AWholeDragIsOneUndoStep)
{
    pressAt(pointAt(5));
    for (double x : {55.0, 58.0, 61.0, 64.0})
        dragTo(at(x, 30.0 + x / 10.0));
    releaseAt(at(64.0, 36.4));
    EXPECT_NEAR(phase(5), 64.0f, 0.006f);
    EXPECT_EQ(steps(), baseSteps + 1);
    EXPECT_TRUE(c().getSession().undo());
    EXPECT_NEAR(phase(5), 52.0f, 1e-4f);
    EXPECT_NEAR(cut(5), 100.0f, 1e-4f);
}

TEST_F(MultipointEditing, HostAutomationDuringADragAbandonsIt)
{
    pressAt(pointAt(5));
    dragTo(at(58.0, 50.0));
    ASSERT_TRUE(ed().isDragging());
    automate("patternP6Phase", 55.0f);
    dragTo(at(66.0, 20.0));
    EXPECT_FALSE(ed().isDragging());
    EXPECT_NEAR(phase(5), 55.0f, 1e-4f) << "the stale drag writes nothing";
    EXPECT_NEAR(cut(5), 50.0f, 0.051f);
    dragTo(at(70.0, 10.0));
    releaseAt(at(70.0, 10.0));
    EXPECT_NEAR(phase(5), 55.0f, 1e-4f);
    EXPECT_EQ(steps(), baseSteps + 1) << "what the drag did before is one step";
}

TEST_F(MultipointEditing, AClickAwayFromEveryPointOnlySelects)
{
    pressAt(at(60.0, 50.0)); // nearest is point 6 at (52 %, 100 %), far more than 10 px away
    releaseAt(at(60.0, 50.0));
    EXPECT_EQ(ed().getSelectedPoint(), 5);
    EXPECT_NEAR(phase(5), 52.0f, 1e-4f);
    EXPECT_EQ(steps(), baseSteps);
}

TEST_F(MultipointEditing, DeleteRemovesOnlyInteriorPoints)
{
    struct Case
    {
        int selectedPoint;
        int keyCode;
        int expectedCount;
        int expectedSelection;
    };
    const Case cases[] = {
        {0, K::deleteKey, 10, 0},    {9, K::deleteKey, 10, 9}, {9, K::backspaceKey, 10, 9},
        {0, K::backspaceKey, 10, 0}, {4, K::deleteKey, 9, 4},  {8, K::backspaceKey, 9, 7},
    };
    for (const auto& tc : cases)
    {
        SCOPED_TRACE(tc.selectedPoint);
        automate("patternCount", 10.0f);
        pressAt(pointAt(tc.selectedPoint));
        releaseAt(pointAt(tc.selectedPoint));
        ASSERT_EQ(ed().getSelectedPoint(), tc.selectedPoint);
        const auto before = steps();
        EXPECT_TRUE(key(tc.keyCode));
        EXPECT_EQ(count(), tc.expectedCount);
        EXPECT_EQ(ed().getSelectedPoint(), tc.expectedSelection);
        EXPECT_EQ(steps(), before + (tc.expectedCount < 10 ? 1u : 0u));
        if (tc.expectedCount < 10)
        {
            EXPECT_TRUE(c().getSession().undo());
        }
    }
}

TEST_F(MultipointEditing, DeletingTheMiddleOfThreePointsLeavesTwoAndSelectsTheFirst)
{
    automate("patternCount", 3.0f);
    automate("patternP3Phase", 100.0f);
    pressAt(pointAt(1));
    releaseAt(pointAt(1));
    click(ed().getDeleteButton());
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(ed().getSelectedPoint(), 0);
    EXPECT_FALSE(ed().getDeleteButton().isEnabled());
    EXPECT_TRUE(key(K::deleteKey));
    EXPECT_EQ(count(), 2) << "two points are the least";
}

TEST_F(MultipointEditing, BracketsSelectPointsAndWrapAround)
{
    struct Case
    {
        int from;
        juce::juce_wchar bracket;
        int expected;
    };
    const Case cases[] = {{9, ']', 0}, {0, '[', 9}, {4, ']', 5}, {4, '[', 3}};
    for (const auto& tc : cases)
    {
        pressAt(pointAt(tc.from));
        releaseAt(pointAt(tc.from));
        EXPECT_TRUE(key((int)tc.bracket, {}, tc.bracket));
        EXPECT_EQ(ed().getSelectedPoint(), tc.expected) << tc.from << " " << (char)tc.bracket;
    }
    EXPECT_EQ(steps(), baseSteps) << "selecting changes nothing";
}

TEST_F(MultipointEditing, ArrowKeysMoveTheSelectedPointOneStepPerPress)
{
    struct Case
    {
        int keyCode;
        bool shift;
        float phaseChange;
        float cutChange;
    };
    const Case cases[] = {{K::rightKey, false, 1.0f, 0.0f},
                          {K::leftKey, true, -0.1f, 0.0f},
                          {K::upKey, false, 0.0f, -1.0f},
                          {K::downKey, true, 0.0f, 0.1f}};
    automate("patternP6Cut", 50.0f);
    pressAt(pointAt(5));
    releaseAt(pointAt(5));
    for (const auto& tc : cases)
    {
        const float p = phase(5), q = cut(5);
        const auto before = steps();
        EXPECT_TRUE(key(tc.keyCode, tc.shift ? M(M::shiftModifier) : M()));
        EXPECT_NEAR(phase(5), p + tc.phaseChange, 0.006f);
        EXPECT_NEAR(cut(5), q + tc.cutChange, 0.051f);
        EXPECT_EQ(steps(), before + 1);
    }
    EXPECT_FALSE(key('z', M::commandModifier, 'z')) << "editor shortcuts pass through";
}

TEST_F(MultipointEditing, TheSegmentBoxSetsTheOutgoingSegmentOfTheSelectedPoint)
{
    pressAt(pointAt(2));
    releaseAt(pointAt(2));
    EXPECT_EQ(ed().getSegmentBox().getSelectedId(), 1) << "point 3 starts a Step";
    select(ed().getSegmentBox(), 3);
    EXPECT_EQ(juce::roundToInt(real("patternP3Curve")), 2);
    EXPECT_EQ(steps(), baseSteps + 1);

    pressAt(pointAt(9));
    releaseAt(pointAt(9));
    EXPECT_FALSE(ed().getSegmentBox().isEnabled()) << "nothing leaves the last point";
    EXPECT_FALSE(ed().getInsertButton().isEnabled());
}

TEST_F(MultipointEditing, TheInsertButtonAddsAPointHalfwayToTheNext)
{
    pressAt(pointAt(4));
    releaseAt(pointAt(4));
    click(ed().getInsertButton());
    EXPECT_EQ(count(), 11);
    EXPECT_NEAR(phase(5), 50.0f, 1e-3f);
    EXPECT_NEAR(cut(5), 50.0f, 1e-3f);
    EXPECT_EQ(ed().getSelectedPoint(), 5);
}

TEST_F(MultipointEditing, TheDescriptionFollowsTheSelection)
{
    pressAt(pointAt(2));
    releaseAt(pointAt(2));
    EXPECT_EQ(ed().getDescription(), "Point 3, time 23.0 percent, cut 0.0 percent of Depth. Brackets select "
                                     "points; arrows adjust time and cut.");
    EXPECT_EQ(c().getPatternPanel().getPointDial(0).getSelectedPoint(), 2)
        << "the dials follow the selection";
}

TEST_F(MultipointEditing, TheEnvelopeDrawnAfterADragIsTheOneOfTheNewPattern)
{
    auto picture = [](juce::Component& c) { return c.createComponentSnapshot(c.getLocalBounds(), false); };
    (void)picture(ed()); // the envelope as it was, drawn once
    dragPoint(5, at(60.0, 40.0));
    pump();
    const auto dragged = picture(ed());

    // A second editor opened on the same pattern, with the same point selected and under the pointer.
    PlinthEditor fresh(processor);
    auto& other = fresh.getContent().getPatternPanel().getEditor();
    const auto p = at(60.0, 40.0);
    other.mouseDown(makeMouseEvent(other, p, M::leftButtonModifier, juce::Time::getCurrentTime()));
    other.mouseUp(makeMouseEvent(other, p, {}, juce::Time::getCurrentTime()));
    pump();
    EXPECT_EQ(testsupport::differingPixels(dragged, picture(other)), 0) << "the path moved with the point";
}

TEST_F(MultipointEditing, TheSameGesturesAtHalfAndOneAndAHalfZoomLandOnTheSameValues)
{
    // The drag is given in whole pixels of the scaled window, as a real mouse gives it.
    auto throughWindow = [this](juce::Point<float> local)
    {
        const auto inWindow = editor->getLocalPoint(&ed(), local).roundToInt();
        return ed().getLocalPoint(editor.get(), inWindow.toFloat());
    };
    select(ed().getGridBox(), 2);
    for (int percent : {50, 150})
    {
        SCOPED_TRACE(percent);
        editor->applyZoomPreset(percent);
        automate("patternP6Phase", 52.0f);
        automate("patternP6Cut", 100.0f);
        // A press a few window pixels beside the point still takes it.
        const auto grab = throughWindow(pointAt(5) + juce::Point<float>(-6.0f / (percent / 100.0f), 0.0f));
        pressAt(grab);
        dragTo(throughWindow(at(61.0, 50.0)));
        releaseAt(throughWindow(at(61.0, 50.0)));
        EXPECT_NEAR(phase(5), 62.5f, 1e-3f);
        dragPoint(5, throughWindow(at(99.0, 120.0)));
        EXPECT_NEAR(phase(5), 72.89f, 0.006f);
        EXPECT_NEAR(cut(5), 100.0f, 1e-3f);
    }
}

} // namespace
} // namespace quill
