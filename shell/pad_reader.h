#pragma once

#include <array>
#include <cstddef>

#include "machine/machine.h"
#include "platform/platform.h"

namespace keld {

enum class PadButton {
    south,
    east,
    west,
    north,
    dpad_up,
    dpad_down,
    dpad_left,
    dpad_right,
    back,
    guide,
    start,
    left_stick,
    right_stick,
    left_shoulder,
    right_shoulder,
    left_trigger,
    right_trigger,
};
inline constexpr std::size_t kPadButtonCount = 17;

// The gamepad as the port reads it, once a pass: which buttons went down since the last
// pass, and, for the game, the buttons that the player has not pressed anew since the
// port took them (the button that closes the menu must not jump as well).
class PadReader {
public:
    // This pass's state; a pad that is not there holds nothing.
    void update(bool present, const GamepadState& state);
    bool pressed(PadButton button) const { return now_[index(button)] && !before_[index(button)]; }
    bool held(PadButton button) const { return now_[index(button)]; }
    // What is held now stays away from the game until it is released.
    void keep_held_from_game();
    // The state with the buttons kept from the game released.
    GamepadState for_game() const;

    // The free buttons stand for the keys that the game's questions and screens wait for,
    // so that a pad alone can play: North Y, the left trigger N, Back Esc, the right
    // trigger Return, the right stick pressed in Space, the left stick pressed in F1.
    // Presses and releases since the last pass go to the Machine as those keys.
    void send_question_keys(Machine& machine);
    // The Machine's keys were all released: nothing of ours is down any more.
    void forget_sent_keys() { sent_.fill(false); }

private:
    static std::size_t index(PadButton button) { return static_cast<std::size_t>(button); }
    bool for_game(PadButton button) const { return now_[index(button)] && !kept_[index(button)]; }

    std::array<bool, kPadButtonCount> now_{};
    std::array<bool, kPadButtonCount> before_{};
    std::array<bool, kPadButtonCount> kept_{};
    std::array<bool, kPadButtonCount> sent_{}; // its key is down in the Machine
    GamepadState state_;
};

} // namespace keld
