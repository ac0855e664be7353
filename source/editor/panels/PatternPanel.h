#pragma once

#include "editor/controls/AnimatedButton.h"
#include "editor/controls/HostMenu.h"
#include "editor/editing/EditSession.h"
#include "editor/editing/HistoryParameters.h"
#include "editor/editing/PointValueDial.h"
#include "editor/face/ControlVisibility.h"
#include "editor/pattern/MultipointEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quill
{

// The multi-point pattern: the "Multi-point" button, the pattern editor and the two dials of its selected
// point. It builds, titles, places and orders them (the dials take the places of the Sync curve's handles)
// and wires them: the button toggles the pattern as one undo step, the editor and the dials record their
// own steps, and a dial's turn ends before another control's gesture begins.
class PatternPanel
{
public:
    PatternPanel(EditSession& session, const HistoryParameters& parameters, HostMenu& hostMenu,
                 const ControlState& state);

    // Adds the controls to the face; onToggled runs after the button switched the pattern.
    void addTo(juce::Component& face, std::function<void()> onToggled);
    void showFor(const ControlVisibility& visibility);
    // Whether the pattern is on, shown by the button without notification.
    void showEnabled(bool patternOn);
    // The editor and the dials follow the parameters (and the selected point).
    void refresh();
    void place();
    // Ends the editor's and the dials' open gestures; each commits its step.
    void finishGestures();
    int getSelectedPoint() const noexcept { return editor.getSelectedPoint(); }

    AnimatedButton& getButton() noexcept { return button; }
    MultipointEditor& getEditor() noexcept { return editor; }
    PointValueDial& getPointDial(int index) noexcept { return index == 0 ? pointDial1 : pointDial2; }

private:
    void refreshDials();

    EditSession& session;
    const HistoryParameters& parameters;
    HostMenu& hostMenu;
    const ControlState& state;

    MultipointEditor editor;
    PointValueDial pointDial1, pointDial2;
    AnimatedButton button{"Multi-point"};

    JUCE_DECLARE_NON_COPYABLE(PatternPanel)
};

} // namespace quill
