#pragma once

#include <cstdint>
#include <string>

#include "formats/file_io.h"

namespace gw2 {

// One colour index (0 to 15) per pixel, row-major.
struct Picture {
    std::int32_t width = 0; // pixels, a multiple of 8
    std::int32_t height = 0;
    Bytes pixels;
    bool operator==(const Picture&) const = default;
};

// Tile t is bytes 256t to 256t + 255: 16 rows of 16 colour indices.
struct TileSet {
    std::int32_t count = 0;
    Bytes pixels;
    bool operator==(const TileSet&) const = default;
};

// Decodes a picture file's bytes (HUFF-expanded first when they start with "HUFF");
// `path` only names the file in the "not a PIC image: " message.
Picture decode_picture(const Bytes& file, const std::string& path);
Picture load_picture(const std::filesystem::path& path);

TileSet decode_tiles(const Bytes& file);
TileSet load_tiles(const std::filesystem::path& path);

} // namespace gw2
