/*
 * Takes a seed from the wall clock, and plays one Game built from the setup on the caller's
 * Machine.
 */
#include "shell/game_runner.h"

#include <chrono>
#include <utility>

#include "game/game.h"

namespace keld {

std::int32_t clock_seed() {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    const auto hundred_ns =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(since_epoch).count();
    // A hundredth of a second is 100000 units of 100 ns: 12.34 s gives 1234, and the remainder 34.
    return static_cast<int>((hundred_ns / 100000) % 100);
}

void run_game(Machine& machine, const gw2::GameData& data, const GameSetup& setup) {
    GameOptions options;
    options.control_panel_path = setup.control_panel_path;
    options.random_seed = setup.random_seed;
    Game game(machine, data, std::move(options));
    // Restored before either way of running, so a watch also starts from the saved state.
    if (setup.state) setup.state->restore_game(game);
    if (setup.watch != nullptr) setup.watch->run(game);
    else game.run();
}

} // namespace keld
