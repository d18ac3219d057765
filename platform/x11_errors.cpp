#include "platform/x11_errors.h"

#if defined(__unix__) && !defined(__APPLE__) && !defined(__EMSCRIPTEN__) && __has_include(<X11/Xlib.h>)

#include <X11/Xlib.h>
#include <dlfcn.h>

namespace keld {
namespace {

XErrorHandler next_handler = nullptr;

// A window manager destroys its frame window when it closes or re-frames a window, and
// SDL may ask about that frame in the moment between: the answer is a BadWindow error,
// on which Xlib's default handler ends the process. A window that is already gone is no
// reason to end the game; every other error goes on to the handler that was there.
int ignore_vanished_windows(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow) return 0;
    return next_handler != nullptr ? next_handler(display, error) : 0;
}

} // namespace

void survive_vanished_x_windows() {
    // SDL has loaded Xlib itself, at run time; a program without X never loads it here.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (xlib == nullptr) return;
    using SetHandler = XErrorHandler (*)(XErrorHandler);
    auto set_handler = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetErrorHandler"));
    if (set_handler != nullptr) {
        const XErrorHandler previous = set_handler(ignore_vanished_windows);
        if (previous != ignore_vanished_windows) next_handler = previous;
    }
    dlclose(xlib);
}

} // namespace keld

#else

namespace keld {
void survive_vanished_x_windows() {}
} // namespace keld

#endif
