#pragma once

#include <string>

#include "formats/file_io.h"

namespace keld::tool {

// Encodes colour indices (0 to 15; 255 transparent) in the 16 default EGA colours as PNG:
// RGB when every pixel is opaque, RGBA otherwise. A PNG cannot be empty, so a width or
// height of 0 throws std::runtime_error.
gw2::Bytes encode_png(const gw2::Bytes& indices, int width, int height);

// Lays tiles of 16 × 16 colour indices out as a sheet, `per_row` tiles a row; the cells
// after the last tile are transparent.
gw2::Bytes tile_sheet(const gw2::Bytes& tile_pixels, int count, int per_row, int& width, int& height);

} // namespace keld::tool
