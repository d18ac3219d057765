#pragma once

namespace keld {

// The IBM PC/XT set-1 make code of the key at a host scancode (its USB HID usage
// number), 0 for a key the game never sees. Keys of the extended block give the code
// of their twin on the main block or the keypad, without the extended prefix.
int xt_scan_code(int scancode);

} // namespace keld
