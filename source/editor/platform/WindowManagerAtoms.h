#pragma once

namespace quill
{

// Makes sure the X display the framework's window code uses holds every atom that code looks up "only if it
// exists", and lets the window code read its atom table again when it was read while some were missing.
//
// The framework (JUCE 7.0.5) reads WM_PROTOCOLS, WM_DELETE_WINDOW, _NET_WM_PING and similar names with
// XInternAtom(only_if_exists = True) when it connects, and later passes the result to XChangeProperty even
// when it is 0. On a display where no window manager has created those names (a bare virtual display, a
// fresh session before the window manager starts) the server answers BadAtom, and a host that keeps Xlib's
// default error handler exits. Creating the names is harmless where a window manager already has: the server
// returns the existing atoms.
//
// Message thread; call it before the first window of the process or of an editor opens. Returns false when
// there is no X display (headless), true otherwise. Does nothing and returns true on other platforms.
bool ensureWindowManagerAtoms();

} // namespace quill
