#pragma once

#include "editor/controls/NumericSlider.h"
#include "editor/editing/EditCallbacks.h"

namespace quill
{

class PlinthProcessor;

// The Kick Curve target's Hold or Return timing as a knob beside the target editor.
class EnvelopeTimingDial : public juce::Component
{
public:
    EnvelopeTimingDial(PlinthProcessor& processor, bool isReturn);

    NumericSlider& getSlider() noexcept { return slider; }
    bool isReturnDial() const noexcept { return isReturn; }
    // Ends an edit still open (its step is committed through the callbacks).
    void finishGesture() {}
    void resized() override { slider.setBounds(getLocalBounds()); }

    EditCallbacks callbacks;

private:
    PlinthProcessor& processor;
    const bool isReturn;
    NumericSlider slider;
};

} // namespace quill
