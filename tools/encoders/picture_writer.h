#pragma once

#include "formats/file_io.h"
#include "formats/picture.h"

namespace gw2::enc {

// Bit planes of an image of colour indices (0 to 15): plane p holds bit p of every
// pixel, the leftmost pixel in bit 7; rows of width / 8 bytes.
Bytes encode_plane(const Bytes& pixels, int width, int height, int plane);

// A plain PIC file ("PIC", width in bytes, height, four planes).
Bytes write_pic(const Picture& picture);
// The same, HUFF-compressed.
Bytes write_pic_compressed(const Picture& picture);

// An EGATILES file: 128 bytes a tile.
Bytes write_tiles(const TileSet& tiles);

} // namespace gw2::enc
