#pragma once

#include "editor/controls/NumericSlider.h"
#include "editor/editing/EditCallbacks.h"

namespace quill
{

class PlinthProcessor;

// The selected multi-point pattern point's Time or Cut as a knob beside the point editor.
class PointValueDial : public juce::Component
{
public:
    PointValueDial(PlinthProcessor& processor, bool isCut);

    NumericSlider& getSlider() noexcept { return slider; }
    bool isCutDial() const noexcept { return isCut; }
    int getSelectedPoint() const noexcept { return selected; }
    void refresh(int pointIndex) { selected = pointIndex; }
    void finishGesture() {}
    void resized() override { slider.setBounds(getLocalBounds()); }

    EditCallbacks callbacks;

private:
    PlinthProcessor& processor;
    const bool isCut;
    int selected = 1;
    NumericSlider slider;
};

} // namespace quill
