/*
 * Turns one gamepad snapshot a pass into flags indexed by PadButton, then derives from them the
 * state the game gets and the key events that stand in for some buttons. update has to run first
 * in a pass, because the other methods read the flags it leaves. A button in kept_ counts as up in
 * for_game(PadButton), which both outputs use.
 */
#include "shell/pad_reader.h"

#include "machine/scan_codes.h"

namespace keld {
namespace {

// Half way down: a trigger is analogue, and a light touch should not answer a question.
constexpr std::int16_t kTriggerPressed = 16384;

struct QuestionKey {
    PadButton button;
    int xt;
};
constexpr std::array<QuestionKey, 6> kQuestionKeys = {{
    {PadButton::north, xt::kY},
    {PadButton::left_trigger, xt::kN},
    {PadButton::back, xt::kEsc},
    {PadButton::right_trigger, xt::kEnter},
    {PadButton::right_stick, xt::kSpace},
    {PadButton::left_stick, xt::kF1},
}};

// The order must be that of PadButton, since index() turns an enumerator straight into a position
// here.
std::array<bool, kPadButtonCount> buttons_of(const GamepadState& s) {
    return {s.south,
            s.east,
            s.west,
            s.north,
            s.dpad_up,
            s.dpad_down,
            s.dpad_left,
            s.dpad_right,
            s.back,
            s.guide,
            s.start,
            s.left_stick,
            s.right_stick,
            s.left_shoulder,
            s.right_shoulder,
            s.left_trigger >= kTriggerPressed,
            s.right_trigger >= kTriggerPressed};
}

} // namespace

void PadReader::update(bool present, const GamepadState& state) {
    before_ = now_;
    state_ = present ? state : GamepadState{};
    now_ = buttons_of(state_);
    // A kept button drops out once it is seen up, so its next press reaches the game.
    for (std::size_t i = 0; i < kPadButtonCount; ++i) kept_[i] = kept_[i] && now_[i];
}

void PadReader::keep_held_from_game() { kept_ = now_; }

GamepadState PadReader::for_game() const {
    GamepadState state = state_;
    state.south = for_game(PadButton::south);
    state.east = for_game(PadButton::east);
    state.west = for_game(PadButton::west);
    state.dpad_up = for_game(PadButton::dpad_up);
    state.dpad_down = for_game(PadButton::dpad_down);
    state.dpad_left = for_game(PadButton::dpad_left);
    state.dpad_right = for_game(PadButton::dpad_right);
    return state;
}

void PadReader::send_question_keys(Machine& machine) {
    for (const QuestionKey& key : kQuestionKeys) {
        const std::size_t i = index(key.button);
        const bool down = for_game(key.button);
        if (down == sent_[i]) continue;
        // A button kept from the game, or held when the keys were released, sends no release.
        if (down || !kept_[i]) machine.key_event(key.xt, down);
        // Noted even when no event went out; otherwise a skipped release would go out after all
        // once the button is up and no longer kept.
        sent_[i] = down;
    }
}

} // namespace keld
