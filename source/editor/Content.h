#pragma once

#include "editor/AboutPanel.h"
#include "editor/PlinthEditor.h"
#include "editor/controls/ChoiceBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quill
{

// The whole interface on the fixed 1120 x 776 canvas; the editor scales it into the window. This holds
// the top-bar pieces the window itself depends on (About badge, editor-size menu, brand art, tooltips)
// and the refresh tick that animates the controls; the sound controls and displays are added on top.
class PlinthEditor::Content : public juce::Component, private juce::Timer
{
public:
    Content(PlinthProcessor& processor, PlinthEditor& editor);
    ~Content() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    ZoomSelector& getZoomSelector() noexcept { return zoomSelector; }
    BuildInfoBadge& getAboutBadge() noexcept { return aboutBadge; }
    // The processor the controls bind to.
    PlinthProcessor& getProcessor() noexcept { return plinth; }

    // One refresh step: animations and timed states of every control (normally from the 60 Hz timer).
    void tick(double nowMs);

private:
    void timerCallback() override;

    PlinthProcessor& plinth;
    PlinthEditor& editor;
    BuildInfoBadge aboutBadge;
    std::unique_ptr<juce::Drawable> wordmark;
    juce::Image logo;
    ZoomSelector zoomSelector;
    juce::TooltipWindow tooltips{this, 700};
    double lastTickMs = -1.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Content)
};

} // namespace quill
