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
    g.setOrigin(-getPosition()); // the painter works in canvas coordinates
    paintFigures(g);
}

void LiveReductionReadout::paintFigures(juce::Graphics& g) const
{
    if (hold != nullptr)
        display::paintLiveReduction(g, *hold, texts);
}

void LiveReductionReadout::refresh(float deviceScale)
{
    if (hold == nullptr)
        return;
    const float shown = hold->getShownReduction();
    const bool visible = shown >= LiveReductionHold::visibleDb, held = hold->isHeldActive();
    const int bar =
        visible
            ? juce::roundToInt(display::readoutBar.getWidth() * std::min(shown / 36.0f, 1.0f) * deviceScale)
            : 0;
    const int ticks = (shown >= 12.0f ? 1 : 0) + (shown >= 24.0f ? 1 : 0);
    auto next = display::ReadoutTexts::of(*hold);
    const auto area = [this](juce::Rectangle<int> r) { repaint(r - getPosition()); };
    if (next.value != texts.value || visible != shownVisible)
        area(display::readoutFigureRepaint);
    if (next.held != texts.held || held != shownHeld)
        area(display::readoutPeakRepaint);
    if (bar != shownBar || ticks != shownTicks || visible != shownVisible)
        area(display::readoutBarRepaint);
    texts = std::move(next);
    shownVisible = visible;
    shownHeld = held;
    shownBar = bar;
    shownTicks = ticks;
    show(shown, held, hold->getHeldReduction());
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
