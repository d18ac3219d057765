#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/file_io.h"
#include "world/game_tables.h" // SpriteInfo and kSpriteCount: the sprite table cuts the files

namespace gw2 {

struct Sprite {
    // Index of this sprite's entry in the installed sprite table (see sprite_info).
    std::int32_t table_index = 0;
    std::int32_t width = 0; // pixels: 8 × the entry's width in bytes
    std::int32_t height = 0;
    Bytes pixels; // colour index 0 to 15, or kTransparent, row-major

    static constexpr std::uint8_t kTransparent = 255;

    bool operator==(const Sprite&) const = default;

    const SpriteInfo& info() const;
};

// Loads the 199 sprites from folder (a prefix) + "S_VELT.GW2" … "S_MASTER.GW2",
// cut by the installed sprite table.
std::vector<Sprite> load_sprites(const std::string& folder);

} // namespace gw2
