#include "editor/scope/ScopeOverviewControl.h"

#include "editor/look/ThemeHelpers.h"
#include "editor/scope/ScopeTexts.h"

namespace quill
{
namespace
{
class OverviewValue : public juce::AccessibilityValueInterface
{
public:
    explicit OverviewValue(ScopeOverviewControl& c) : control(c) {}

    bool isReadOnly() const override { return !control.getOwner().overviewAdjustable(); }
    double getCurrentValue() const override { return control.getOwner().overviewValue(); }
    void setValue(double frames) override
    {
        if (!isReadOnly() && std::isfinite(frames))
            control.getOwner().setOverviewValue(frames);
    }
    juce::String getCurrentValueAsString() const override { return control.getOwner().overviewValueText(); }
    void setValueAsString(const juce::String& text) override
    {
        if (const auto frames = scope::parseOverviewValue(text))
            setValue(*frames);
    }
    AccessibleValueRange getRange() const override
    {
        if (isReadOnly())
            return {};
        const auto r = control.getOwner().overviewRange();
        return {{r.getStart(), r.getEnd()}, 1.0};
    }

private:
    ScopeOverviewControl& control;
};

class OverviewAccessibility : public juce::AccessibilityHandler
{
public:
    explicit OverviewAccessibility(ScopeOverviewControl& c)
        : juce::AccessibilityHandler(c, juce::AccessibilityRole::slider, {},
                                     {std::make_unique<OverviewValue>(c)}),
          control(c)
    {
    }
    juce::String getHelp() const override { return control.getOwner().overviewHelp(); }

private:
    ScopeOverviewControl& control;
};
} // namespace

ScopeOverviewControl::ScopeOverviewControl(Owner& o) : owner(o)
{
    setTitle("Frozen scope overview");
    setWantsKeyboardFocus(true);
}

void ScopeOverviewControl::viewChanged()
{
    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent(juce::AccessibilityEvent::valueChanged);
}

juce::String ScopeOverviewControl::getTooltip()
{
    return owner.overviewHelp();
}

void ScopeOverviewControl::paint(juce::Graphics& g)
{
    if (!hasKeyboardFocus(false))
        return;
    // The strip lies 2 px below this component's top.
    const auto strip = juce::Rectangle<float>(0.0f, 2.0f, (float)getWidth(), 12.0f);
    g.setColour(Palette::inkBlack.withAlpha(0.92f));
    strokeRoundedRect(g, strip.reduced(1.0f), 2.0f, 2.0f);
    g.setColour(Palette::ivory.withAlpha(0.95f));
    strokeRoundedRect(g, strip.reduced(2.5f), 2.0f, 1.0f);
}

void ScopeOverviewControl::forward(const juce::MouseEvent& e, int kind)
{
    if (auto* parent = getParentComponent())
        owner.overviewMouse(e.getEventRelativeTo(parent), kind);
}

void ScopeOverviewControl::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (e.mods.isLeftButtonDown() || e.mods.isPopupMenu() == false)
        owner.overviewDoubleClick();
}

void ScopeOverviewControl::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (auto* parent = getParentComponent())
        owner.overviewWheel(e.getEventRelativeTo(parent), wheel);
}

std::unique_ptr<juce::AccessibilityHandler> ScopeOverviewControl::createAccessibilityHandler()
{
    return std::make_unique<OverviewAccessibility>(*this);
}

} // namespace quill
