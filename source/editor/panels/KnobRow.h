#pragma once

#include "editor/controls/HostMenu.h"
#include "editor/controls/NumericSlider.h"
#include "editor/editing/EditAttachment.h"
#include "editor/editing/EditSession.h"
#include "editor/editing/HistoryParameters.h"
#include "editor/face/ControlVisibility.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace quill
{

// The knob row: the Depth, Threshold and Return knobs and the Sync Offset slider. It builds, titles, places
// and orders them (Depth, then Offset, Threshold and Return, around the Sync panel's Division and Snap) and
// binds them: each knob's drag, key, wheel notch or typed value is one undo step; Offset makes none. A right
// click opens the host's menu for the parameter, and every value change repaints the face.
class KnobRow
{
public:
    KnobRow(EditSession& session, const HistoryParameters& parameters, HostMenu& hostMenu);

    // Adds the sliders to the face (Depth shown, the others as the mode calls for) with their texts.
    void addTo(juce::Component& face);
    // Binds the sliders to their parameters and installs the host menus.
    void bind();
    void showFor(const ControlVisibility& visibility);
    // Threshold explains what it does for the Kick behaviour in use.
    void showBehavior(bool kickCurve);
    void place();

    // Ends the knobs' open gestures; each commits its step.
    void finishGestures();
    // A drag of the threshold line on the Kick scope, recorded as the Threshold knob's own drag.
    bool beginThresholdDrag();
    void endThresholdDrag();

    // The display marks the depth line while the pointer is over the Depth knob or drags it.
    bool isDepthHovered() const { return depthKnob.isMouseOverOrDragging(); }

    NumericSlider& getDepthKnob() noexcept { return depthKnob; }
    NumericSlider& getThresholdKnob() noexcept { return thresholdKnob; }
    NumericSlider& getReturnKnob() noexcept { return returnKnob; }
    NumericSlider& getOffsetSlider() noexcept { return offsetSlider; }

private:
    EditSession& session;
    const HistoryParameters& parameters;
    HostMenu& hostMenu;
    juce::Component* face = nullptr;

    NumericSlider depthKnob, thresholdKnob, returnKnob, offsetSlider;
    std::unique_ptr<EditAttachment> depthAttachment, thresholdAttachment, recoveryAttachment,
        offsetAttachment;

    JUCE_DECLARE_NON_COPYABLE(KnobRow)
};

} // namespace quill
