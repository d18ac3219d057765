#pragma once

#include <string>

#include "formats/game_data.h"
#include "machine/machine.h"

namespace keld {

// The game thread's function: plays the game on the Machine until the program quits
// (hand_over_frame throws QuitProgram) or the game ends by itself.
void run_game(Machine& machine, const gw2::GameData& data, const std::string& control_panel_path);

} // namespace keld
