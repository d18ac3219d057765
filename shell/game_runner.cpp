/*
 * Builds a local Game from the setup and runs it; the Game is destroyed on return or when an
 * exception such as QuitProgram passes through.
 */
#include "shell/game_runner.h"

#include <utility>

#include "game/game.h"

namespace keld {

void run_game(Machine& machine, const gw2::GameData& data, const GameSetup& setup) {
    GameOptions options;
    options.control_panel_path = setup.control_panel_path;
    options.random_seed = setup.random_seed;
    Game game(machine, data, std::move(options));
    if (setup.watch != nullptr) setup.watch->run(game);
    else game.run();
}

} // namespace keld
