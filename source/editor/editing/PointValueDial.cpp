#include "editor/editing/PointValueDial.h"

namespace quill
{

PointValueDial::PointValueDial(PlinthProcessor& p, bool cutDial) : processor(p), isCut(cutDial)
{
    slider.configureAsKnob();
    slider.setTextBoxStyle(juce::Slider::TextBoxRight, false, 108, 28);
    slider.setMouseDragSensitivity(200);
    slider.setRange(0.0, 100.0, isCut ? 0.1 : 0.01);
    slider.setEntryFormat(isCut ? 1 : 2, "%", false);
    slider.setTitle(isCut ? "Selected point Cut" : "Selected point Time");
    slider.setWantsKeyboardFocus(true);
    addAndMakeVisible(slider);
}

} // namespace quill
