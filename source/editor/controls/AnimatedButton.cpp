#include "editor/controls/AnimatedButton.h"

#include "editor/controls/FocusOrder.h"
#include "editor/controls/NumericSlider.h"
#include "editor/controls/TimingLabel.h"
#include "editor/look/ThemeHelpers.h"

namespace quill
{

AnimatedButton::AnimatedButton()
{
    setBufferedToImage(true);
}

AnimatedButton::AnimatedButton(const juce::String& buttonText) : AnimatedButton()
{
    setButtonText(buttonText);
}

void AnimatedButton::stepAnimation(double, double elapsedMs)
{
    // A hidden button comes back without a stale glow.
    if (!isVisible())
    {
        hoverAmount = pressAmount = 0.0f;
        return;
    }
    const auto elapsed = (float)juce::jmax(0.0, elapsedMs);
    const bool hover = isEnabled() && isMouseOver(true);
    const bool press = isEnabled() && isDown();
    const auto newHover = approachValue(hoverAmount, hover ? 1.0f : 0.0f, elapsed, hover ? 42.0f : 86.0f);
    const auto newPress = approachValue(pressAmount, press ? 1.0f : 0.0f, elapsed, press ? 23.0f : 65.0f);
    if (newHover != hoverAmount || newPress != pressAmount)
    {
        hoverAmount = newHover;
        pressAmount = newPress;
        repaint();
    }
}

SyncInvertButton::SyncInvertButton() : AnimatedButton("Invert")
{
    setClickingTogglesState(true);
    setTitle("Invert Custom Sync curve");
    setTooltip(
        "Flip the Custom curve between full volume and full cut. Timing and maximum Depth stay the same.");
    setWantsKeyboardFocus(true);
    setExplicitFocusOrder(focus::invert);
}

bool SyncInvertButton::keyPressed(const juce::KeyPress& key)
{
    if (isEnabled() && key == juce::KeyPress::spaceKey)
    {
        triggerClick();
        return true;
    }
    return juce::Button::keyPressed(key);
}

HistoryButton::HistoryButton(Kind k) : kind(k) {}

void HistoryButton::startPulse(double nowMs)
{
    pulseAmount = 1.0f;
    pulseEndMs = nowMs + pulseMs;
    repaint();
}

void HistoryButton::stepAnimation(double nowMs, double elapsedMs)
{
    AnimatedButton::stepAnimation(nowMs, elapsedMs);
    if (pulseAmount <= 0.0f)
        return;
    const auto t = (float)juce::jlimit(0.0, 1.0, (pulseEndMs - nowMs) / fadeMs);
    const auto next = t * t * (3.0f - 2.0f * t);
    if (next != pulseAmount)
    {
        pulseAmount = next;
        repaint();
    }
}

void HistoryButton::paintButton(juce::Graphics& g, bool, bool)
{
    const auto enabled = isEnabled();
    const auto hover = enabled ? hoverAmount : 0.0f;
    const auto press = enabled ? pressAmount : 0.0f;
    const auto r = getLocalBounds().toFloat();

    auto fill = Palette::inkBlack.interpolatedWith(Palette::panelGrey, enabled ? 0.3f : 0.16f)
                    .interpolatedWith(Palette::umber, juce::jmax(0.61f * press, 0.38f * hover));
    g.setColour(fill);
    g.fillRoundedRectangle(r, 3.0f);

    auto outline = enabled ? Palette::lineGrey.interpolatedWith(Palette::amberLight, 0.29f + 0.51f * hover)
                           : Palette::lineGrey.withAlpha(0.56f);
    outline = outline.interpolatedWith(Palette::amberLight, 0.9f * pulseAmount);
    g.setColour(outline);
    strokeRoundedRect(g, r.reduced(0.5f), 3.0f, 1.0f);

    if (pulseAmount > 0.0f)
    {
        g.setColour(Palette::amberLight.withAlpha(0.72f * pulseAmount));
        g.fillRoundedRectangle(r.getX() + 7.0f, r.getBottom() - 3.65f, r.getWidth() - 14.0f, 1.5f, 0.6f);
    }
    if (hasKeyboardFocus(false))
    {
        g.setColour(juce::Colours::black);
        strokeRoundedRect(g, r.reduced(1.7f), 2.0f, 2.2f);
        g.setColour(Palette::ivory);
        strokeRoundedRect(g, r.reduced(1.7f), 2.0f, 1.25f);
    }

    juce::Path arrow;
    const auto dy = 0.7f * press;
    if (kind == Kind::undo)
    {
        arrow.startNewSubPath(9.0f, 10.0f + dy);
        arrow.lineTo(13.5f, 10.0f + dy);
        arrow.quadraticTo(17.0f, 10.0f + dy, 17.0f, 14.0f + dy);
        arrow.startNewSubPath(12.0f, 7.0f + dy);
        arrow.lineTo(9.0f, 10.0f + dy);
        arrow.lineTo(12.0f, 13.0f + dy);
    }
    else
    {
        arrow.startNewSubPath(16.0f, 10.0f + dy);
        arrow.lineTo(11.5f, 10.0f + dy);
        arrow.quadraticTo(8.0f, 10.0f + dy, 8.0f, 14.0f + dy);
        arrow.startNewSubPath(13.0f, 7.0f + dy);
        arrow.lineTo(16.0f, 10.0f + dy);
        arrow.lineTo(13.0f, 13.0f + dy);
    }
    const auto iconColour =
        enabled ? Palette::amberLight.withAlpha(hasKeyboardFocus(false) ? 1.0f : 0.88f + 0.12f * hover)
                      .interpolatedWith(Palette::amberLight, 0.48f * pulseAmount)
                : Palette::stone.withAlpha(0.38f);
    g.setColour(iconColour);
    g.strokePath(arrow, juce::PathStrokeType(1.4f + 0.15f * hover, juce::PathStrokeType::curved,
                                             juce::PathStrokeType::rounded));

    drawThemeText(g, getButtonText(), {r.getX() + 21.0f, r.getY(), r.getWidth() - 24.0f, r.getHeight()},
                  13.0f, enabled ? Palette::ivory : Palette::stone.withAlpha(0.52f),
                  juce::Justification::centred, true);
}

void ControlAnimations::step(Node& node, double nowMs, double elapsedMs)
{
    auto& parent = *node.component;
    bool same = node.childCount == parent.getNumChildComponents();
    for (int i = 0; same && i < node.childCount; ++i)
        same = parent.getChildComponent(i) == node.children[(size_t)i].component;
    if (!same)
    {
        node.children.clear();
        for (auto* child : parent.getChildren())
            node.children.push_back({child,
                                     dynamic_cast<AnimatedButton*>(child) != nullptr  ? button
                                     : dynamic_cast<NumericSlider*>(child) != nullptr ? slider
                                     : dynamic_cast<TimingLabel*>(child) != nullptr   ? label
                                                                                      : other,
                                     {},
                                     -1});
        node.childCount = parent.getNumChildComponents();
    }
    for (auto& child : node.children)
        switch (child.kind)
        {
        case button:
            static_cast<AnimatedButton*>(child.component)->stepAnimation(nowMs, elapsedMs);
            break;
        case slider:
        {
            auto* s = static_cast<NumericSlider*>(child.component);
            s->updateAnimation(nowMs, elapsedMs);
            s->expireInvalidState(nowMs);
            break;
        }
        case label:
            static_cast<TimingLabel*>(child.component)->expireInvalidState(nowMs);
            break;
        case other:
            if (child.component->isVisible()) // nothing below a hidden component animates
                step(child, nowMs, elapsedMs);
            break;
        }
}

} // namespace quill
