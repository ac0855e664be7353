#include "editor/display/LiveReductionReadout.h"

#include "editor/display/MeterPainter.h"

namespace quill
{
namespace
{
juce::String decibels(float reduction)
{
    return (reduction < 0.05f || !std::isfinite(reduction) ? juce::String("0.0")
                                                           : juce::String(-reduction, 1)) +
           " dB";
}
} // namespace

LiveReductionReadout::LiveReductionReadout()
{
    setTitle(describe(0.0f, false, 0.0f));
    setInterceptsMouseClicks(false, false);
}

juce::String LiveReductionReadout::describe(float shownReduction, bool heldActive, float heldReduction)
{
    auto text = "Live reduction " + decibels(shownReduction) + ".";
    if (heldActive)
        text << " Held peak " << decibels(heldReduction) << ".";
    else if (heldReduction >= 0.05f)
        text << " Peak releasing.";
    return text;
}

void LiveReductionReadout::paint(juce::Graphics& g)
{
    if (hold == nullptr)
        return;
    g.setOrigin(-getPosition()); // the painter works in canvas coordinates
    display::paintLiveReduction(g, *hold);
}

void LiveReductionReadout::show(float shownReduction, bool heldActive, float heldReduction)
{
    const auto text = describe(shownReduction, heldActive, heldReduction);
    if (text == getTitle())
        return;
    setTitle(text);
    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent(juce::AccessibilityEvent::titleChanged);
}

std::unique_ptr<juce::AccessibilityHandler> LiveReductionReadout::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler>(*this, juce::AccessibilityRole::staticText);
}

} // namespace quill
