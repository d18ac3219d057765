#include "shell/input.h"

namespace keld {

// Keys do not reach the Machine yet; the placeholder game reads none.
void handle_key(const Event&, Machine&, Settings&, Platform&) {}

void release_all_keys(Machine& machine) { machine.keys.fill(0); }

void handle_gamepad_event(const Event& event, Platform& platform) {
    if (event.kind == EventKind::gamepad_added) {
        platform.open_first_gamepad(); // does nothing while one is open
    } else if (event.kind == EventKind::gamepad_removed) {
        const std::int64_t open = platform.gamepad_id();
        if (open < 0 || open != event.gamepad) return;
        platform.close_gamepad();
        platform.open_first_gamepad(); // another connected pad takes over at once
    }
}

namespace {

constexpr int kStickThreshold = 16000;

int stick_step(std::int16_t value) {
    if (value < -kStickThreshold) return -1;
    if (value > kStickThreshold) return 1;
    return 0;
}

// Directions 0 (up) to 7 clockwise, 8 for none, indexed by [dy + 1][dx + 1].
constexpr std::int32_t kDirections[3][3] = {{7, 0, 1}, {6, 8, 2}, {5, 4, 3}};

} // namespace

void copy_gamepad_state(Platform& platform, Machine& machine) {
    machine.pad_present = platform.gamepad_id() >= 0;
    if (!machine.pad_present) return; // the last values stay; the game ignores them
    const GamepadState pad = platform.gamepad_state();
    // The d-pad wins over the stick.
    const int dx = pad.dpad_right ? 1 : pad.dpad_left ? -1 : stick_step(pad.left_x);
    const int dy = pad.dpad_down ? 1 : pad.dpad_up ? -1 : stick_step(pad.left_y);
    machine.pad_direction = kDirections[dy + 1][dx + 1];
    machine.pad_button1 = pad.south;
    machine.pad_button2 = pad.east || pad.west;
}

} // namespace keld
