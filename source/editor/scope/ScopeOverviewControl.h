#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quill
{

// The strip over a frozen Kick capture: where the view lies within the whole capture, and its hits. It
// paints nothing of its own but its focus ring (the scope paints the strip under it) and hands the pointer
// to its owner, so the strip behaves as part of the scope.
class ScopeOverviewControl : public juce::Component, public juce::SettableTooltipClient
{
public:
    class Owner
    {
    public:
        virtual ~Owner() = default;
        // Pointer events in the owner's coordinates.
        virtual void overviewMouse(const juce::MouseEvent& event, int kind) = 0;
        virtual void overviewWheel(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) = 0;
        virtual void overviewDoubleClick() = 0;
        // The accessibility value: the view's end frame, its range, text, and whether it can be set.
        virtual bool overviewAdjustable() const = 0;
        virtual double overviewValue() const = 0;
        virtual juce::Range<double> overviewRange() const = 0;
        virtual juce::String overviewValueText() const = 0;
        virtual void setOverviewValue(double frames) = 0;
        virtual juce::String overviewHelp() const = 0;
    };

    enum MouseKind
    {
        move,
        enter,
        exit,
        down,
        drag,
        up
    };

    explicit ScopeOverviewControl(Owner& owner);

    // The view changed: tell accessibility clients and refresh the tooltip.
    void viewChanged();

    void paint(juce::Graphics& g) override;
    void mouseMove(const juce::MouseEvent& e) override { forward(e, move); }
    void mouseEnter(const juce::MouseEvent& e) override { forward(e, enter); }
    void mouseExit(const juce::MouseEvent& e) override { forward(e, exit); }
    void mouseDown(const juce::MouseEvent& e) override { forward(e, down); }
    void mouseDrag(const juce::MouseEvent& e) override { forward(e, drag); }
    void mouseUp(const juce::MouseEvent& e) override { forward(e, up); }
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void focusGained(FocusChangeType) override { repaint(); }
    void focusLost(FocusChangeType) override { repaint(); }
    juce::String getTooltip() override;

    Owner& getOwner() noexcept { return owner; }

private:
    void forward(const juce::MouseEvent& e, int kind);
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    Owner& owner;
};

} // namespace quill
