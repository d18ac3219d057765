/*
 * Finds the picture for a sprite number by asking the four art groups in turn and taking the first
 * that is not empty. The result is checked against the size in the sprite table, so art and table
 * must change together.
 */
#include "tools/sample_data/art/sprites.h"

#include <stdexcept>
#include <string>

namespace keld::sample::art {

bool faces_left(int index) { return sprite_specs()[static_cast<std::size_t>(index)].name.ends_with("_L"); }

// Relies on the right-facing sprite coming directly after its left-facing partner. Unpaired
// sprites return their own number.
int pair_start(int index) {
    const auto name = sprite_specs()[static_cast<std::size_t>(index)].name;
    return name.ends_with("_R") ? index - 1 : index;
}

Image sprite(int index) {
    const SpriteSpec& spec = sprite_specs()[static_cast<std::size_t>(index)];
    // A table width of 0 marks a number without art, which is no error.
    if (spec.width == 0) return Image();
    for (auto* draw : {hero_sprite, monster_sprite, boss_sprite, other_sprite}) {
        Image image = draw(index);
        if (image.width == 0) continue;
        if (image.width != spec.width || image.height != spec.height) {
            throw std::logic_error("sprite art of the wrong size: " + std::string(spec.name));
        }
        return image;
    }
    throw std::logic_error("no art for sprite " + std::string(spec.name));
}

} // namespace keld::sample::art
