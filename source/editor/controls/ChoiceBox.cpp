#include "editor/controls/ChoiceBox.h"

#include "editor/face/EditorGeometry.h"
#include "editor/platform/WheelNotches.h"

#include <cmath>

namespace quill
{

ChoiceBox::ChoiceBox() = default;

void ChoiceBox::stepSelection(int steps)
{
    if (steps == 0)
        return;
    const int current = getSelectedItemIndex();
    const int direction = steps > 0 ? 1 : -1;
    int remaining = std::abs(steps);
    int reached = current;
    for (int i = current + direction; remaining > 0 && i >= 0 && i < getNumItems(); i += direction)
    {
        if (isItemEnabled(getItemId(i)))
        {
            reached = i;
            --remaining;
        }
    }
    if (reached != current && reached >= 0)
        setSelectedItemIndex(reached, juce::sendNotificationSync);
}

bool ChoiceBox::keyPressed(const juce::KeyPress& key)
{
    // JUCE opens the menu on Return; Space does the same here.
    if (isEnabled() && key.getKeyCode() == juce::KeyPress::spaceKey)
        return juce::ComboBox::keyPressed(juce::KeyPress(juce::KeyPress::returnKey, key.getModifiers(), 0));
    return juce::ComboBox::keyPressed(key);
}

void ChoiceBox::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (!isEnabled() || isPopupActive() || e.mods.isAnyMouseButtonDown() || wheel.isInertial ||
        !std::isfinite(wheel.deltaX) || !std::isfinite(wheel.deltaY) ||
        std::abs(wheel.deltaX) > std::abs(wheel.deltaY) || wheel.deltaY == 0.0f)
        return;
    // A wheel event that reaches the box twice moves it once.
    if (e.eventTime == lastWheelEventTime)
        return;

    const double delta = wheel.isReversed ? -wheel.deltaY : wheel.deltaY;
    const auto now = clock();
    lastWheelEventTime = e.eventTime;

    const auto whole = wheelSteps.take(wheelNotches(delta, wheel), true, now);
    if (whole == 0.0)
        return;
    const auto n = getNumItems();
    stepSelection(-juce::jlimit(-n, n, (int)whole));
}

void ChoiceBox::mouseEnter(const juce::MouseEvent& e)
{
    juce::ComboBox::mouseEnter(e);
    repaint();
}

void ChoiceBox::mouseExit(const juce::MouseEvent& e)
{
    juce::ComboBox::mouseExit(e);
    repaint();
}

ZoomSelector::ZoomSelector()
{
    for (auto percent : editorsize::presetPercents)
        addItem(juce::String(percent) + "%", percent);
}

void ZoomSelector::setLargestFittingWidth(int width)
{
    for (auto percent : editorsize::presetPercents)
    {
        const auto w = editorsize::presetWidth(percent);
        juce::String text = juce::String(percent) + "%";
        if (w > width)
            text << "  (opens at " << editorsize::zoomText(width, editorsize::heightForWidth(width))
                 << ": screen too small)";
        changeItemText(percent, text);
    }
}

juce::String ZoomSelector::getTooltip()
{
    return juce::String(getSelectedId() != 0 ? "Zoom preset" : "Custom size") + "  " +
           juce::String(currentWidth) + " x " + juce::String(currentHeight) + "\n" +
           juce::ComboBox::getTooltip();
}

bool ZoomSelector::keyPressed(const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (!isPopupActive() && !mods.isShiftDown() && !mods.isCtrlDown() && !mods.isCommandDown() &&
        !mods.isAltDown())
    {
        const bool smaller = key == juce::KeyPress::leftKey || key == juce::KeyPress::upKey;
        const bool larger = key == juce::KeyPress::rightKey || key == juce::KeyPress::downKey;
        if (smaller || larger)
        {
            if (const auto target = editorsize::keyStepTarget(currentScale, larger))
                selectPreset(*target);
            return true;
        }
    }
    return ChoiceBox::keyPressed(key);
}

void ZoomSelector::stepSelection(int steps)
{
    if (const auto target = editorsize::wheelStepTarget(currentScale, steps))
        selectPreset(*target);
}

void ZoomSelector::selectPreset(size_t index)
{
    setSelectedId(editorsize::presetPercents[index], juce::sendNotificationSync);
}

} // namespace quill
