#pragma once

#include "editor/controls/EditorClock.h"
#include "editor/controls/EntryGrammar.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quill
{

// Shows where the custom curve's hold ends or its full volume returns, as a percentage and, with a known
// cycle length, as a time; a click opens typed entry (percent, ms or s; see EntryGrammar.h).
class TimingLabel : public juce::Label
{
public:
    TimingLabel();

    // Title, tooltip, single-click editing, cursor, focus order, font, border and colours of the hold-end
    // (isFullVolume false) or full-volume label.
    void configure(bool isFullVolume);

    // Shows a rejection message in the invalid style for 1400 ms; the value itself is untouched.
    void showInvalid(const juce::String& message);
    void clearInvalidState();
    void expireInvalidState(double nowMs);
    bool isInvalid() const noexcept { return invalidUntilMs > 0.0; }
    double getInvalidUntilMs() const noexcept { return invalidUntilMs; }

    void mouseDown(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType) override { repaint(); }

    std::function<void(juce::Point<int>)> onHostMenu;
    double cycleSeconds = 0.0; // captured when the text editor opens; 0 = no length
    EditorClock clock = systemEditorClock();

    static constexpr double invalidDurationMs = 1400.0;

private:
    double invalidUntilMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TimingLabel)
};

} // namespace quill
