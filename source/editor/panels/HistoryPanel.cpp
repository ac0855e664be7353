/*
 * Connects three buttons to the edit session, which owns the history and the reference state; the
 * panel keeps no copy of either. Clicks go straight to the session, and only the reference button
 * also tells the face, through the callback given to addTo.
 */
#include "editor/panels/HistoryPanel.h"

#include "editor/controls/FocusOrder.h"
#include "editor/face/FaceLayout.h"

namespace quill
{

HistoryPanel::HistoryPanel(EditSession& editSession) : session(editSession) {}

void HistoryPanel::addTo(juce::Component& face, std::function<void()> onReferenceToggled)
{
    // A click must not flip the button by itself, since the session decides whether the reference
    // is on.
    referenceButton.setClickingTogglesState(false);
    referenceButton.onClick = [this, onReferenceToggled]
    {
        // The session switches first, so the callback and the update after it both see the new
        // state.
        session.toggleReference();
        onReferenceToggled();
        session.updateReference();
    };
    referenceButton.setExplicitFocusOrder(focus::reference);
    referenceButton.setWantsKeyboardFocus(true);
    face.addChildComponent(referenceButton);

    undoButton.setButtonText("Undo");
    redoButton.setButtonText("Redo");
    undoButton.onClick = [this] { session.undo(); };
    redoButton.onClick = [this] { session.redo(); };
    undoButton.setExplicitFocusOrder(focus::undo);
    redoButton.setExplicitFocusOrder(focus::redo);
    for (auto* b : {&undoButton, &redoButton})
    {
        // Both start disabled, as there is nothing to undo or redo until the session says so.
        b->setEnabled(false);
        b->setWantsKeyboardFocus(true);
        face.addAndMakeVisible(b);
    }
}

void HistoryPanel::showFor(const ControlVisibility& v)
{
    referenceButton.setVisible(v.referenceButton);
    undoButton.setVisible(true);
    redoButton.setVisible(true);
}

void HistoryPanel::place()
{
    referenceButton.setBounds(face::reference);
    undoButton.setBounds(face::undo);
    redoButton.setBounds(face::redo);
}

} // namespace quill
