// Content: what the edit session needs of the face.
#include "editor/Content.h"

namespace quill
{

void Content::finishGestures()
{
    knobRow.finishGestures();
    kickCurve.finishGestures();
    pattern.finishGestures();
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

} // namespace quill
