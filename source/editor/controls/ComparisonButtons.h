#pragma once

#include "editor/controls/AnimatedButton.h"

#include <functional>

namespace quill
{

// Slot "A" or "B". The tooltip describes the slot's current contents, so it is asked for when shown.
class ComparisonButton : public AnimatedButton
{
public:
    explicit ComparisonButton(const juce::String& slotText);

    std::function<juce::String()> tooltipProvider;

    juce::String getTooltip() override;

protected:
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
};

// Copies the active slot over the other one; shows "A → B" and, for a moment after a copy, "Copied".
class ComparisonCopyButton : public AnimatedButton
{
public:
    ComparisonCopyButton();

    void setSlots(const juce::String& source, const juce::String& target);
    bool isShowingCopied() const { return getButtonText() == "Copied"; }
    // What the face says: "Copied", or source + " → " + target.
    juce::String getDisplayText() const;

protected:
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    juce::String sourceSlot{"A"}, targetSlot{"B"};
};

// Shows or hides the other slot's curve behind the live one. Disabled, it says why there is nothing to show.
class ReferenceButton : public AnimatedButton
{
public:
    explicit ReferenceButton(const juce::String& label = "B curve");

    void setLabel(const juce::String& newLabel);
    void setValueText(const juce::String& newValueText);
    void setOffScale(bool shouldBeOffScale);

    const juce::String& getLabel() const noexcept { return label; }
    const juce::String& getValueText() const noexcept { return valueText; }
    // The words on the face for the current state.
    juce::String getDisplayText() const;

protected:
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    juce::String label, valueText;
    bool offScale = false;
};

} // namespace quill
