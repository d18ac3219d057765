#include "game/game.h"

namespace keld {

void Game::death_sequence() {}

void Game::game_over() {}

void Game::ending_story() {}

void Game::show_message(std::int32_t, std::span<const std::uint16_t>) {}

void Game::game_end(bool& continue_game) { continue_game = false; }

} // namespace keld
