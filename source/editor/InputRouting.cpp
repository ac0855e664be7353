#include "editor/InputRouting.h"

#include "editor/face/DisplayGeometry.h"

namespace quill
{

bool InputRouting::keyPressed(const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Home on the Offset control puts the duck back on the grid.
    if (key.getKeyCode() == juce::KeyPress::homeKey && !mods.isAnyModifierKeyDown() &&
        t.offsetSlider.hasKeyboardFocus(true) && !t.controls.kickMode)
    {
        t.syncEditing.resetOffset();
        return true;
    }
    if (t.controls.kickMode && t.scope.keyPressedInScope(key))
        return true;
    if (!mods.isCommandDown())
        return false;
    // Never while typing: the text field keeps its own undo.
    if (dynamic_cast<juce::TextEditor*>(juce::Component::getCurrentlyFocusedComponent()) != nullptr)
        return false;
    const auto c = juce::CharacterFunctions::toLowerCase(key.getTextCharacter());
    const int code = key.getKeyCode();
    const bool z = c == 'z' || code == 'Z' || code == 'z';
    const bool y = c == 'y' || code == 'Y' || code == 'y';
    if (z && !mods.isShiftDown())
        return t.undoButton.isEnabled() && t.session.undo();
    if ((z && mods.isShiftDown()) || y)
        return t.redoButton.isEnabled() && t.session.redo();
    return false;
}

void InputRouting::mouseMove(const juce::MouseEvent& e)
{
    if (!t.controls.kickMode)
        t.syncEditing.mouseMove(e, syncCurveEditable());
    else if (e.originalComponent == &t.face)
        t.scope.pointerMove(e);
}

void InputRouting::mouseExit(const juce::MouseEvent& e)
{
    if (!t.controls.kickMode)
        t.syncEditing.mouseExit(e);
    else if (e.originalComponent == &t.face)
        t.scope.pointerExit();
}

void InputRouting::mouseDown(const juce::MouseEvent& e)
{
    // A click on an empty part of the window gives the editor the keyboard, so Ctrl+Z works straight away.
    t.face.grabKeyboardFocus();
    if (e.originalComponent != &t.face)
        return;
    if (!t.controls.kickMode)
        t.syncEditing.mouseDown(e, syncCurveEditable());
    else
        t.scope.pointerDown(e);
}

void InputRouting::mouseDrag(const juce::MouseEvent& e)
{
    if (t.controls.kickMode)
        t.scope.pointerDrag(e);
    else
        t.syncEditing.mouseDrag(e);
}

void InputRouting::mouseUp(const juce::MouseEvent& e)
{
    if (t.controls.kickMode)
        t.scope.pointerUp(e);
    else
        t.syncEditing.mouseUp(e);
}

void InputRouting::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (!t.controls.kickMode && e.originalComponent == &t.face)
        t.syncEditing.mouseDoubleClick(e);
}

NumericSlider* InputRouting::knobForWheel(juce::Point<int> p)
{
    if (!display::controlRows.contains(p))
        return nullptr;
    auto takes = [p](NumericSlider& s)
    { return s.isVisible() && s.isEnabled() && p.x >= s.getX() && p.x < s.getRight(); };
    if (takes(t.depthKnob))
        return &t.depthKnob;
    if (!t.controls.kickMode)
        return takes(t.offsetSlider) && p.y >= t.offsetSlider.getY() - 14 ? &t.offsetSlider : nullptr;
    if (takes(t.thresholdKnob))
        return &t.thresholdKnob;
    if (takes(t.returnKnob))
        return &t.returnKnob;
    return nullptr;
}

void InputRouting::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Scrolling a timing entry of the Custom curve moves its handle.
    for (const bool isReturn : {false, true})
        if (e.originalComponent == &t.timing.getLabel(isReturn))
        {
            if (t.syncEditing.getHandle(isReturn).isVisible())
                t.syncEditing.wheelOnHandle(isReturn, e, wheel);
            return;
        }
    if (e.originalComponent != &t.face)
        return;
    if (auto* knob = knobForWheel(e.getPosition()))
        knob->mouseWheelMove(e.getEventRelativeTo(knob), wheel);
    else if (t.controls.kickMode)
        t.scope.wheel(e, wheel, false);
    else
        t.syncEditing.continueWheel(e, wheel);
}

} // namespace quill
