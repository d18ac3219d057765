#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dosexe/analysis.h"
#include "formats/bytes.h"
#include "formats/load_image_layout.h"

namespace gw2 {

// The analysis after the release check: decodes graphics, font and sounds. For tests and
// fuzzing, which cannot make an image of the release.
ExeData analyse_image(Bytes image);

namespace exe {

// ASCII up to the first zero byte, at most `length` characters.
std::string image_text(const Bytes& image, std::size_t offset, std::size_t length);

struct GraphicsHeader {
    std::uint32_t plane_size = 0;   // P: bytes in each of the four planes
    std::uint16_t table_offset = 0; // T: the bitmap table, from the header's start
    std::uint16_t tile_count = 0;   // G: 8x8 tiles
    std::uint16_t bitmap_count = 0; // B
    std::uint32_t bitmap_base = 0;  // D: added to every bitmap's plane offset
};

GraphicsHeader read_graphics_header(const Bytes& image);
Bytes read_tiles8(const Bytes& image, const GraphicsHeader& header);
std::vector<Bitmap> read_bitmaps(const Bytes& image, const GraphicsHeader& header);
Font read_font(const Bytes& image);
std::vector<Sound> read_sounds(const Bytes& image);

} // namespace exe
} // namespace gw2
