// Content: where the Kick scope's panel meets the face.
#include "editor/Content.h"

namespace quill
{

void Content::setUpScopeControls()
{
    scopePanel.addTo(*this);
    scopePanel.onWaveformChosen = [this](int choice)
    {
        kickWaveform = choice;
        updateCaptureSwitches();
        storeEditorSettings();
        repaint();
    };
    addAndMakeVisible(liveReduction, 0); // painted under the display views, as the readout always was
}

void Content::scopeStateChanged(bool frozen, bool selectedHitOutOfView)
{
    controlState.hitSelected = selectedHitOutOfView;
    if (frozen != controlState.scopeFrozen)
    {
        controlState.scopeFrozen = frozen;
        applyVisibility();
        repaint(); // the panels' captions follow the freeze
        return;
    }
    scopePanel.getFindHitButton().setVisible(visibilityFor(controlState).findHit);
}

bool Content::beginThresholdDrag()
{
    return knobRow.beginThresholdDrag();
}

void Content::endThresholdDrag()
{
    knobRow.endThresholdDrag();
}

} // namespace quill
