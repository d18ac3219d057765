#pragma once

#include <string>
#include <vector>

#include "tools/sample_data/catalogue.h"
#include "tools/sample_data/pixel_image.h"

// The pixel art of the sample game. Every function returns a fresh image of the size
// the catalogue gives; sprites use kClear for their transparent pixels, everything
// else is opaque (colour indices 0 to 15).
namespace keld::sample::art {

Image sprite(int index);      // sprite_specs()[index].width × height
Image tile16(int tile);       // 16 × 16, tile numbers of tile_specs()
Image tile8(int tile);        // 8 × 8, 0 … kTile8Count − 1
Image death_frame(int index); // 0 … 39, kDeathBitmapWidth × kDeathBitmapHeight
Image ending_picture();       // kEndingWidth × kEndingHeight
Image title1();               // 320 × 200
Image title2();               // 320 × 200, shown to the right of title1
Image progress_picture();     // 320 × 200, the map between the levels

// One character of the proportional font: `rows` has kFontHeight strings of
// `width` characters, '#' for ink; the width includes the spacing column.
inline constexpr int kFontHeight = 10;
struct Glyph {
    int width = 0;
    std::vector<std::string> rows;
};
Glyph font_glyph(int code); // width 0 for codes without a character

} // namespace keld::sample::art
