#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quill
{

// The small version badge in the top bar; a click opens the About panel.
class BuildInfoBadge : public juce::Button
{
public:
    BuildInfoBadge();

protected:
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
    void focusGained(FocusChangeType) override { repaint(); }
    void focusLost(FocusChangeType) override { repaint(); }
};

} // namespace quill
