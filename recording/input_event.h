#pragma once

#include <string>
#include <vector>

#include "machine/machine.h"

namespace keld {

// One input the Machine receives between ticks, at the tick it precedes (from 0).
struct InputEvent {
    enum class Kind { key_down, key_up, pad, no_pad };
    int tick = 0;
    Kind kind = Kind::key_down;
    int code = 0;      // XT scan code of a key event
    int direction = 8; // gamepad: 0 … 8
    bool button1 = false;
    bool button2 = false;

    bool operator==(const InputEvent&) const = default;
};

// The words of "<tick> down <xt>", "<tick> up <xt>", "<tick> pad <direction> <b1> <b2>" or
// "<tick> nopad"; codes are decimal or hexadecimal after "0x". Throws std::invalid_argument.
InputEvent parse_input_event(const std::vector<std::string>& words);

// The event as such a line, numbers in decimal, without a line end.
std::string input_event_line(const InputEvent& event);

// Through the same path as the game program's key and gamepad handling; a second down of
// a key is an auto-repeat of it.
void apply_input_event(const InputEvent& event, Machine& machine);

} // namespace keld
