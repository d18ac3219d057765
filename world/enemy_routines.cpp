#include "world/enemy.h"

namespace keld {

void Enemy::think(std::uint16_t /*routine*/, const TileMap& /*map*/) {}

void Enemy::react(std::uint16_t /*routine*/, const TileMap& /*map*/) {}

void Enemy::gravity() {}

void Enemy::flash_tick_down() {}

void Enemy::turn_around(const TileMap& /*map*/) {}

int Enemy::leading_column() const { return 0; }

Bearing Enemy::bearing() const { return {}; }

void Enemy::chase(int /*limit*/, int /*bias*/) {}

std::vector<ExtraSprite> Enemy::thread_sprites() const { return {}; }

} // namespace keld
