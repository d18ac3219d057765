#include "shell/game_runner.h"

#include <utility>

#include "game/game.h"

namespace keld {

void run_game(Machine& machine, const gw2::GameData& data, const std::string& control_panel_path) {
    GameOptions options;
    options.control_panel_path = control_panel_path;
    Game game(machine, data, std::move(options));
    game.run();
}

} // namespace keld
