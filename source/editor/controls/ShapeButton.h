#pragma once

#include "editor/controls/AnimatedButton.h"
#include "engine/DuckCurve.h"

namespace quill
{

// "Tight", "Smooth", "Long" and "Custom": a card with a small preview of the shape's curve. The ready shapes
// show their fixed curve; Custom shows whatever curve it was last given, with markers for its handles.
class ShapeButton : public AnimatedButton
{
public:
    ShapeButton(const juce::String& buttonText, const DuckCurve& shapeCurve);

    // The Custom card follows the Custom controls; the ready shapes never change.
    void setCurve(const DuckCurve& newCurve);
    const DuckCurve& getCurve() const noexcept { return curve; }
    bool isCustomShape() const noexcept { return isCustom; }

    float getToggleAmount() const noexcept { return toggleAmount; }
    // Lands the toggle animation on the current toggle state (after the editor sets the initial states).
    void jumpToggleAnimation();

    void stepAnimation(double nowMs, double elapsedMs) override;
    juce::String getTooltip() override;
    void resized() override;

    // The preview strip across the top of the card, before the press offset.
    juce::Rectangle<float> getPreviewArea() const noexcept;

    static constexpr float previewHeight = 13.5f;
    static constexpr float previewInset = 5.0f;

protected:
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
    void buttonStateChanged() override;

private:
    void updateToggleAmount(float elapsedMs);
    void rebuildPreview();
    juce::Point<float> previewPoint(double phase) const;

    DuckCurve curve;
    bool isCustom = false;
    float toggleAmount = 0.0f;
    juce::Path previewStroke, previewFill;
    bool previewDirty = true;
};

} // namespace quill
