// The X11 part of the framework's module header is only visible with this switch; it must come before any
// other include of the module.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/platform/WindowManagerAtoms.h"

namespace quill
{

#if JUCE_LINUX || JUCE_BSD

namespace
{

// Every name juce_linux_XWindowSystem.cpp (7.0.5) looks up with getIfExists, at connection time or when it
// creates, decorates or maximises a window. The names it looks up with getCreating need nothing.
constexpr const char* lookedUpOnlyIfTheyExist[]{
    "WM_PROTOCOLS",
    "WM_TAKE_FOCUS",
    "WM_DELETE_WINDOW",
    "WM_CHANGE_STATE",
    "WM_STATE",
    "_NET_WM_PING",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_COMBO",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_STATE",
    "_NET_WM_STATE_HIDDEN",
    "_NET_WM_STATE_FULLSCREEN",
    "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_STATE_ABOVE",
    "_NET_WM_ALLOWED_ACTIONS",
    "_NET_WM_ACTION_RESIZE",
    "_NET_WM_ACTION_FULLSCREEN",
    "_NET_WM_ACTION_MINIMIZE",
    "_NET_WM_ACTION_CLOSE",
    "_NET_FRAME_EXTENTS",
    "_NET_WORKAREA",
    "_MOTIF_WM_HINTS",
    "_WIN_HINTS",
    "KWM_WIN_DECORATION",
    "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE",
};

// The entries of the framework's table that it filled "only if they exist" when it connected.
bool tableIsComplete(const juce::XWindowSystemUtilities::Atoms& atoms)
{
    using Atoms = juce::XWindowSystemUtilities::Atoms;
    return atoms.protocols != None && atoms.protocolList[Atoms::TAKE_FOCUS] != None &&
           atoms.protocolList[Atoms::DELETE_WINDOW] != None && atoms.protocolList[Atoms::PING] != None &&
           atoms.changeState != None && atoms.state != None && atoms.windowType != None &&
           atoms.windowState != None && atoms.windowStateHidden != None;
}

} // namespace

bool ensureWindowManagerAtoms()
{
    auto* windowSystem = juce::XWindowSystem::getInstance();
    ::Display* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr)
        return false;

    auto* x11 = juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    for (const char* name : lookedUpOnlyIfTheyExist)
        x11->xInternAtom(display, name, False);

    // The table is read once, when the framework connects: a connection made while the names were missing
    // keeps zeros that it would hand to the server with every new window. The table belongs to the window
    // system object (only its accessor is const), so reading it again in place is sound.
    auto& table = const_cast<juce::XWindowSystemUtilities::Atoms&>(windowSystem->getAtoms());
    if (!tableIsComplete(table))
        table = juce::XWindowSystemUtilities::Atoms(display);
    return true;
}

#else

bool ensureWindowManagerAtoms()
{
    return true;
}

#endif

} // namespace quill
