#include "editor/editing/ComparisonControls.h"

#include "editor/face/DisplayGeometry.h"

namespace quill
{

namespace
{
// The width of one cycle of the curve in the main display.
constexpr double curveAreaWidth = display::plotWidth;

void announceTitleChange(juce::Component& c)
{
    if (c.hasKeyboardFocus(false))
        if (auto* handler = c.getAccessibilityHandler())
            handler->notifyAccessibilityEvent(juce::AccessibilityEvent::titleChanged);
}
} // namespace

ComparisonControls::ComparisonControls(const ComparisonSlots& s, Buttons b) : slots(s), buttons(b) {}

bool ComparisonControls::update(double nowMs)
{
    const bool activeB = slots.activeIsB();
    buttons.slotA.setToggleState(!activeB, juce::dontSendNotification);
    buttons.slotB.setToggleState(activeB, juce::dontSendNotification);

    auto& copy = buttons.copy;
    const juce::String from = activeB ? "B" : "A", to = activeB ? "A" : "B";
    copy.setSlots(from, to);
    const bool copied = slots.isShowingCopied(nowMs);
    copy.setButtonText(copied ? juce::String("Copied")
                              : from + juce::String::fromUTF8(" \xe2\x86\x92 ") + to);
    copy.setTitle((copied ? "Copied " : "Copy ") + from + " to " + to);
    copy.setTooltip("Replace slot " + to + " with the current settings from slot " + from + ".");
    return updateReference();
}

bool ComparisonControls::updateReference()
{
    auto& button = buttons.reference;
    const auto view = slots.reference(curveAreaWidth, showReference);
    button.setEnabled(view.enabled);
    button.setToggleState(view.enabled && showReference, juce::dontSendNotification);
    button.setOffScale(view.offScale);
    const auto text = view.label + (view.valueText.isNotEmpty() ? "  " + view.valueText : juce::String());
    if (button.getButtonText() != text)
    {
        button.setButtonText(text);
        button.setLabel(view.label);
        button.setValueText(view.valueText);
    }
    button.setTooltip(view.tooltip);
    if (button.getTitle() != view.title)
    {
        button.setTitle(view.title);
        announceTitleChange(button);
    }
    if (view.curve == shownReference)
        return false;
    shownReference = view.curve;
    return true;
}

} // namespace quill
