#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "formats/game_data.h"
#include "game/save_state.h"
#include "machine/machine.h"
#include "recording/game_watch.h"

namespace keld {

struct GameSetup {
    std::filesystem::path control_panel_path;    // empty: none is read or written
    std::int32_t random_seed = 0;                // the start of the World's random index
    GameWatch* watch = nullptr;                  // when set, the Game is run through it
    std::shared_ptr<const SaveState> state = {}; // when set, the Game resumes it
};

// Hundredths of a second of the wall clock, 0 … 99: the seed of a session that replays
// nothing. The shell reads the clock, so that nothing below it does.
std::int32_t clock_seed();

// The game thread's function: plays the game on the Machine until the program quits
// (hand_over_frame throws QuitProgram) or the game ends by itself.
void run_game(Machine& machine, const gw2::GameData& data, const GameSetup& setup);

} // namespace keld
