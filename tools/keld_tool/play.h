#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "formats/game_data.h"
#include "machine/machine.h"

// Headless play: the game program's Machine, Game and tick hand-over on a simulated clock,
// one run_frame per tick as fast as the machine allows, with scripted input.
namespace keld::tool {

// One line of an input script, applied before the run_frame of its tick.
struct InputEvent {
    enum class Kind { key_down, key_up, pad, no_pad };
    int tick = 0; // from 0
    Kind kind = Kind::key_down;
    int code = 0;      // XT scan code of a key event
    int direction = 8; // gamepad: 0 … 8
    bool button1 = false;
    bool button2 = false;
};

// "<tick> down <xt>", "<tick> up <xt>", "<tick> pad <direction> <b1> <b2>", "<tick> nopad";
// '#' starts a comment. Codes are decimal or hexadecimal with "0x". Returns the events
// ordered by tick, keeping the script's order within a tick. Throws gw2::Error naming the
// line for anything else.
std::vector<InputEvent> parse_input_script(const std::string& text);

struct PlaySettings {
    int ticks = 700;
    std::int32_t seed = 0;
    int start_level = 0;            // 1 … 8: a game starts there before the title; 0: the title first
    std::string control_panel_path; // empty: nothing read or written
    std::vector<InputEvent> input;
    bool soft_sound = false;
    bool keep_samples = false;
    int frame_every = 0; // 0: no frames
    // Called with the number of ticks run so far, every frame_every ticks and after the
    // last one, while the game thread waits.
    std::function<void(int ticks_run, const Machine& machine)> on_frame;
};

struct PlayResult {
    int ticks = 0;     // run_frame calls made, the one in which the game ended included
    bool quit = false; // the game ended by itself
    std::int32_t level = 0;
    std::uint32_t score = 0;
    std::int32_t lives = 0;
    int outcome = 0;
    std::uint32_t frame_crc = 0;       // of the last displayed 320 × 200 colour indices
    std::vector<std::int16_t> samples; // 44100 Hz mono, when keep_samples
};

// Throws gw2::Error with the message of an exception that ended the game thread.
PlayResult play(gw2::GameData& data, const PlaySettings& settings);

// The displayed window through the palette registers, as indices of the 16 EGA colours.
std::vector<std::uint8_t> displayed_colours(const Machine& machine);

// A RIFF WAVE file of 16-bit mono samples.
gw2::Bytes wav_file(const std::vector<std::int16_t>& samples, int sample_rate);

} // namespace keld::tool
