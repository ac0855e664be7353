// Content: the edits its buttons make (each handed to the edit session as a step), and what the session
// needs of the face.
#include "editor/Content.h"

namespace quill
{
namespace hp = historyPosition;

//==============================================================================
// Edits of the buttons

void Content::finishGestures()
{
    for (auto* a : {depthAttachment.get(), thresholdAttachment.get(), recoveryAttachment.get()})
        if (a != nullptr)
            a->finish();
    holdDial.finishGesture();
    returnDial.finishGesture();
    pointDial1.finishGesture();
    pointDial2.finishGesture();
    kickTargetEditor.finishGesture();
    multipointEditor.finishGesture();
    syncEditing.finishDrags();
}

void Content::applyRestoredEditorSettings()
{
    scopePanel.getView().restoredState();
    const auto settings = plinth.getEditorSettings();
    applyEditorSettings(settings);
    // The window takes the restored width too (0 is the default width), without storing it again.
    editor.applyEditorWidth(settings.width);
}

void Content::chooseReadyShape(int shapeIndex)
{
    syncEditing.finishDrags();
    EditGesture choice{session};
    choice.set(hp::shape, (float)shapeIndex, false);
    choice.set(hp::customShape, 0.0f, false);
    choice.commit();
    updateShapeToggles(); // a click on the shape already shown changes nothing, but the toggle must hold
}

void Content::chooseCustomShape()
{
    session.commitSingleEdit(hp::customShape, 1.0f);
    updateShapeToggles();
}

void Content::toggleRecoveryNode()
{
    if (controlState.kickMode || !controlState.customSync)
        return;
    syncEditing.finishDrags();
    session.commitSingleEdit(hp::syncNodeEnabled,
                             historyParameters.value(hp::syncNodeEnabled) >= 0.5f ? 0.0f : 1.0f);
}

void Content::setInvert(bool inverted)
{
    syncEditing.finishDrags();
    if (!controlState.kickMode && controlState.customSync)
        session.commitSingleEdit(hp::syncInvert, inverted ? 1.0f : 0.0f);
    // The button shows the parameter, whatever happened.
    invertButton.setToggleState(historyParameters.value(hp::syncInvert) >= 0.5f, juce::dontSendNotification);
}

void Content::toggleMultipoint()
{
    session.commitSingleEdit(hp::patternEnabled, controlState.patternOn ? 0.0f : 1.0f);
    updatePatternControls();
}

} // namespace quill
