#pragma once

#include <vector>

#include "formats/file_io.h"
#include "formats/sprites.h"

namespace gw2::enc {

// The expanded contents of a sprite file: the plane size S, four colour planes and the
// mask plane, the sprites back to back (pixels of Sprite::kTransparent set the mask).
Bytes write_sprite_planes(const std::vector<Sprite>& sprites);
// The same, HUFF-compressed as the game stores it.
Bytes write_sprite_file(const std::vector<Sprite>& sprites);

} // namespace gw2::enc
