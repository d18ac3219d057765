/*
 * Finds out whether the X server can give a GL library a GPU by borrowing the Xlib already in the
 * process, opening a connection of its own and asking for the DRI extensions by name. Every step
 * that cannot be taken leaves the answer at true.
 */
#include "platform/x11_display.h"

#if defined(__unix__) && !defined(__APPLE__) && __has_include(<X11/Xlib.h>)

#include <X11/Xlib.h>
#include <dlfcn.h>

namespace keld {

bool x11_display_may_render_directly() {
    // SDL's X11 driver has loaded Xlib itself, at run time.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    // RTLD_NOLOAD gives null when the library is not in the process; otherwise it takes a
    // reference, which dlclose gives back below.
    if (xlib == nullptr) return true;
    using Open = Display* (*)(const char*);
    using Close = int (*)(Display*);
    using Query = Bool (*)(Display*, const char*, int*, int*, int*);
    const auto open = reinterpret_cast<Open>(dlsym(xlib, "XOpenDisplay"));
    const auto close = reinterpret_cast<Close>(dlsym(xlib, "XCloseDisplay"));
    const auto query = reinterpret_cast<Query>(dlsym(xlib, "XQueryExtension"));
    bool direct = true;
    if (open != nullptr && close != nullptr && query != nullptr) {
        if (Display* display = open(nullptr); display != nullptr) {
            int opcode = 0;
            int event = 0;
            int error = 0;
            direct = query(display, "DRI3", &opcode, &event, &error) || query(display, "DRI2", &opcode, &event, &error);
            close(display);
        }
    }
    dlclose(xlib);
    return direct;
}

} // namespace keld

#else

namespace keld {
bool x11_display_may_render_directly() { return true; }
} // namespace keld

#endif
