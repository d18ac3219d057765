#pragma once

namespace keld {

// Whether the X server of $DISPLAY offers direct rendering (DRI2 or DRI3), the way a GL
// library reaches a GPU. Without it every renderer draws on the CPU. True when the
// server cannot be asked (no Xlib loaded, no display): then only a renderer can tell.
bool x11_display_may_render_directly();

} // namespace keld
