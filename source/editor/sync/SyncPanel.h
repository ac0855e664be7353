#pragma once

#include "editor/controls/AnimatedButton.h"
#include "editor/controls/ChoiceBox.h"
#include "editor/controls/HostMenu.h"
#include "editor/controls/ShapeButton.h"
#include "editor/editing/CurveTimingEntry.h"
#include "editor/editing/EditAttachment.h"
#include "editor/editing/EditSession.h"
#include "editor/editing/HistoryParameters.h"
#include "editor/face/ControlVisibility.h"
#include "editor/sync/SyncCurveEditing.h"
#include "editor/sync/SyncEnvelopeView.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace quill
{

// The Sync display with its controls: the view, the three ready shapes and Custom, Add node (Remove while
// the Custom curve has a node), Invert, the curve's two timing labels, and the Division, Snap and Waveform
// menus, each titled, placed, given its place in the Tab order and wired. The timing labels stand beside
// the Kick Curve's dials in that mode, where they time the same curve.
// The buttons make their edits through the edit session, one undo step each; Division is bound to its
// parameter; Snap and Waveform are editor settings, which the face keeps when told of a choice.
class SyncPanel : private CurveTimingEntry::Host
{
public:
    SyncPanel(EditSession& session, HistoryParameters& parameters, SyncCurveEditing& editing,
              const ControlState& state, PlinthProcessor& processor, const FaceStateSource& faceState,
              HostMenu& hostMenu);
    ~SyncPanel() override;

    // Adds the controls to the face, hidden until the mode shows them, and binds Division to its parameter
    // (the view itself lies with the face's other views, behind every control).
    void addTo(juce::Component& face);
    // Shows the controls the face's state calls for.
    void showFor(const ControlVisibility& visibility);
    void place();

    // The buttons' edits.
    void chooseReadyShape(int shapeIndex);
    void chooseCustomShape();
    void toggleRecoveryNode();
    void setInvert(bool inverted);

    // What the buttons show: which shape is chosen (the ready shape 0..2, unless Custom is on), and the
    // Custom curve with its node and invert.
    void setReadyShape(int shape);
    int getReadyShape() const noexcept { return readyShape; }
    void showShape();
    void showCurve();
    void jumpShapeAnimations();

    // The editor settings the menus choose. `showWaveform` returns whether the choice changed.
    void showSnap(int steps);
    int getSnap() const noexcept { return snap; }
    bool showWaveform(int choice);
    int getWaveform() const noexcept { return waveform; }
    int getDivisionIndex() const { return divisionBox.getSelectedItemIndex(); }

    // A choice in a menu: the face follows it.
    std::function<void()> onDivisionChanged, onSnapChosen;
    std::function<void(int)> onWaveformChosen;

    ShapeButton& getShapeButton(int index) noexcept; // 0..2 ready shapes, 3 Custom
    AnimatedButton& getAddNodeButton() noexcept { return addNodeButton; }
    SyncInvertButton& getInvertButton() noexcept { return invertButton; }
    ChoiceBox& getDivisionBox() noexcept { return divisionBox; }
    ChoiceBox& getSnapBox() noexcept { return snapBox; }
    WaveformSelector& getWaveformBox() noexcept { return waveformBox; }
    // The Sync curve's handles, its node and the drag of the curve itself.
    SyncCurveEditing& getCurveEditing() noexcept { return editing; }
    // The timing labels with their typed entries.
    CurveTimingEntry& getTiming() noexcept { return timing; }
    SyncEnvelopeView& getView() noexcept { return view; }

private:
    // What the timing entries read.
    const ControlState& shownControls() const override { return state; }
    int divisionIndex() const override { return getDivisionIndex(); }

    void repaintFace();

    EditSession& session;
    HistoryParameters& parameters;
    SyncCurveEditing& editing;
    const ControlState& state;
    HostMenu& hostMenu;
    juce::Component* face = nullptr;

    ChoiceBox divisionBox, snapBox;
    WaveformSelector waveformBox;
    ShapeButton tightButton{"Tight", makePresetCurve(shapeTight)};
    ShapeButton smoothButton{"Smooth", makePresetCurve(shapeSmooth)};
    ShapeButton longButton{"Long", makePresetCurve(shapeLong)};
    ShapeButton customButton{"Custom", DuckCurve{}};
    AnimatedButton addNodeButton{"Add node"};
    SyncInvertButton invertButton;
    std::unique_ptr<EditAttachment> divisionAttachment;
    CurveTimingEntry timing;
    SyncEnvelopeView view;

    int readyShape = 1;
    int snap = 0;
    int waveform = 0;

    JUCE_DECLARE_NON_COPYABLE(SyncPanel)
};

} // namespace quill
