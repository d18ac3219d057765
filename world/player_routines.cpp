#include "world/player.h"

namespace keld {

void Player::think(std::uint16_t /*routine*/, const TileMap& /*map*/) {}

void Player::react(std::uint16_t /*routine*/, const TileMap& /*map*/) {}

void Player::choose_posture() {}

} // namespace keld
