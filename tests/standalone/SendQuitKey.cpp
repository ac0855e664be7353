// Presses Ctrl+Q in the top-level window of the given name, through the XTEST extension, as a user's
// keyboard would: the window gets the input focus first. Exit 0 when the keys were sent, 1 when the window
// was not found, 2 without a display or XTEST.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace
{

Window findNamed(Display* display, Window window, const char* name)
{
    // The name's bytes, whatever its encoding (the framework writes it as UTF8_STRING).
    XTextProperty title{};
    if (XGetWMName(display, window, &title) != 0 && title.value != nullptr)
    {
        const bool same =
            title.nitems == std::strlen(name) && std::memcmp(title.value, name, title.nitems) == 0;
        XFree(title.value);
        if (same)
            return window;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i)
        found = findNamed(display, children[i], name);
    if (children != nullptr)
        XFree(children);
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s WINDOW_NAME\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (display == nullptr || !XTestQueryExtension(display, &event, &error, &major, &minor))
        return 2;
    const Window window = findNamed(display, DefaultRootWindow(display), argv[1]);
    if (window == 0)
        return 1;
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    usleep(200 * 1000);
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L), q = XKeysymToKeycode(display, XK_q);
    XTestFakeKeyEvent(display, control, True, CurrentTime);
    XTestFakeKeyEvent(display, q, True, CurrentTime);
    XTestFakeKeyEvent(display, q, False, CurrentTime);
    XTestFakeKeyEvent(display, control, False, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
