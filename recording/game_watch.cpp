/*
 * Runs a game while keeping its level, score, lives and outcome readable from outside, and builds
 * a session's end record from them. During run, state reads the live Game. When an exception
 * unwinds run, the final values are copied and returned from then on.
 */
#include "recording/game_watch.h"

#include "formats/crc32.h"

namespace keld {

namespace {

GameState state_of(const Game& game) { return {game.level, game.world.score, game.world.lives, game.world.outcome}; }

} // namespace

void GameWatch::run(Game& game) {
    // Unwinds before the Game is destroyed, keeping what the game ended with.
    struct Detach {
        GameWatch& watch;
        ~Detach() {
            // The copy reads through game_, so it has to come before the pointer is cleared.
            watch.last_ = state_of(*watch.game_);
            watch.game_ = nullptr;
        }
    };
    game_ = &game;
    const Detach detach{*this};
    game.run();
}

GameState GameWatch::state() const { return game_ != nullptr ? state_of(*game_) : last_; }

SessionEnd session_end(const Machine& machine, bool quit, const GameWatch& watch) {
    const GameState state = watch.state();
    SessionEnd end;
    end.ticks = static_cast<int>(machine.ticks_run());
    end.quit = quit;
    end.level = state.level;
    end.score = state.score;
    end.lives = state.lives;
    end.outcome = state.outcome;
    end.frame_crc = gw2::crc32(machine.visible_pixels());
    return end;
}

} // namespace keld
