#include "game/game.h"

namespace keld {

bool Game::handle_special_keys() { return false; }

void Game::show_status() {}

void Game::show_help() {}

void Game::frame_step_pause() {}

} // namespace keld
