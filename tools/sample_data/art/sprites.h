#pragma once

#include "tools/sample_data/art/art.h"

// The sprite art, by group; each returns an empty image for numbers it does not draw.
namespace keld::sample::art {

// Whether a sprite is the left-facing one of a pair (its name ends in "_L"), and the
// number of the pair's first (left-facing) sprite.
bool faces_left(int index);
int pair_start(int index);

Image hero_sprite(int index);
Image monster_sprite(int index);
Image boss_sprite(int index);
Image other_sprite(int index);

} // namespace keld::sample::art
