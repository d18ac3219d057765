#pragma once

#include <cstdint>
#include <vector>

#include "formats/file_io.h"
#include "formats/level.h"

namespace gw2::enc {

// RLEW words (little-endian) for `words`: runs of 4 or more equal words, and every
// word equal to the tag, become tag, count, value.
Bytes rlew_compress(const std::vector<std::uint16_t>& words, std::uint16_t tag);

// A whole level file. Uses level.width/height, layer0 and layer1; layer_count and
// layer_stride choose the layout (further layers are written as zeros; a stride of 0
// means width × height; a layer count of 0 means 2). The header words other than
// 0, 1, 2 and 7 come from level.header.
Bytes write_level_file(const Level& level);

// A level file from its expanded words as they are: the 32-bit `length` field, then
// the RLEW-compressed words. For files whose header or length is deliberately wrong.
Bytes write_level_stream(std::uint32_t length, const std::vector<std::uint16_t>& words);

} // namespace gw2::enc
