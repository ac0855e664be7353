#include "HeadlessDisplay.h"

#include <X11/Xlib.h>

namespace conformance
{

void prepareHeadlessDisplay()
{
    static Display* keptOpen = nullptr;
    if (keptOpen != nullptr)
        return;
    keptOpen = XOpenDisplay(nullptr);
    if (keptOpen == nullptr)
        return;

    static const char* atoms[] {
        "KWM_WIN_DECORATION",          "UTF8_STRING",                  "WM_CHANGE_STATE",
        "WM_DELETE_WINDOW",            "WM_PROTOCOLS",                 "WM_STATE",
        "WM_TAKE_FOCUS",               "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE", "_MOTIF_WM_HINTS",
        "_NET_ACTIVE_WINDOW",          "_NET_FRAME_EXTENTS",           "_NET_WM_ACTION_CLOSE",
        "_NET_WM_ACTION_FULLSCREEN",   "_NET_WM_ACTION_MINIMIZE",      "_NET_WM_ACTION_RESIZE",
        "_NET_WM_ALLOWED_ACTIONS",     "_NET_WM_ICON",                 "_NET_WM_PID",
        "_NET_WM_PING",                "_NET_WM_STATE",                "_NET_WM_STATE_ABOVE",
        "_NET_WM_STATE_FULLSCREEN",    "_NET_WM_STATE_HIDDEN",         "_NET_WM_STATE_MAXIMIZED_HORZ",
        "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_SKIP_TASKBAR",  "_NET_WM_USER_TIME",
        "_NET_WM_WINDOW_TYPE",         "_NET_WM_WINDOW_TYPE_COMBO",    "_NET_WM_WINDOW_TYPE_NORMAL",
        "_NET_WORKAREA",               "_WIN_HINTS",                   "_XEMBED",
        "_XEMBED_INFO",                "_XSETTINGS_SETTINGS",
    };
    for (const char* name : atoms)
        XInternAtom(keptOpen, name, False);
    XSync(keptOpen, False);
}

} // namespace conformance
