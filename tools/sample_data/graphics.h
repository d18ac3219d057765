#pragma once

#include "formats/file_io.h"

namespace keld::sample {

// The proportional font: height, glyph offsets, widths and glyph rows.
void write_font(gw2::Bytes& image);
// The graphics header, the bitmap table and the four planes of 8×8 tiles and bitmaps.
void write_graphics(gw2::Bytes& image);
// The 199 sprite records: size, plane offset, hit box, name and drawing offset.
void write_sprite_table(gw2::Bytes& image);

} // namespace keld::sample
