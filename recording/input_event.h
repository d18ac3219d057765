#pragma once

#include <string>
#include <vector>

#include "formats/bytes.h"
#include "machine/machine.h"

namespace keld {

// One input the Machine receives between ticks, at the tick it precedes (from 0).
struct InputEvent {
    // state: a save state loaded (or a rewind taken) before that tick, in a recording only.
    enum class Kind { key_down, key_up, pad, no_pad, state };
    int tick = 0;
    Kind kind = Kind::key_down;
    int code = 0;      // XT scan code of a key event
    int direction = 8; // gamepad: 0 … 8
    bool button1 = false;
    bool button2 = false;
    gw2::Bytes state = {}; // the state file's bytes

    bool operator==(const InputEvent&) const = default;
};

// The words of "<tick> down <xt>", "<tick> up <xt>", "<tick> pad <direction> <b1> <b2>" or
// "<tick> nopad"; codes are decimal or hexadecimal after "0x". Throws std::invalid_argument.
InputEvent parse_input_event(const std::vector<std::string>& words);

// The event as such a line, numbers in decimal, a state as "<tick> state <base64>", without a
// line end.
std::string input_event_line(const InputEvent& event);

// Through the same path as the game program's key and gamepad handling; a second down of
// a key is an auto-repeat of it. A state is not an input of the Machine: the caller loads it.
void apply_input_event(const InputEvent& event, Machine& machine);

// Standard base64 with padding, on one line.
std::string base64_encode(const gw2::Bytes& bytes);
// Throws std::invalid_argument for anything but standard padded base64.
gw2::Bytes base64_decode(const std::string& text);

} // namespace keld
