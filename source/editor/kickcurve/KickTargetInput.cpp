/*
 * Turns pointer, key and menu events into parameter writes through one EditGesture. A drag stays
 * open from pointerDown through the dragTo calls until endDrag commits it, while nudge and
 * chooseShape wrap their writes in a single asOneStep. Each of these actions calls endDrag first,
 * so an open drag is committed before another step starts. The selected handle lives in the view,
 * and the input reads it back to pick the timing to write.
 */
#include "editor/kickcurve/KickTargetInput.h"

#include "editor/kickcurve/KickTargetEditor.h"
#include "editor/kickcurve/TargetGeometry.h"

namespace quill
{

KickTargetInput::KickTargetInput(KickTargetEditor& editorView, const TargetParameters& parameters,
                                 EditRecorder& recorder)
    : view(editorView), target(parameters), gesture(recorder)
{
}

void KickTargetInput::endDrag()
{
    if (!dragging)
        return;
    // The drag state is cleared before the commit, so a further endDrag call that the commit might
    // set off returns at the check above.
    dragging = false;
    gestureParameter = nullptr;
    gesture.commit();
    view.repaint();
}

void KickTargetInput::pointerDown(const juce::MouseEvent& e)
{
    if (!e.mods.isLeftButtonDown())
        return;
    const auto handle =
        kickcurve::handleAt(view.getGraphArea(), target.curve(), e.position, view.handleReach());
    if (handle == kickcurve::noHandle)
        return;
    endDrag();
    view.grabKeyboardFocus();
    gesture.begin();
    view.select(handle == kickcurve::returnHandle);
    target.convertToCustom(gesture);

    // The view's selection picks the parameter, so select must run before this line. The pointer
    // is kept for the whole drag.
    gestureParameter = &target.timing(view.isReturnSelected());
    gesture.hold(*gestureParameter->parameter);
    dragging = true;
    view.setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
    dragTo(e.position.x);
}

void KickTargetInput::pointerDrag(const juce::MouseEvent& e)
{
    if (dragging)
        dragTo(e.position.x);
}

void KickTargetInput::dragTo(float x)
{
    const auto graph = view.getGraphArea();
    // An empty graph stops here because draggedTiming divides by its width.
    if (gestureParameter == nullptr || !(graph.getWidth() > 0.0f))
        return;
    const bool isReturn = view.isReturnSelected();
    const float value = kickcurve::draggedTiming(graph, x, isReturn, target.timing(!isReturn).real());
    gesture.write(*gestureParameter, value, true);
    view.repaint();
}

void KickTargetInput::pointerUp(const juce::MouseEvent& e)
{
    endDrag();
    // pointerMove ignores events during a drag, so the drag must end first for the hover and the
    // cursor to be brought up to date.
    pointerMove(e);
}

void KickTargetInput::pointerMove(const juce::MouseEvent& e)
{
    if (dragging)
        return;
    const auto graph = view.getGraphArea();
    const auto curve = target.curve();
    const auto reach = view.handleReach();
    const auto handle = kickcurve::handleAt(graph, curve, e.position, reach);
    // handleAt finds a handle anywhere inside the graph, so the resize cursor shows across all of
    // it, but the handle lights up only when the pointer is close to it.
    view.setHovered(kickcurve::overHandle(graph, curve, e.position, handle, reach) ? handle
                                                                                   : kickcurve::noHandle);
    view.setMouseCursor(handle != kickcurve::noHandle ? juce::MouseCursor::LeftRightResizeCursor
                                                      : juce::MouseCursor::NormalCursor);
}

void KickTargetInput::pointerExit()
{
    if (!dragging)
    {
        view.setHovered(kickcurve::noHandle);
        view.setMouseCursor(juce::MouseCursor::NormalCursor);
    }
}

void KickTargetInput::nudge(float delta)
{
    endDrag();
    gesture.asOneStep(
        [&]
        {
            // The timing is read after the conversion, so the delta is added to the Custom curve's
            // value. A coarse right arrow takes 30 to 31, a fine one to 30.1, within the handle's
            // limits.
            target.convertToCustom(gesture);
            const bool isReturn = view.isReturnSelected();
            const auto& parameter = target.timing(isReturn);
            gesture.write(parameter, target.limits(isReturn).clipValue(parameter.real() + delta), false);
        });
}

bool KickTargetInput::keyPressed(const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Returning false leaves combinations with Command, Ctrl or Alt unconsumed, free for other key
    // handlers.
    if (mods.isCommandDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;
    const auto code = key.getKeyCode();
    const auto character = juce::CharacterFunctions::toLowerCase(key.getTextCharacter());
    if (character == 'h' || code == 'H' || character == 'r' || code == 'R')
    {
        endDrag();
        view.select(character == 'r' || code == 'R');
    }
    else if (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey)
    {
        const float step = mods.isShiftDown() ? 0.1f : 1.0f;
        nudge(code == juce::KeyPress::rightKey ? step : -step);
    }
    else
        return false;
    view.repaint();
    return true;
}

void KickTargetInput::chooseShape(int id)
{
    endDrag();
    // Id 0 means that the box has no selection, so there is nothing to write.
    if (id < 1)
        return;
    gesture.asOneStep(
        [&]
        {
            // A ready shape leaves the Custom curve's own values untouched, so Custom brings them back.
            if (id <= 3)
                gesture.write(target.shapeParameter(), (float)(id - 1), false);
            // Id 2 writes 1 to the shape and 0 to Custom; id 4 writes only 1 to Custom.
            gesture.write(target.customParameter(), id <= 3 ? 0.0f : 1.0f, false);
        });
    view.repaint();
}

} // namespace quill
