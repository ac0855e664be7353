#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>

namespace soak
{

// Presses and keys through the X server's test extension, as a person's would arrive: the pointer really
// moves over the plug-in's own window, popup menus open as real windows and are answered with keys.
// Positions are in the editor's design canvas (1120 x 776) and scaled to its current width.
class EditorDriver
{
public:
    EditorDriver();
    ~EditorDriver();
    bool available() const noexcept { return display != nullptr; }

    void click(juce::Component& editor, float x, float y);
    void drag(juce::Component& editor, juce::Point<float> from, juce::Point<float> to);
    // A key with optional Ctrl and Shift, by its X keysym (XK_z, XK_Down, XK_Return ...).
    void key(unsigned long keysym, bool control = false, bool shift = false);
    // Moves the pointer off the editor, so that no hover state is left behind.
    void rest();

private:
    void moveTo(juce::Component& editor, juce::Point<float> designPoint);
    void settle(int ms);

    Display* display = nullptr;
};

} // namespace soak
