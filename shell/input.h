#pragma once

#include <optional>

#include "machine/machine.h"
#include "platform/platform.h"
#include "shell/settings.h"

namespace keld {

// What a key asks of the main loop beyond what the key handlers do at once.
enum class KeyRequest { none, screenshot, quick_save, quick_load };

// A key went down or up: when it was one of the program's own keys (the hotkeys, which
// it obeys, and the screenshot key), what it asks; nothing for any other key.
std::optional<KeyRequest> handle_program_key(const Event& event, Settings& settings, Platform& platform);

// A key went down or up: the program's hotkeys and the quick save and quick load keys the
// player chose, every other key to the Machine.
KeyRequest handle_key(const Event& event, Machine& machine, Settings& settings, Platform& platform);

// The window lost the keyboard: no key may stay down.
void release_all_keys(Machine& machine);

// Keeps one gamepad open: the first connected one, replaced when it goes away.
void handle_gamepad_event(const Event& event, Platform& platform);

// Once per pass: the open gamepad's direction and buttons into the Machine.
void copy_gamepad_state(Platform& platform, Machine& machine);
// The same from a state already read; present: a gamepad is open.
void copy_gamepad_state(bool present, const GamepadState& pad, Machine& machine);

} // namespace keld
