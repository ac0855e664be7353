#include "editor/editing/EnvelopeTimingDial.h"

namespace quill
{

EnvelopeTimingDial::EnvelopeTimingDial(PlinthProcessor& p, bool returnDial)
    : processor(p), isReturn(returnDial)
{
    slider.configureAsKnob();
    slider.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    slider.setRange(0.2, 99.5, 0.1);
    slider.setTitle(isReturn ? "Target full volume dial" : "Target Hold dial");
    slider.setDescription(
        "Vertical drag adjusts target timing. Shift is fine. Existing target envelope parameter.");
    slider.setWantsKeyboardFocus(true);
    addAndMakeVisible(slider);
}

} // namespace quill
