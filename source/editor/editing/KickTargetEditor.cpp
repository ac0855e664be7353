#include "editor/editing/KickTargetEditor.h"

namespace quill
{

KickTargetEditor::KickTargetEditor(PlinthProcessor& p) : processor(p)
{
    setTitle("Kick target envelope");
    setDescription("H selects Hold; R selects Return. Left and Right adjust timing; Shift gives fine steps.");
    setTooltip(
        "H: Hold, R: Return. Arrow keys adjust; Shift is fine. Drag the square to set Hold and the circle "
        "to set Return. Changes apply on the next hit. Uses the same curve as Sync.");
    setWantsKeyboardFocus(true);
    shapeBox.addItemList({"Tight", "Smooth", "Long", "Custom"}, 1);
    shapeBox.setTitle("Kick target shape");
    shapeBox.setTooltip("Choose a starting shape without leaving Kick. Custom restores your edited Sync/Kick "
                        "target. Changes apply on the next hit.");
    addAndMakeVisible(shapeBox);
}

void KickTargetEditor::showShape(bool custom, int shapeIndex)
{
    shapeBox.setSelectedId(custom ? 4 : juce::jlimit(0, 2, shapeIndex) + 1, juce::dontSendNotification);
}

void KickTargetEditor::resized()
{
    shapeBox.setBounds(getWidth() - 382, 1, 140, 24);
}

} // namespace quill
