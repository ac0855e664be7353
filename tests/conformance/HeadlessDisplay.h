#pragma once

namespace conformance
{

// A bare virtual X server (Xvfb with no window manager) lacks the window-manager atoms that JUCE's window
// code looks up with "only if it exists" and then uses anyway, which the server rejects (BadAtom) and
// Xlib turns into an exit. Creating the atoms first, on a connection kept open for the whole run so the
// server does not reset, lets editors open on such a display as they would on a desktop.
// Does nothing when there is no display.
void prepareHeadlessDisplay();

} // namespace conformance
