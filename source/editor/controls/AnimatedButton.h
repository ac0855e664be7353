#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace quill
{

// A text button with animated hover and press amounts; the Theme paints its surface from them, and the
// editor's refresh tick advances them (stepAnimation).
class AnimatedButton : public juce::TextButton
{
public:
    AnimatedButton();
    explicit AnimatedButton(const juce::String& buttonText);

    // Advances hover and press by the elapsed milliseconds; repaints only when one of them moved.
    virtual void stepAnimation(double nowMs, double elapsedMs);

    float hoverAmount = 0.0f;
    float pressAmount = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AnimatedButton)
};

// "Invert": Space clicks it, like the other toggles the keyboard reaches.
class SyncInvertButton : public AnimatedButton
{
public:
    SyncInvertButton();
    bool keyPressed(const juce::KeyPress& key) override;
};

// Undo and redo. After a successful step the button pulses: full for 170 ms, then a smooth fade over 430 ms.
class HistoryButton : public AnimatedButton
{
public:
    enum class Kind
    {
        undo,
        redo
    };

    explicit HistoryButton(Kind k);

    void startPulse(double nowMs);
    void stepAnimation(double nowMs, double elapsedMs) override;
    float getPulseAmount() const noexcept { return pulseAmount; }

    static constexpr double pulseMs = 600.0;
    static constexpr double fadeMs = 430.0;

protected:
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    Kind kind;
    double pulseEndMs = 0.0;
    float pulseAmount = 0.0f;
};

// Steps every animated control below a component (buttons, sliders) and ends timed invalid states; the
// editor's refresh tick calls it once per frame. The controls are found once, not by asking every component
// what it is on every frame: a part of the tree is looked at again only when its children change.
class ControlAnimations
{
public:
    explicit ControlAnimations(juce::Component& rootComponent) : root{&rootComponent, other, {}, -1} {}

    void step(double nowMs, double elapsedMs) { step(root, nowMs, elapsedMs); }

private:
    enum Kind
    {
        button,
        slider,
        label,
        other // nothing of its own; what lies below it animates while it is visible
    };
    struct Node
    {
        juce::Component* component;
        Kind kind;
        std::vector<Node> children;
        int childCount; // -1 until its children are found; they are found again when any of them changes
    };
    static void step(Node& node, double nowMs, double elapsedMs);

    Node root;
};

} // namespace quill
