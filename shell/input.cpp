#include "shell/input.h"

#include <optional>
#include <utility>

#include "machine/keyboard.h"
#include "platform/scan_codes.h"
#include "settings/settings_file.h"
#include "shell/video.h"
#include "world/direction.h"

namespace keld {
namespace {

// Print Screen maps to no key of the game, so taking it for the screenshot takes
// nothing from the game; every F key reaches the game, which lets a player assign them.
bool is_screenshot_key(const Event& event) { return event.scancode == host::kPrintScreen; }

const gw2::SettingRow* hotkey_row(const Event& event) {
    for (const gw2::SettingRow& row : gw2::kSettingRows) {
        for (const gw2::Hotkey& key : row.hotkeys) {
            if (key.scancode != 0 && event.scancode == key.scancode && (!key.with_alt || event.alt)) return &row;
        }
    }
    return nullptr;
}

// True when the event was one of the settings' hotkeys, which it obeyed. Only the first
// press counts: holding a hotkey steps its setting once, and its auto-repeats reach the
// game like any other key's.
bool take_hotkey(const Event& event, Settings& settings, Platform& platform) {
    if (event.kind != EventKind::key_down || event.repeat) return false;
    const gw2::SettingRow* row = hotkey_row(event);
    if (row == nullptr) return false;
    gw2::step_value(*row, settings);
    show_setting(*row, settings, platform);
    return true;
}

// The quick save and quick load keys are the program's alone while chosen; one press is
// one request.
std::optional<KeyRequest> quick_key(const Event& event, const Settings& settings) {
    for (const auto& [choice, request] : {std::pair{settings.quick_save_key, KeyRequest::quick_save},
                                          std::pair{settings.quick_load_key, KeyRequest::quick_load}}) {
        if (choice <= 0 || static_cast<std::size_t>(choice) >= gw2::kQuickKeyScancodes.size()) continue;
        if (event.scancode != gw2::kQuickKeyScancodes[static_cast<std::size_t>(choice)]) continue;
        return event.kind == EventKind::key_down && !event.repeat ? request : KeyRequest::none;
    }
    return std::nullopt;
}

} // namespace

std::optional<KeyRequest> handle_program_key(const Event& event, Settings& settings, Platform& platform) {
    // The screenshot key is the program's alone: its repeats and releases are swallowed
    // too, and one press saves one frame.
    if (is_screenshot_key(event)) {
        const bool pressed = event.kind == EventKind::key_down && !event.repeat;
        return pressed ? KeyRequest::screenshot : KeyRequest::none;
    }
    if (take_hotkey(event, settings, platform)) return KeyRequest::none;
    return std::nullopt;
}

KeyRequest handle_key(const Event& event, Machine& machine, Settings& settings, Platform& platform) {
    if (const std::optional<KeyRequest> request = handle_program_key(event, settings, platform)) return *request;
    if (const std::optional<KeyRequest> request = quick_key(event, settings)) return *request;
    const int code = xt_scan_code(event.scancode);
    if (code != 0) machine.key_event(code, event.kind == EventKind::key_down);
    return KeyRequest::none;
}

void release_all_keys(Machine& machine) { machine.release_all_keys(); }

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

} // namespace

void copy_gamepad_state(Platform& platform, Machine& machine) {
    const bool present = platform.gamepad_id() >= 0;
    copy_gamepad_state(present, present ? platform.gamepad_state() : GamepadState{}, machine);
}

void copy_gamepad_state(bool present, const GamepadState& pad, Machine& machine) {
    if (!present) {
        machine.set_pad_absent(); // the last values stay; the game ignores them
        return;
    }
    // The d-pad wins over the stick.
    const int dx = pad.dpad_right ? 1 : pad.dpad_left ? -1 : stick_step(pad.left_x);
    const int dy = pad.dpad_down ? 1 : pad.dpad_up ? -1 : stick_step(pad.left_y);
    machine.set_pad(true, direction_of(dx, dy), pad.south, pad.east || pad.west);
}

} // namespace keld
