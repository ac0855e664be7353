#pragma once

namespace quill::display
{

// On Linux the framework drives a window's "vertical blank" with a timer at the rate the display reports,
// and at 100 Hz when it reports none (a virtual or remote display). The editor never draws more than 60
// frames a second, so a faster timer only wakes the message thread for frames nobody draws (and spaces the
// ones we do draw 20 ms apart). This tells our copy of the framework that no display refreshes faster than
// `maxHz`; a window takes the rate when it is created and each time it is moved or resized. The displays
// are read again when the screen configuration changes: call it again then (the editor does whenever it
// is placed or resized). Elsewhere the display's own frames drive the blank, and this does nothing.
void capDisplayRefreshRate(double maxHz = 60.0);

} // namespace quill::display
