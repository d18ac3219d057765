#pragma once

#include <cstdint>
#include <string_view>

#include "tools/sample_data/pixel_image.h"

// Small drawing tools for the art: shapes, text in the game's own font, and a
// repeatable speckle so stone and earth are not flat.
namespace keld::sample::art {

// A value 0 … 255 that depends only on its arguments.
std::uint8_t speckle(int x, int y, int seed);

void fill_circle(Image& image, int cx, int cy, int radius, std::uint8_t colour);
void fill_ellipse(Image& image, int cx, int cy, int rx, int ry, std::uint8_t colour);
void draw_line(Image& image, int x0, int y0, int x1, int y1, std::uint8_t colour);
// Text in the game's font, each pixel drawn as a scale × scale block.
void draw_text(Image& image, int x, int y, std::string_view text, std::uint8_t colour, int scale = 1);
int text_width(std::string_view text, int scale = 1);
// Every opaque pixel of `image` with colour `from` becomes `to`.
void recolour(Image& image, std::uint8_t from, std::uint8_t to);
// A copy placed on a larger transparent canvas at (x, y).
Image placed(const Image& image, int width, int height, int x, int y);

} // namespace keld::sample::art
