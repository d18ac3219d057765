#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "formats/game_data.h"
#include "machine/machine.h"
#include "recording/game_watch.h"

namespace keld {

struct GameSetup {
    std::filesystem::path control_panel_path; // empty: none is read or written
    std::int32_t random_seed = -1;            // negative: from the clock
    GameWatch* watch = nullptr;               // when set, the Game is run through it
};

// The game thread's function: plays the game on the Machine until the program quits
// (hand_over_frame throws QuitProgram) or the game ends by itself.
void run_game(Machine& machine, const gw2::GameData& data, const GameSetup& setup);

} // namespace keld
