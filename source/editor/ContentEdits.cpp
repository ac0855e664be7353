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
    knobRow.finishGestures();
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

void Content::toggleMultipoint()
{
    session.commitSingleEdit(hp::patternEnabled, controlState.patternOn ? 0.0f : 1.0f);
    updatePatternControls();
}

} // namespace quill
