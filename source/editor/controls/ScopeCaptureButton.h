#pragma once

#include "editor/controls/AnimatedButton.h"

namespace quill
{

// Arms the scope to freeze itself just after the next hit ("Next hit"); while armed it offers to cancel.
// The icon says which: a target when idle, a stop square while armed (toggled on).
class ScopeCaptureButton : public AnimatedButton
{
public:
    ScopeCaptureButton();

protected:
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
};

} // namespace quill
