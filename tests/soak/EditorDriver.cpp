/*
 * Sends pointer and key input to the X server and then runs the message loop, so that the editor,
 * which lives in this same process, can handle one step before the next is sent. Clicks and drags
 * share one move that maps design positions to the screen. Without a display the public actions
 * return at once.
 */
#include "EditorDriver.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace soak
{

// A null name makes Xlib use the DISPLAY variable; the result is null when no server can be
// reached.
EditorDriver::EditorDriver() : display(XOpenDisplay(nullptr)) {}

EditorDriver::~EditorDriver()
{
    if (display != nullptr)
        XCloseDisplay(display);
}

void EditorDriver::settle(int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
}

void EditorDriver::moveTo(juce::Component& editor, juce::Point<float> p)
{
    // One factor serves both axes: at a width of 560 it is 0.5, so design x 900 lands 450 pixels
    // from the editor's left edge.
    const float scale = (float)editor.getWidth() / 1120.0f;
    const auto at = editor.getScreenPosition() + (p * scale).roundToInt();
    XTestFakeMotionEvent(display, -1, at.x, at.y, CurrentTime);
    XFlush(display);
    settle(15);
}

void EditorDriver::click(juce::Component& editor, float x, float y)
{
    if (display == nullptr)
        return;
    moveTo(editor, {x, y});
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XFlush(display);
    settle(20);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    settle(40);
}

void EditorDriver::drag(juce::Component& editor, juce::Point<float> from, juce::Point<float> to)
{
    if (display == nullptr)
        return;
    moveTo(editor, from);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XFlush(display);
    // Six steps give the editor a run of moves with the button held rather than one jump.
    for (int step = 1; step <= 6; ++step)
        moveTo(editor, from + (to - from) * ((float)step / 6.0f));
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    settle(40);
}

void EditorDriver::key(unsigned long keysym, bool control, bool shift)
{
    if (display == nullptr)
        return;
    const auto press = [this](unsigned long sym, bool down)
    {
        const KeyCode code = XKeysymToKeycode(display, sym);
        if (code != 0)
            XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    };
    if (control)
        press(XK_Control_L, true);
    if (shift)
        press(XK_Shift_L, true);
    press(keysym, true);
    press(keysym, false);
    if (shift)
        press(XK_Shift_L, false);
    if (control)
        press(XK_Control_L, false);
    XFlush(display);
    settle(40);
}

void EditorDriver::rest()
{
    if (display == nullptr)
        return;
    XTestFakeMotionEvent(display, -1, 2000, 1500, CurrentTime);
    XFlush(display);
    settle(20);
}

} // namespace soak
