#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/file_io.h"

namespace gw2 {

// A sprite's size as the sprite table gives it: the sprite files hold no sizes of their own.
struct SpriteSize {
    std::uint8_t width_bytes = 0; // bytes per plane row, 8 pixels each
    std::uint16_t height = 0;     // pixels
};

struct Sprite {
    // Index of this sprite's entry in the sprite table.
    std::int32_t table_index = 0;
    // Which of the five sprite files held the pixels (0 = S_VELT … 4 = S_MASTER).
    std::int32_t file_index = 0;
    std::int32_t width = 0; // pixels: 8 × the entry's width in bytes
    std::int32_t height = 0;
    Bytes pixels; // colour index 0 to 15, or kTransparent, row-major

    static constexpr std::uint8_t kTransparent = 255;

    bool operator==(const Sprite&) const = default;
};

// Loads the 199 sprites from the folder's "S_VELT.GW2" … "S_MASTER.GW2", cut by
// `sizes`, the sprite table's 199 sizes in table order.
std::vector<Sprite> load_sprites(const std::filesystem::path& folder, std::span<const SpriteSize> sizes);

} // namespace gw2
