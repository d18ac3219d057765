#pragma once

namespace keld {

// On X11, lets the process live through errors about windows that no longer exist;
// does nothing elsewhere. Call once SDL's video is up.
void survive_vanished_x_windows();

} // namespace keld
