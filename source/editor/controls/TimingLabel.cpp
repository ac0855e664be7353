#include "editor/controls/TimingLabel.h"

#include "editor/controls/FocusOrder.h"
#include "editor/look/ThemeHelpers.h"

namespace quill
{

TimingLabel::TimingLabel() = default;

void TimingLabel::configure(bool isFullVolume)
{
    setTitle(isFullVolume ? "Full volume timing" : "Hold ends timing");
    setTooltip("Scroll to adjust timing. Hold Shift for fine steps. Click to enter 25%, 125 ms, or 0.125 s.");
    setEditable(true, false, true);
    setMouseCursor(juce::MouseCursor::IBeamCursor);
    setWantsKeyboardFocus(true);
    setExplicitFocusOrder(isFullVolume ? focus::fullVolumeTiming : focus::holdTiming);
    setFont(themeFont(12.5f));
    setJustificationType(juce::Justification::centredLeft);
    setBorderSize(juce::BorderSize<int>(0, 5, 0, 5));
    setColour(juce::Label::backgroundColourId, Palette::inkBlack);
    setColour(juce::Label::outlineColourId, Palette::lineGrey);
    setColour(juce::Label::textColourId, Palette::ivory);
    setColour(juce::Label::backgroundWhenEditingColourId, Palette::inkBlack);
    setColour(juce::Label::textWhenEditingColourId, Palette::ivory);
    setColour(juce::Label::outlineWhenEditingColourId, Palette::amber);
}

void TimingLabel::showInvalid(const juce::String& message)
{
    invalidUntilMs = clock() + invalidDurationMs;
    setText(message, juce::dontSendNotification);
    repaint();
}

void TimingLabel::clearInvalidState()
{
    if (invalidUntilMs > 0.0)
    {
        invalidUntilMs = 0.0;
        repaint();
    }
}

void TimingLabel::expireInvalidState(double nowMs)
{
    if (invalidUntilMs > 0.0 && nowMs >= invalidUntilMs)
        clearInvalidState();
}

void TimingLabel::mouseDown(const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        // The right button opens the host's automation menu, never the text entry.
        if (isEnabled() && !isBeingEdited() && onHostMenu)
            onHostMenu(e.getPosition());
        return;
    }
    juce::Label::mouseDown(e);
}

bool TimingLabel::keyPressed(const juce::KeyPress& key)
{
    if (key == juce::KeyPress::returnKey || key == juce::KeyPress::spaceKey)
    {
        showEditor();
        return true;
    }
    return false;
}

void TimingLabel::focusGained(FocusChangeType cause)
{
    juce::Label::focusGained(cause);
    repaint();
}

} // namespace quill
