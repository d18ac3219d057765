#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "formats/game_data.h"
#include "game/save_state.h"
#include "machine/machine.h"
#include "recording/input_event.h"
#include "recording/recording.h"

// Headless play: the game program's Machine, Game and tick hand-over on a simulated clock,
// one run_frame per tick as fast as the machine allows, with scripted input.
namespace keld::tool {

using InputEvent = keld::InputEvent;

// "<tick> down <xt>", "<tick> up <xt>", "<tick> pad <direction> <b1> <b2>", "<tick> nopad";
// '#' starts a comment. Codes are decimal or hexadecimal with "0x". Returns the events
// ordered by tick, keeping the script's order within a tick. Throws gw2::Error naming the
// line for anything else.
std::vector<InputEvent> parse_input_script(const std::string& text);

// What a run shows between two ticks.
class TickView {
public:
    TickView(const Machine& machine_ref, const Game* game, const SoundSynthesis& synthesis, std::uint32_t data_crc,
             std::size_t samples)
        : machine(machine_ref), samples_kept(samples), game_(game), synthesis_(synthesis), data_crc_(data_crc) {}
    // The game thread waits in the level loop: a state can be taken now.
    bool can_take_state() const { return game_ != nullptr && game_->at_tick_boundary(); }
    // Only when can_take_state().
    gw2::Bytes take_state() const { return keld::take_state(*game_, machine, synthesis_, data_crc_); }

    const Machine& machine;
    std::size_t samples_kept; // so far, when samples are kept

private:
    const Game* game_;
    const SoundSynthesis& synthesis_;
    std::uint32_t data_crc_;
};

struct PlaySettings {
    int ticks = 700;
    std::int32_t seed = 0;
    int start_level = 0;                      // 1 … 8: a game starts there before the title; 0: the title first
    std::filesystem::path control_panel_path; // empty: nothing read or written
    std::vector<InputEvent> input;
    bool soft_sound = false;
    bool keep_samples = false;
    int frame_every = 0; // 0: no frames
    // Called with the number of ticks run so far, every frame_every ticks and after the
    // last one, while the game thread waits.
    std::function<void(int ticks_run, const Machine& machine)> on_frame;
    // Starts from this state instead of the start of the program, counting on from its tick.
    std::shared_ptr<const SaveState> start_state;
    // After this many ticks in all, a state is handed to on_save_state; negative: none.
    std::int64_t save_state_tick = -1;
    std::function<void(const gw2::Bytes& state)> on_save_state;
    // After every tick, while the game thread waits, and once before the first tick of a run
    // from a state.
    std::function<void(const TickView& view)> after_tick;
};

struct PlayResult {
    SessionEnd end;                    // what the run ended with
    std::vector<std::int16_t> samples; // 44100 Hz mono, when keep_samples
};

// Throws gw2::Error with the message of an exception that ended the game thread, or when no
// state can be taken at save_state_tick.
PlayResult play(gw2::GameData& data, const PlaySettings& settings);

// The displayed window through the palette registers, as indices of the 16 EGA colours.
std::vector<std::uint8_t> displayed_colours(const Machine& machine);

// A RIFF WAVE file of 16-bit mono samples.
gw2::Bytes wav_file(const std::vector<std::int16_t>& samples, int sample_rate);

} // namespace keld::tool
