#include "editor/panels/PatternPanel.h"

#include "editor/controls/FocusOrder.h"
#include "editor/face/ControlHelp.h"
#include "editor/face/FaceLayout.h"

namespace quill
{
namespace hp = historyPosition;

PatternPanel::PatternPanel(EditSession& editSession, const HistoryParameters& historyParameters,
                           HostMenu& menu, const ControlState& controlState)
    : session(editSession), parameters(historyParameters), hostMenu(menu), state(controlState),
      editor(parameters, session), pointDial1(parameters, session, false),
      pointDial2(parameters, session, true)
{
}

void PatternPanel::addTo(juce::Component& face, std::function<void()> onToggled)
{
    // A point dial's turn ends before another control's gesture begins, so their steps stay apart and in
    // the order the user made them.
    session.onGestureBegin = [this]
    {
        pointDial1.finishGesture();
        pointDial2.finishGesture();
    };
    editor.onSelectionChanged = [this] { refreshDials(); };

    for (auto* dial : {&pointDial1, &pointDial2})
    {
        // The dials stand in for the Sync curve's handles and take their places; Tab walks into their
        // sliders.
        const int place = dial == &pointDial1 ? focus::holdHandle : focus::returnHandle;
        dial->setWantsKeyboardFocus(false);
        dial->setExplicitFocusOrder(place);
        dial->getSlider().setExplicitFocusOrder(place);
        // The dial's parameter follows the selected point, so it is looked up at the click.
        dial->getSlider().onHostMenu = [this, dial](juce::Point<int> at)
        {
            dial->finishGesture();
            const int position =
                hp::firstPatternPoint + 3 * dial->getSelectedPoint() + (dial->isCutDial() ? 1 : 0);
            hostMenu.show(parameters.at(position).parameter, dial->getSlider(), at, true);
        };
    }

    button.setTooltip(help::multipoint);
    button.setTitle("Enable multi-point envelope");
    button.setWantsKeyboardFocus(true);
    button.onClick = [this, onToggled]
    {
        session.commitSingleEdit(hp::patternEnabled, state.patternOn ? 0.0f : 1.0f);
        onToggled();
    };

    editor.setWantsKeyboardFocus(true);
    for (auto* c : std::initializer_list<juce::Component*>{&editor, &pointDial1, &pointDial2, &button})
        face.addChildComponent(c);
}

void PatternPanel::showFor(const ControlVisibility& v)
{
    button.setVisible(v.multipointButton);
    editor.setVisible(v.multipointEditor);
    pointDial1.setVisible(v.multipointEditor);
    pointDial2.setVisible(v.multipointEditor);
}

void PatternPanel::showEnabled(bool patternOn)
{
    button.setToggleState(patternOn, juce::dontSendNotification);
}

void PatternPanel::refresh()
{
    editor.refresh();
    refreshDials();
}

void PatternPanel::refreshDials()
{
    pointDial1.refresh(editor.getSelectedPoint());
    pointDial2.refresh(editor.getSelectedPoint());
}

void PatternPanel::place()
{
    editor.setBounds(face::lowerEditor);
    pointDial1.setBounds(face::firstPointDial);
    pointDial2.setBounds(face::secondPointDial);
    button.setBounds(face::multipointButton);
}

void PatternPanel::finishGestures()
{
    pointDial1.finishGesture();
    pointDial2.finishGesture();
    editor.finishGesture();
}

} // namespace quill
