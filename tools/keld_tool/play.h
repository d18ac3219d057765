#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "formats/game_data.h"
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
};

struct PlayResult {
    SessionEnd end;                    // what the run ended with
    std::vector<std::int16_t> samples; // 44100 Hz mono, when keep_samples
};

// Throws gw2::Error with the message of an exception that ended the game thread.
PlayResult play(gw2::GameData& data, const PlaySettings& settings);

// The displayed window through the palette registers, as indices of the 16 EGA colours.
std::vector<std::uint8_t> displayed_colours(const Machine& machine);

// A RIFF WAVE file of 16-bit mono samples.
gw2::Bytes wav_file(const std::vector<std::int16_t>& samples, int sample_rate);

} // namespace keld::tool
