/*
 * Turns pointer, key and button events into recorded pattern edits. Discrete actions compute a new
 * value or pattern from a fresh read and write it as one step, while a drag opens the gesture on
 * press, writes on each move and commits on release. During a drag, dragSnapshot holds the pattern
 * as last written, and a difference from it means that something else changed the pattern. The
 * selection lives in the view, so actions set it there and call refresh to bring the display into
 * line.
 */
#include "editor/pattern/MultipointInput.h"

#include "editor/controls/GrabCursor.h"
#include "editor/pattern/MultipointEditor.h"
#include "editor/pattern/PatternEdits.h"
#include "editor/pattern/PatternGeometry.h"

namespace quill
{

namespace
{
bool isKey(const juce::KeyPress& key, juce::juce_wchar character)
{
    // Accepts either the typed character or the key code, so a key event that matches in just one
    // of them still counts.
    return key.getTextCharacter() == character || key.getKeyCode() == (int)character;
}
} // namespace

MultipointInput::MultipointInput(MultipointEditor& editorView, const PatternParameters& patternParameters,
                                 EditRecorder& recorder)
    : view(editorView), parameters(patternParameters), gesture(recorder)
{
}

//==============================================================================
// Drag

bool MultipointInput::driftedFrom(const MultipointPattern& current) const
{
    // The comparison finds foreign changes to the pattern; restoredSince adds a restore reported
    // by the gesture, which counts as drift even if the values compare equal.
    return !samePattern(current, dragSnapshot, false) || gesture.restoredSince();
}

void MultipointInput::endDrag()
{
    if (!dragging)
        return;
    // Cleared before the commit, so a refresh that runs during it finds no open drag and does not
    // end it again. The early return above also makes repeated calls harmless, which many callers
    // rely on.
    dragging = false;
    gesture.commit();
    view.repaintPoint(view.getSelectedPoint());
}

// Ends the drag without rolling back what it wrote. Further moves of the same press do nothing,
// because pointerDrag needs dragging set and stale clear.
void MultipointInput::abandonDrag()
{
    if (!dragging)
        return;
    stale = true;
    endDrag();
}

void MultipointInput::checkDrag(const MultipointPattern& current)
{
    if (dragging && driftedFrom(current))
        abandonDrag();
}

void MultipointInput::pointerDown(const juce::MouseEvent& e)
{
    const auto graph = view.getGraphArea();
    // The margin around the graph lets points on its edge be grabbed from slightly outside.
    if (!e.mods.isLeftButtonDown() || !graph.expanded(pattern::pressMargin).contains(e.position))
        return;
    // An earlier drag is committed before the selection moves to another point.
    endDrag();
    stale = false;
    view.grabKeyboardFocus();

    const auto current = parameters.read();
    const auto nearest = pattern::nearestPoint(current, graph, e.position);
    view.select(nearest.index);
    view.refresh();
    // A press away from the points still selects the nearest one, but starts no drag and records
    // no step.
    if (nearest.distance > view.grabRadius())
        return;

    const int selected = view.getSelectedPoint();
    dragSnapshot = current;
    // Phase and cut are opened together, so a diagonal drag becomes one history step. The
    // selection has to be settled first, as it decides which two parameters take part.
    gesture.begin({parameters.point(selected, PointField::phase).parameter,
                   parameters.point(selected, PointField::cut).parameter});
    dragging = true;
    view.setMouseCursor(grabCursor());
    // Applied at once, so the point goes to the pointer on the press itself, before any movement.
    dragTo(e.position, e.mods.isShiftDown());
}

void MultipointInput::pointerDrag(const juce::MouseEvent& e)
{
    if (dragging && !stale)
        dragTo(e.position, e.mods.isShiftDown());
}

void MultipointInput::dragTo(juce::Point<float> position, bool bypassGrid)
{
    const auto before = parameters.read();
    // Tested before writing, so a drag does not overwrite a pattern that was changed from
    // elsewhere.
    if (driftedFrom(before))
    {
        abandonDrag();
        return;
    }

    const auto graph = view.getGraphArea();
    // Written as negated comparisons so that NaN is refused along with zero and negative sizes,
    // before the conversions from pixels.
    if (!(graph.getWidth() > 0.0f) || !(graph.getHeight() > 0.0f))
        return;
    const int selected = view.getSelectedPoint();
    const double phase = pattern::draggedPhase(before, selected, pattern::phaseAtX(graph, position.x),
                                               view.getGridSteps(), bypassGrid);
    const double cut = pattern::cutPercentAtY(graph, position.y);

    // The phase is a fraction of the cycle and the parameter takes percent, so 0.25 is written as
    // 25. The cut already comes back in percent and is not scaled.
    gesture.write(parameters.point(selected, PointField::phase), (float)(phase * 100.0), true);
    gesture.write(parameters.point(selected, PointField::cut), (float)cut, true);
    // Read back instead of built from the values above: if a parameter rounds or limits what it is
    // given, the next move must not take that for a foreign change.
    dragSnapshot = parameters.read();
    view.refresh();
}

void MultipointInput::pointerUp(const juce::MouseEvent& e)
{
    endDrag();
    stale = false;
    view.refresh();
    // Hover is frozen during a drag, so it is worked out again for the place where the button was
    // released.
    pointerMove(e);
}

void MultipointInput::pointerDoubleClick(const juce::MouseEvent& e)
{
    endDrag();
    const auto graph = view.getGraphArea();
    if (e.mods.isRightButtonDown() || e.mods.isMiddleButtonDown())
        return;
    // Pixels become fractions of the graph: with a left edge at 50 and a width of 400, x = 150
    // gives 0.25. The vertical fraction grows downwards, as the cut does. Unlike a press, a
    // double-click gets no margin outside the graph.
    if (graph.contains(e.position) && graph.getWidth() > 0.0f && graph.getHeight() > 0.0f)
        applyPointEdit(pattern::insertPoint(parameters.read(),
                                            ((double)e.position.x - graph.getX()) / graph.getWidth(),
                                            ((double)e.position.y - graph.getY()) / graph.getHeight()));
}

void MultipointInput::pointerMove(const juce::MouseEvent& e)
{
    if (dragging)
        return;
    const auto graph = view.getGraphArea();
    const auto nearest = pattern::nearestPoint(parameters.read(), graph, e.position);
    const bool over = pattern::overPoint(graph, e.position, nearest, view.grabRadius());
    view.setHovered(over ? nearest.index : -1);
    view.setMouseCursor(over ? grabCursor() : juce::MouseCursor::NormalCursor);
}

void MultipointInput::pointerExit()
{
    if (!dragging)
    {
        view.setHovered(-1);
        view.setMouseCursor(juce::MouseCursor::NormalCursor);
    }
}

//==============================================================================
// Actions

void MultipointInput::applyPointEdit(const std::optional<pattern::PointEdit>& edit)
{
    // An empty result means there is no edit to make, so neither the selection nor the history is
    // touched.
    if (!edit)
        return;
    view.select(edit->selected);
    endDrag();
    // An insert or delete can rewrite several points' parameters; grouping the writes lets one
    // undo take them back together.
    gesture.asOneStep([&] { parameters.write(edit->pattern, gesture); });
    view.refresh();
}

void MultipointInput::insertAfterSelected()
{
    applyPointEdit(pattern::insertAfter(parameters.read(), view.getSelectedPoint()));
}

void MultipointInput::deleteSelected()
{
    applyPointEdit(pattern::deletePoint(parameters.read(), view.getSelectedPoint()));
}

void MultipointInput::nudgeSelected(PointField field, double delta)
{
    const auto current = parameters.read();
    // The view's selection may not have been limited to the current count yet, so it is limited
    // here before it is used as an index.
    const int index = juce::jlimit(0, current.count - 1, view.getSelectedPoint());
    const double value = field == PointField::cut ? pattern::nudgedCut(current, index, delta)
                                                  : pattern::nudgedPhase(current, index, delta);
    // The delta and the result are fractions and the parameter is in percent: a cut of 0.40 nudged
    // by 0.01 is written as 41, if the limits allow it.
    gesture.asOneStep([&] { gesture.write(parameters.point(index, field), (float)(value * 100.0), false); });
}

void MultipointInput::chooseSegment(int itemId)
{
    endDrag();
    // Id 0 is the box without a selection. Valid ids are one above the stored segment, so item 2,
    // Linear, writes 1.
    if (itemId < 1)
        return;
    gesture.asOneStep(
        [&]
        {
            gesture.write(parameters.point(view.getSelectedPoint(), PointField::segment), (float)(itemId - 1),
                          false);
        });
    view.refresh();
}

bool MultipointInput::keyPressed(const juce::KeyPress& key)
{
    // Shortcuts with Ctrl, Cmd or Alt belong to the editor (undo, redo).
    if (key.getModifiers().isCommandDown() || key.getModifiers().isCtrlDown() ||
        key.getModifiers().isAltDown())
        return false;
    const auto code = key.getKeyCode();
    const bool shift = key.getModifiers().isShiftDown();
    // Steps are fractions of the full range: 1 percent normally, 0.1 percent with Shift.
    const double step = shift ? 0.001 : 0.01;
    const int count = parameters.read().count;
    const int selected = view.getSelectedPoint();

    if (isKey(key, '['))
        view.select((selected + count - 1) % count);
    else if (isKey(key, ']'))
        view.select((selected + 1) % count);
    else if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
    {
        endDrag();
        deleteSelected();
    }
    else if (code == juce::KeyPress::escapeKey)
        endDrag();
    else if (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey)
    {
        endDrag();
        nudgeSelected(PointField::phase, code == juce::KeyPress::rightKey ? step : -step);
    }
    else if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
    {
        endDrag();
        // Down raises the cut because the graph draws larger cuts lower, so the point moves the
        // way the arrow points.
        nudgeSelected(PointField::cut, code == juce::KeyPress::downKey ? step : -step);
    }
    else
        return false;

    endDrag();
    view.refresh();
    return true;
}

} // namespace quill
