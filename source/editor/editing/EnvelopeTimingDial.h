#pragma once

#include "editor/editing/DirectEdits.h"
#include "editor/editing/GestureDial.h"

#include <memory>

namespace quill
{

// The Kick Curve target's Hold or Return timing as a knob beside the target editor. It shows the timing of
// the curve that plays, so a ready shape shows its own; turning it makes the curve Custom first.
class EnvelopeTimingDial : public GestureDial
{
public:
    EnvelopeTimingDial(const HistoryParameters& parameters, EditRecorder& recorder, bool isReturn);
    ~EnvelopeTimingDial() override;

    // Shows the current curve's timing.
    void refresh();

private:
    bool beginGesture() override;
    // The step's commit closes the host gesture.
    void endGesture() override {}
    void valueChanged() override;

    const bool isReturn;
    TargetParameters target;
    std::unique_ptr<juce::ParameterAttachment> attachment;
    ParameterWatch watch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EnvelopeTimingDial)
};

} // namespace quill
