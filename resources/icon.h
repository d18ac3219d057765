#pragma once

#include <cstdint>
#include <vector>

namespace keld::resources {

// A square 32-bit image, row-major from the top, 4 bytes a pixel: red, green, blue, alpha.
struct IconImage {
    int size = 0;
    std::vector<std::uint8_t> rgba;
};

// The programs' icon at `size` pixels: a house at night inside a rounded square.
IconImage draw_icon(int size);

// An .ico file holding the images as 32-bit bitmaps with their transparency masks.
std::vector<std::uint8_t> encode_ico(const std::vector<IconImage>& images);

} // namespace keld::resources
