#pragma once

#include "editor/controls/AnimatedButton.h"
#include "editor/controls/ComparisonButtons.h"
#include "editor/editing/EditSession.h"
#include "editor/face/ControlVisibility.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quill
{

// The active slot's history and its reference to the other slot: Undo and Redo, and the "B curve" button
// that shows the other slot's curve behind the live one. It builds, places, orders and wires them; the
// edit session titles and enables them as the history changes.
class HistoryPanel
{
public:
    explicit HistoryPanel(EditSession& session);

    // Adds the buttons to the face; onReferenceToggled runs after the reference was switched.
    void addTo(juce::Component& face, std::function<void()> onReferenceToggled);
    void showFor(const ControlVisibility& visibility);
    void place();

    HistoryButton& getUndoButton() noexcept { return undoButton; }
    HistoryButton& getRedoButton() noexcept { return redoButton; }
    ReferenceButton& getReferenceButton() noexcept { return referenceButton; }

private:
    EditSession& session;

    ReferenceButton referenceButton{"B curve"};
    HistoryButton undoButton{HistoryButton::Kind::undo}, redoButton{HistoryButton::Kind::redo};

    JUCE_DECLARE_NON_COPYABLE(HistoryPanel)
};

} // namespace quill
