#pragma once

#include <cstdint>

#include "game/game.h"
#include "machine/machine.h"
#include "recording/recording.h"

namespace keld {

struct GameState {
    std::int32_t level = 0;
    std::uint32_t score = 0;
    std::int32_t lives = 0;
    int outcome = 0;
};

// Lets the main thread read the Game, which lives on the game thread, between ticks,
// and keeps what it ended with once it is gone.
class GameWatch {
public:
    // Game thread: runs the game; it leaves only by an exception.
    [[noreturn]] void run(Game& game);
    // Main thread, between ticks.
    GameState state() const;
    // Main thread, between ticks: the Game, or null before it runs and once it is gone.
    const Game* game() const { return game_; }

private:
    const Game* game_ = nullptr;
    GameState last_;
};

// Main thread, between ticks: what `play` prints after the last tick.
SessionEnd session_end(const Machine& machine, bool quit, const GameWatch& watch);

} // namespace keld
